// Tests of the offset memories: the MEMORY lines as the controller reader
// applies them, and the rewrite of the D, H and work offset lines: exact
// output, the round trip, untouched lines, the backup and file time, and
// failures that must leave the controller file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "controller_test_support.h"
#include "nc/config/offset_memory_rewrite.h"

namespace {

namespace fs = std::filesystem;

using OffsetMemoryTest = ControllerTest;

enum class Table { kD, kDWear, kH, kHWear, kF, kWork, kReference };

// The axis counts only for the work offsets and reference points; the D, H and F tables ignore it,
// so their rows pass 0. Values kept in single precision are widened to double here, which is why a
// wear of 0.1 is expected as 0.1f: the double 0.1 would not compare equal.
double table_value(Table table, int index, int axis) {
  const ToolOffsetMemory& m = g_tool_offset_memory;
  switch (table) {
    case Table::kD: return m.d[index];
    case Table::kDWear: return m.d_wear[index];
    case Table::kH: return m.h[index];
    case Table::kHWear: return m.h_wear[index];
    case Table::kF: return m.f[index];
    case Table::kWork: return g_work_offset_table.entries[index][axis];
    case Table::kReference: return g_reference_points.values[index][axis];
  }
  // NAN equals nothing, not even itself, so a table without a case above fails the comparison
  // instead of passing by chance.
  return NAN;
}

// The index is the subscript in the table, not the number written in the line: G54 is work entry
// 1, G59 entry 6, EXOFS entry 0, and REF-PT3 is reference point 2.
struct MemoryLineCase {
  const char* line;
  Table table;
  int index;
  int axis;
  double expected;
};

TEST_F(OffsetMemoryTest, MemoryLinesSetTheirTableEntries) {
  // Each row checks one value, so a line that sets several appears in several rows: "MEMORY D07=
  // 4,0.1" is looked up once in the D table for 4 and once in the wear table for 0.1f.
  const MemoryLineCase cases[] = {
      {"MEMORY D120= 3.5", Table::kD, 120, 0, 3.5},
      {"D120= 3.5", Table::kD, 120, 0, 3.5},  // the bare form
      {"memory d120 = 3.5", Table::kD, 120, 0, 3.5},
      {"MEMORY F100= 250", Table::kF, 100, 0, 250.0},
      {"F7=60", Table::kF, 7, 0, 60.0},
      {"MEMORY D07= 4,0.1", Table::kD, 7, 0, 4.0},
      {"MEMORY D07= 4,0.1", Table::kDWear, 7, 0, 0.1f},
      {"MEMORY D07= 4, 0.1", Table::kDWear, 7, 0, 0.1f},
      {"MEMORY D07= 4\t0.1", Table::kDWear, 7, 0, 0.1f},
      {"MEMORY D07= 4", Table::kDWear, 7, 0, 0.0},
      {"MEMORY D07= 4;0.1", Table::kDWear, 7, 0, 0.0},  // only ',', blank or tab bring a wear
      {"MEMORY H0= 12.5,-0.25", Table::kHWear, 0, 0, -0.25},
      {"MEMORY WK150= (1,2,3,4,5)", Table::kWork, 150, 4, 5.0},
      {"MEMORY WK150= (1,2,3,4,5)", Table::kWork, 150, 0, 1.0},
      {"MEMORY G54= (100,50,-200,0,0)", Table::kWork, 1, 2, -200.0},
      {"MEMORY G59= (7,0,0,0,0)", Table::kWork, 6, 0, 7.0},
      {"MEMORY EXOFS= (1.5,2,3,4,5)", Table::kWork, 0, 0, 1.5},
      {"MEMORY WK7= (10,-5.5)", Table::kWork, 7, 2, 0.0},  // missing values read as 0
      {"MEMORY REF-PT3= (1,2,3,4,5)", Table::kReference, 2, 1, 2.0},
      {"MEMORY REF-PT= (9,8,7,6,5)", Table::kReference, 0, 0, 9.0},  // no digit: point 1
      // Numbers outside their table change nothing.
      {"MEMORY D1000= 5", Table::kD, 999, 0, 0.0},
      {"MEMORY WK201= (1,2,3,4,5)", Table::kWork, 200, 0, 0.0},
      {"MEMORY G5204= (1,2,3,4,5)", Table::kWork, 200, 0, 0.0},
      {"MEMORY D = 5", Table::kD, 0, 0, 0.0},  // no number right after the letter
  };
  for (const MemoryLineCase& c : cases) {
    // Several rows expect the same value in the same place, such as the three forms of D120.
    // Without this reset, a value left by one row could make the next one pass although its line
    // was not understood.
    forget_everything_read();
    ASSERT_EQ(read_text(std::string(c.line) + "\n"), 1) << c.line;
    EXPECT_EQ(table_value(c.table, c.index, c.axis), c.expected) << c.line;
  }
  // This read has no reset of its own. It relies on the reset before the last row, whose line
  // touches no reference point, so the mark that "REF-PT=" set for point 0 is gone by now.
  read_text("MEMORY REF-PT3= (1,2,3,4,5)\n");
  EXPECT_EQ(g_reference_points.given[2], 1);
  EXPECT_EQ(g_reference_points.given[0], 0);
}

// Reads the controller file of the test as it is on disc.
std::string controller_file_text() { return TempFolder::read(g_file_names.controller_definition); }

// Covers the full path of a new entry: set in memory, appended to the file, read back. The D01
// line is already in the output format, so rewriting it yields the same text.
TEST_F(OffsetMemoryTest, TypeCAppendsAMissingEntryWithItsWearAndReadsItBack) {
  ASSERT_EQ(read_text("TOOL OFFSET MEMORY = C\nMEMORY D01= 1.000000,0.000000\n"), 1);
  g_tool_offset_memory.d[5] = 1.5f;
  g_tool_offset_memory.d_wear[5] = 0.02f;
  ASSERT_EQ(rewrite_tool_offset_memory(0), 1);
  EXPECT_EQ(controller_file_text(),
            "TOOL OFFSET MEMORY = C\nMEMORY D01= 1.000000,0.000000\nMEMORY D05= 1.500000,0.020000\n");
  // The file holds six decimals, so 0.02f is written as 0.020000. Reading that gives the nearest
  // float, again 0.02f, so the exact comparisons below hold.
  ASSERT_EQ(read_controller_definition(), 1);
  EXPECT_EQ(g_tool_offset_memory.d[5], 1.5f);
  EXPECT_EQ(g_tool_offset_memory.d_wear[5], 0.02f);
  EXPECT_TRUE(recorded_messages().empty());
}

// Under type A the second value is left out even where the file had one: "H03= 2,0.5" comes back
// as "H03= 2.000000".
TEST_F(OffsetMemoryTest, TypeAWritesNoWear) {
  ASSERT_EQ(read_text("TOOL OFFSET MEMORY = A\nMEMORY H03= 2,0.5\n"), 1);
  g_tool_offset_memory.h[5] = 1.5f;
  g_tool_offset_memory.h_wear[5] = 0.02f;  // not written under type A
  g_tool_offset_memory.h_wear[7] = 0.3f;   // a wear alone makes no entry under type A
  ASSERT_EQ(rewrite_tool_offset_memory(1), 1);
  EXPECT_EQ(controller_file_text(), "TOOL OFFSET MEMORY = A\nMEMORY H03= 2.000000\nMEMORY H05= 1.500000\n");
  EXPECT_EQ(rewrite_tool_offset_memory(2), 0);  // no such kind: nothing done
}

// Mixes line ends, encodings and near misses of the MEMORY D form in one file. Only D lines with a
// number inside the table may change; the H line keeps its "5,0" and is not reformatted, because
// this rewrite is for D.
TEST_F(OffsetMemoryTest, LinesThatAreNotRewrittenStayByteForByte) {
  std::string long_comment = "; " + std::string(1500, 'x');
  std::string original =
      "; \x83\x5e\x83\x43\x83\x76 comment\r\n"  // Shift-JIS bytes
      "TOOL OFFSET MEMORY = C\r\n"
      "MEMORY D03= 1,0\r\n"
      "MEMORY D04= 9,9\r"                        // a lone CR ends a line too
      "D05= 2\r\n"                               // a bare line is copied
      "MEMORY F1= 10\r\n"
      "MEMORY H03= 5,0\r\n"
      "memory d1000= 3\r\n"                      // out of range: copied
      "MEMORY DX= 3\r\n" +
      long_comment + "\r\n" +
      "\r\n"
      "; last line without a line end";
  ASSERT_EQ(read_text(original), 1);
  EXPECT_EQ(g_tool_offset_memory.d[4], 9.0f);
  g_tool_offset_memory.d[3] = 1.25f;
  // An entry is dropped only with both values at zero, so the wear of 9 has to be cleared as well.
  // The lone CR goes with the dropped line, and "D05= 2" then follows the D03 line directly.
  g_tool_offset_memory.d[4] = 0.0f;  // emptied: its line is dropped
  g_tool_offset_memory.d_wear[4] = 0.0f;
  // The bare "D05= 2" stays in the file beside the appended "MEMORY D05= 3.000000,0.000000". The
  // new value wins on the next read only because the appended line comes later.
  g_tool_offset_memory.d[5] = 3.0f;  // no MEMORY line yet: appended
  g_tool_offset_memory.d[6] = -0.5f;
  // The last line has no line end, so it must get one before anything is appended, or the D05
  // entry would become part of the comment. Both that line end and the appended lines use CR LF
  // like the rest of the file.
  ASSERT_EQ(rewrite_tool_offset_memory(0), 1);
  std::string expected =
      "; \x83\x5e\x83\x43\x83\x76 comment\r\n"
      "TOOL OFFSET MEMORY = C\r\n"
      "MEMORY D03= 1.250000,0.000000\r\n"
      "D05= 2\r\n"
      "MEMORY F1= 10\r\n"
      "MEMORY H03= 5,0\r\n"
      "memory d1000= 3\r\n"
      "MEMORY DX= 3\r\n" +
      long_comment + "\r\n" +
      "\r\n"
      "; last line without a line end\r\n"
      "MEMORY D05= 3.000000,0.000000\r\n"
      "MEMORY D06= -0.500000,0.000000\r\n";
  EXPECT_EQ(controller_file_text(), expected);
  // The next read applies the bare line first and the appended MEMORY line after it.
  ASSERT_EQ(read_controller_definition(), 1);
  EXPECT_EQ(g_tool_offset_memory.d[5], 3.0f);
  EXPECT_EQ(g_tool_offset_memory.d[4], 0.0f);
  EXPECT_EQ(g_tool_offset_memory.h[3], 5.0f);
}

TEST_F(OffsetMemoryTest, WorkOffsetRewriteFormsAndDialects) {
  std::string original =
      "PRODUCT = OSP\n"
      "MEMORY G54= (100,50,-200,0,0)\n"
      "MEMORY WK8= (1,1,1,1,1)\n"
      "MEMORY EXOFS= (0,0,0,0,0)\n"
      "# end\n";
  ASSERT_EQ(read_text(original), 1);
  // The position in this array is not the entry number: positions 3 and 4 stand for work entries 7
  // and 8.
  double* entries[] = {g_work_offset_table.entries[0], g_work_offset_table.entries[1], g_work_offset_table.entries[2],
                       g_work_offset_table.entries[7], g_work_offset_table.entries[8]};
  entries[0][0] = 0.25;  // the common offset, its line rewritten in place
  // Only the first axis changes. The 50, -200, 0 and 0 in the rewritten G54 line come from the
  // earlier read, as a line is always written with all five axes.
  entries[1][0] = 101.5;
  const double wk7[kAxisCount] = {10, -5.5, 0, 90, 0};
  for (int axis = 0; axis < kAxisCount; axis++) {
    // Gives entry 2 the values 1 to 5, a different one per axis, so swapped axes would show in the
    // output.
    entries[2][axis] = axis + 1.0;
    entries[3][axis] = wk7[axis];
    entries[4][axis] = 0.0;  // all zero: its line is dropped
  }
  // Lines already in the file keep their place and their form, while entries without a line go
  // after the last line in ascending order: WK2, then WK7.
  ASSERT_EQ(rewrite_work_offset_memory(), 1);
  EXPECT_EQ(controller_file_text(),
            "PRODUCT = OSP\n"
            "MEMORY G54= (101.5,50,-200,0,0)\n"  // the G5 form of a line is kept under OSP
            "MEMORY EXOFS= (0.25,0,0,0,0)\n"
            "# end\n"
            "MEMORY WK2= (1,2,3,4,5)\n"  // appended under OSP: the WK form
            "MEMORY WK7= (10,-5.5,0,90,0)\n");

  // The FANUC-like dialect appends entries 1 to 6 in the G5 form.
  ASSERT_EQ(read_text("MEMORY WK7= (1,0,0,0,0)\n", "fanuc.ctl"), 1);
  // Entry 2 becomes G55, the number being the entry plus 53. The expected text has no line for the
  // entries changed under OSP, so it also shows that the second read emptied the work offsets and
  // did not keep the earlier dialect.
  g_work_offset_table.entries[2][1] = -3.0;
  ASSERT_EQ(rewrite_work_offset_memory(), 1);
  EXPECT_EQ(controller_file_text(), "MEMORY WK7= (1,0,0,0,0)\nMEMORY G55= (0,-3,0,0,0)\n");
}

TEST_F(OffsetMemoryTest, ReadChangeRewriteReadGivesTheSameTablesWithTheOneChange) {
  // The changes are plain function pointers, which works because the lambdas capture nothing and
  // reach the tables as globals.
  struct Change {
    int kind;  // 0 D, 1 H, 2 work offsets
    void (*apply)();
  };
  const Change changes[] = {
      {0, [] { g_tool_offset_memory.d[2] = 7.125f; }},
      {1, [] { g_tool_offset_memory.h_wear[1] = 0.5f; }},
      {2, [] { g_work_offset_table.entries[2][2] = -250.75; }},
  };
  for (const Change& change : changes) {
    // Each round starts from a fresh copy, so the rewrite of one round cannot affect the next and
    // the fixture itself stays as it is.
    ASSERT_EQ(read_fixture_copy("offset_memory.ctl"), 1);
    change.apply();
    // The copies are taken after the change and before the rewrite. The second read overwrites the
    // globals, so these are the only record of what the file should give back.
    ToolOffsetMemory tools = g_tool_offset_memory;
    WorkOffsetTable work = g_work_offset_table;
    ReferencePoints points = g_reference_points;
    std::string before = controller_file_text();
    ASSERT_EQ(change.kind == 2 ? rewrite_work_offset_memory() : rewrite_tool_offset_memory(change.kind), 1);
    // The backup must hold the bytes from just before the rewrite, without the change.
    EXPECT_EQ(TempFolder::read(g_file_names.controller_definition + ".bak"), before);
    ASSERT_EQ(read_controller_definition(), 1);
    // Exact comparison needs values that survive being written as decimal text, as 7.125, 0.5 and
    // -250.75 do. ASSERT stops at the first difference instead of reporting a thousand slots.
    for (int n = 0; n < kOffsetSlotCount; n++) {
      ASSERT_EQ(g_tool_offset_memory.d[n], tools.d[n]) << change.kind << " D" << n;
      ASSERT_EQ(g_tool_offset_memory.d_wear[n], tools.d_wear[n]) << change.kind << " D" << n;
      ASSERT_EQ(g_tool_offset_memory.h[n], tools.h[n]) << change.kind << " H" << n;
      ASSERT_EQ(g_tool_offset_memory.h_wear[n], tools.h_wear[n]) << change.kind << " H" << n;
      ASSERT_EQ(g_tool_offset_memory.f[n], tools.f[n]) << change.kind << " F" << n;
    }
    for (int entry = 0; entry < kWorkOffsetCount; entry++) {
      for (int axis = 0; axis < kAxisCount; axis++) {
        ASSERT_EQ(g_work_offset_table.entries[entry][axis], work.entries[entry][axis]) << change.kind << " " << entry;
      }
    }
    EXPECT_EQ(g_reference_points.given[0], points.given[0]);
    EXPECT_EQ(g_reference_points.values[0][2], points.values[0][2]);
  }
}

TEST_F(OffsetMemoryTest, RewriteRecordsTheNewFileTimeSoThatItCausesNoReload) {
  ASSERT_EQ(read_fixture_copy("offset_memory.ctl"), 1);
  const std::string path = g_file_names.controller_definition;
  // An old time on the file, recorded by the read.
  struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  // A date far in the past guarantees that the rewrite gives a different time, however coarse the
  // clock of the file system is.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old_times, 0), 0);
  ASSERT_EQ(read_controller_definition(), 1);
  // File times are kept in nanoseconds: 1000000000 seconds become 10^18, which still fits a signed
  // 64-bit integer.
  ASSERT_EQ(g_controller_file_state.file_time, 1000000000LL * 1000000000LL);
  g_tool_offset_memory.d[9] = 1.0f;
  ASSERT_EQ(rewrite_tool_offset_memory(0), 1);
  EXPECT_NE(file_write_time(path), 1000000000LL * 1000000000LL);
  EXPECT_EQ(g_controller_file_state.file_time, file_write_time(path));
  EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST_F(OffsetMemoryTest, RewriteThroughALinkChangesTheFileItPointsTo) {
  std::string real = folder_.write("real.ctl", "MEMORY D01= 1,0\n");
  std::string link = folder_ / "link.ctl";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(read_path(link), 1);
  g_tool_offset_memory.d[1] = 2.0f;
  ASSERT_EQ(rewrite_tool_offset_memory(0), 1);
  // Renaming a new file onto the link's own path would replace the link with a regular file and
  // leave the target unchanged. The backup likewise lies beside the target, not beside the link.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TempFolder::read(real), "MEMORY D01= 2.000000,0.000000\n");
  EXPECT_EQ(TempFolder::read(real + ".bak"), "MEMORY D01= 1,0\n");
  // file_write_time uses stat, which follows links, so this is the time of the target file.
  EXPECT_EQ(g_controller_file_state.file_time, file_write_time(link));
}

TEST_F(OffsetMemoryTest, FailedRewriteLeavesTheFileIntactAndSaysSo) {
  const std::string original = "MEMORY D01= 1,0\n" + std::string(4000, ';') + "\n";
  struct Failure {
    const char* what;
    void (*prepare)(const TempFolder& folder, const std::string& path);
    int code;
  };
  const Failure failures[] = {
      {"the .new name is taken by a folder",
       [](const TempFolder&, const std::string& path) {
         // The folder gets a child because a plain remove can delete an empty folder but not a
         // filled one, so the name stays blocked.
         fs::create_directories(path + ".new/inside");
       },
       kOffsetRewriteNewFileFailed},
      {"the .bak name is taken by a folder",
       [](const TempFolder&, const std::string& path) {
         fs::create_directories(path + ".bak/inside");
       },
       kOffsetRewriteReplaceFailed},
      {"the controller file is gone",
       [](const TempFolder&, const std::string& path) { fs::remove(path); },
       kOffsetRewriteUnreadable},
  };
  for (const Failure& failure : failures) {
    forget_everything_read();
    service_calls().clear();
    // The pointer difference is the case number, giving case0.ctl to case2.ctl. With separate
    // names, the blocking folders of one case do not stand in the way of the next.
    std::string name = std::string("case") + std::to_string(&failure - failures) + ".ctl";
    ASSERT_EQ(read_text(original, name), 1);
    const std::string path = g_file_names.controller_definition;
    int64_t recorded = g_controller_file_state.file_time;
    failure.prepare(folder_, path);
    g_tool_offset_memory.d[1] = 5.0f;
    EXPECT_EQ(rewrite_tool_offset_memory(0), failure.code) << failure.what;
    if (failure.code != kOffsetRewriteUnreadable) {
      EXPECT_EQ(TempFolder::read(path), original) << failure.what;
      // Asks for a regular file rather than for existence, since in the first case the blocking
      // folder still has that name.
      EXPECT_FALSE(fs::is_regular_file(path + ".new")) << failure.what;
    }
    // The recorded time must not move when nothing was replaced; it describes the file that was
    // last read.
    EXPECT_EQ(g_controller_file_state.file_time, recorded) << failure.what;
    // The fake records the caption before the text. For an unreadable file the path is the text;
    // for the other failures it is the caption.
    std::string expected = failure.code == kOffsetRewriteUnreadable
                               ? "message The CTL-file is not found. | " + path
                               : "message " + path + " | Write protect";
    EXPECT_EQ(recorded_messages(), std::vector<std::string>{expected}) << failure.what;
  }
}

TEST_F(OffsetMemoryTest, FailedWriteOfTheNewFileLeavesTheFileIntact) {
  const std::string original = "MEMORY D01= 1,0\n" + std::string(4000, ';') + "\n";
  ASSERT_EQ(read_text(original), 1);
  const std::string path = g_file_names.controller_definition;
  // The new file would be about 4030 bytes, well beyond the 1000 allowed below, so writing fails
  // partway through.
  g_tool_offset_memory.d[1] = 5.0f;
  // Files may grow to 1000 bytes only while the rewrite runs.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore = {};
  struct sigaction previous = {};
  ignore.sa_handler = SIG_IGN;
  // By default SIGXFSZ ends the process. When it is ignored, the write that passes the limit fails
  // with an error that the rewrite can report.
  sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again afterwards without special
  // rights.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int code = rewrite_tool_offset_memory(0);
  // The limit holds for every file the process writes, so it is lifted before any result is
  // checked; the code is kept in a variable until then.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(code, kOffsetRewriteWriteFailed);
  EXPECT_EQ(TempFolder::read(path), original);
  EXPECT_FALSE(fs::exists(path + ".new"));
  // No backup exists either, so a failed write must be noticed before the original is touched.
  EXPECT_FALSE(fs::exists(path + ".bak"));
  EXPECT_EQ(recorded_messages(), std::vector<std::string>{"message " + path + " | Write protect"});
}

// Values are rounded to six decimals in fixed notation, then lose trailing zeros after the point
// and a point left bare. So 1234.0000006 gives 1234.000001, 100 keeps its zeros, 1e20 gets no
// exponent, and -0.0000004 rounds to zero but keeps its sign as -0.
TEST_F(OffsetMemoryTest, OffsetValueListsDropTrailingZeros) {
  struct ListCase {
    double values[kAxisCount];
    const char* text;
  };
  const ListCase cases[] = {
      {{10, -5.5, 0, 90, 0}, "(10,-5.5,0,90,0)"},
      {{1.25, 2, -0.0, 0.0000004, -0.0000004}, "(1.25,2,-0,0,-0)"},
      {{123.456789, 1e20, 100, 0.5, 1234.0000006}, "(123.456789,100000000000000000000,100,0.5,1234.000001)"},
  };
  for (const ListCase& c : cases) EXPECT_EQ(format_offset_values(c.values), c.text);
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(write_offset_values(stream, cases[0].values), 1);
  // A stream needs repositioning between writing and reading; this also returns to the start of
  // the text.
  std::rewind(stream);
  char text[64] = {};
  ASSERT_NE(std::fgets(text, sizeof text, stream), nullptr);
  EXPECT_STREQ(text, "(10,-5.5,0,90,0)\n");
  std::fclose(stream);
}

}  // namespace
