/* A test NC reader plug-in. OPEN reads the file it is given, a list of
 * records one a line:
 *   T kind D r0 r1 r2 r3 r4 r5 E F side0 side1 shape0 shape1 length shift pen name
 *   L kind length second third extra0 extra1 extra2
 *   A defined holder_kind steps diameter0 height0 flag0
 *   S x y z rotary1 rotary2
 *   P line motion x y z i j k cx cy cz plane feed
 * and PATH or PATHIJK hands the P records over one per call. Built in
 * several forms by compile definitions: ZM_UNDERSCORE_NAMES, ZM_MIXED_NAMES
 * (SUFFIX plain, the rest with "_"), ZM_NO_KIND, ZM_NO_PATH, ZM_WITH_PATHIJK,
 * ZM_NO_TOOLLEN, ZM_INIT_REFUSES, ZM_SUFFIX_IJK (".ijk" instead of
 * ".nc;.TAP"), ZM_COLOUR_COUNT. */
#include "test_plugin_log.h"
#include "zelmor_plugin.h"

#if defined(ZM_SUFFIX_IJK)
#define ZM_SUFFIX_TEXT ".ijk"
#else
#define ZM_SUFFIX_TEXT ".nc;.TAP"
#endif
#ifndef ZM_COLOUR_COUNT
#define ZM_COLOUR_COUNT 2
#endif
#ifndef ZM_KIND_TEXT
#define ZM_KIND_TEXT "Test reader"
#endif

#if defined(ZM_MIXED_NAMES)
/* ZM_MIXED_NAMES is tested first, so it decides the names even when ZM_UNDERSCORE_NAMES is defined
   as well. */
#define ZM_SUFFIX_NAME ZMREADSUFFIX
#define ZM_NAME(name) _##name
#else
#define ZM_SUFFIX_NAME ZM_EXPORT_NAME(ZMREADSUFFIX)
#define ZM_NAME(name) ZM_EXPORT_NAME(name)
#endif

/* Upper limit of the P records kept. One more P record ends the reading, and whatever follows it
   in the file is not read. */
#define MAX_RECORDS 4096

/* One P record. end holds x, y, z and then i, j, k: PATH hands over all six together, PATHIJK
   splits them into two arrays. */
typedef struct {
  int line, motion, plane;
  double end[6], centre[3], feed;
} PathRecord;

/* State of the program opened last, filled by OPEN and handed out by the other entries. 0 <=
   next_record <= record_count <= MAX_RECORDS holds throughout. */
static PathRecord records[MAX_RECORDS];
static int record_count;
static int next_record;
/* Each flag says that the values of its record below were read completely. OPEN clears the flags
   but not the values, so an entry must test its flag first or it would hand out those of an
   earlier file. */
static int has_tool, has_length, has_arbor, has_start;
static int tool_kind, tool_pen, length_kind, arbor_defined, arbor_kind, arbor_steps, arbor_flag;
static float tool_d, tool_r[6], tool_e, tool_f, tool_side[2], tool_shape[2], tool_length, tool_shift;
static float length_value, length_second, length_third, length_extra[3], arbor_diameter, arbor_height;
static char tool_name[64];
static double start_point[5];

ZM_EXPORT ZmReadSuffixEntry ZM_SUFFIX_NAME;
void ZM_SUFFIX_NAME(char list[ZM_SUFFIX_SIZE]) {
  zm_test_log("SUFFIX");
  /* strncpy fills the rest of the list with zeros, so nothing the caller had in it remains. */
  strncpy(list, ZM_SUFFIX_TEXT, ZM_SUFFIX_SIZE);
}

ZM_EXPORT ZmInitEntry ZM_NAME(ZMREADINIT);
void ZM_NAME(ZMREADINIT)(int* ok) {
  zm_test_log("INIT");
#if defined(ZM_INIT_REFUSES)
  *ok = 0;
#else
  *ok = 1;
#endif
}

#if !defined(ZM_NO_KIND)
ZM_EXPORT ZmReadKindEntry ZM_NAME(ZMREADKIND);
void ZM_NAME(ZMREADKIND)(int* english, char name[ZM_NAME_SIZE]) {
  zm_test_log("KIND");
  zm_fill_name(english, name, ZM_KIND_TEXT, "テスト");
}
#endif

ZM_EXPORT ZmReadPathColourEntry ZM_NAME(ZMREADPATHCOLOR);
void ZM_NAME(ZMREADPATHCOLOR)(int* count, int colours[ZM_PATH_COLOUR_COUNT]) {
  int i;
  zm_test_log("PATHCOLOR");
  *count = ZM_COLOUR_COUNT;
  /* Fills the whole table whatever count is reported, so a build may report a count that differs
     from it. The values run 0xff, 0x100, 0x101 and so on, which tells each position by its colour. */
  for (i = 0; i < ZM_PATH_COLOUR_COUNT; i++) colours[i] = 0x000000ff + i;
}

ZM_EXPORT ZmReadTotalBlockEntry ZM_NAME(ZMREADTOTALBLOCK);
/* Answers from the last OPEN and ignores the path; before a first OPEN the total is 0. */
void ZM_NAME(ZMREADTOTALBLOCK)(char* path, int* total) {
  (void)path;
  zm_test_log("TOTALBLOCK");
  *total = record_count;
}

static void read_records(const char* path) {
  char kind[4];
  FILE* file = fopen(path, "r");
  /* Reset before the file is checked, so a file that does not open gives an empty program rather
     than the one before. */
  record_count = next_record = 0;
  has_tool = has_length = has_arbor = has_start = 0;
  if (!file) return;
  while (fscanf(file, "%3s", kind) == 1) {
    if (kind[0] == 'T') {
      /* The flag is set only when all 18 fields are read. A later T record replaces an earlier
         one, and %63s leaves room for the terminator in tool_name. */
      has_tool = fscanf(file, "%d %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %d %63s", &tool_kind, &tool_d,
                        &tool_r[0], &tool_r[1], &tool_r[2], &tool_r[3], &tool_r[4], &tool_r[5], &tool_e, &tool_f,
                        &tool_side[0], &tool_side[1], &tool_shape[0], &tool_shape[1], &tool_length, &tool_shift,
                        &tool_pen, tool_name) == 18;
      /* %s cannot read an empty word, so "-" in the file stands for a tool without a name. */
      if (has_tool && strcmp(tool_name, "-") == 0) tool_name[0] = '\0';
    } else if (kind[0] == 'L') {
      has_length = fscanf(file, "%d %f %f %f %f %f %f", &length_kind, &length_value, &length_second,
                          &length_third, &length_extra[0], &length_extra[1], &length_extra[2]) == 7;
    } else if (kind[0] == 'A') {
      has_arbor = fscanf(file, "%d %d %d %f %f %d", &arbor_defined, &arbor_kind, &arbor_steps, &arbor_diameter,
                         &arbor_height, &arbor_flag) == 6;
    } else if (kind[0] == 'S') {
      has_start = fscanf(file, "%lf %lf %lf %lf %lf", &start_point[0], &start_point[1], &start_point[2],
                         &start_point[3], &start_point[4]) == 5;
    } else if (kind[0] == 'P' && record_count < MAX_RECORDS) {
      /* Filled in place and counted only when all 13 fields were read; an incomplete record is
         left outside the count and its place is used again by the next one. */
      PathRecord* r = &records[record_count];
      if (fscanf(file, "%d %d %lf %lf %lf %lf %lf %lf %lf %lf %lf %d %lf", &r->line, &r->motion, &r->end[0],
                 &r->end[1], &r->end[2], &r->end[3], &r->end[4], &r->end[5], &r->centre[0], &r->centre[1],
                 &r->centre[2], &r->plane, &r->feed) == 13)
        record_count++;
    } else {
      /* An unknown letter ends the reading; the records read up to there stay valid. */
      break;
    }
  }
  fclose(file);
}

ZM_EXPORT ZmReadOpenEntry ZM_NAME(ZMREADOPEN);
void ZM_NAME(ZMREADOPEN)(char* path) {
  zm_test_log("OPEN");
  read_records(path);
}

ZM_EXPORT ZmReadToolEntry ZM_NAME(ZMREADTOOL);
void ZM_NAME(ZMREADTOOL)(int* kind, float* diameter, float radius[6], float* e, float* f, float* bottom_angle,
                         float side[2], float shape[2], float* length, char name[ZM_TEXT_SIZE],
                         float* length_shift, int* pen) {
  int i;
  zm_test_log("TOOL");
  /* A file without a T record answers kind -1 and leaves every other output untouched. */
  if (!has_tool) {
    *kind = -1;
    return;
  }
  *kind = tool_kind;
  *diameter = tool_d;
  for (i = 0; i < 6; i++) radius[i] = tool_r[i];
  *e = tool_e;
  *f = tool_f;
  *bottom_angle = 99.0f; /* overwritten by the system with radius[4] */
  side[0] = tool_side[0];
  side[1] = tool_side[1];
  shape[0] = tool_shape[0];
  shape[1] = tool_shape[1];
  *length = tool_length;
  strcpy(name, tool_name);
  *length_shift = tool_shift;
  *pen = tool_pen;
}

#if !defined(ZM_NO_TOOLLEN)
ZM_EXPORT ZmReadToolLengthEntry ZM_NAME(ZMREADTOOLLEN);
/* The output is called length_kind_out because length_kind is the static value it is filled from.
   Without an L record nothing is written and the caller's values stand. */
void ZM_NAME(ZMREADTOOLLEN)(int* length_kind_out, float* length, float* second, float* third, float extra[3]) {
  zm_test_log("TOOLLEN");
  if (!has_length) return;
  *length_kind_out = length_kind;
  *length = length_value;
  *second = length_second;
  *third = length_third;
  extra[0] = length_extra[0];
  extra[1] = length_extra[1];
  extra[2] = length_extra[2];
}
#endif

ZM_EXPORT ZmReadArborEntry ZM_NAME(ZMREADARBOR);
void ZM_NAME(ZMREADARBOR)(int* defined, int* holder_kind, int* step_count, float diameter[ZM_ARBOR_STEPS],
                          float height[ZM_ARBOR_STEPS], int flag[ZM_ARBOR_STEPS]) {
  zm_test_log("ARBOR");
  if (!has_arbor) return;
  *defined = arbor_defined;
  *holder_kind = arbor_kind;
  *step_count = arbor_steps;
  /* Only the first step is filled, whatever step count the record gives. */
  diameter[0] = arbor_diameter;
  height[0] = arbor_height;
  flag[0] = arbor_flag;
}

ZM_EXPORT ZmReadStartPointEntry ZM_NAME(ZMREADSTARTPOINT);
void ZM_NAME(ZMREADSTARTPOINT)(double start[5]) {
  int i;
  zm_test_log("STARTPOINT");
  if (!has_start) return;
  for (i = 0; i < 5; i++) start[i] = start_point[i];
}

#if !defined(ZM_NO_PATH)
ZM_EXPORT ZmReadPathEntry ZM_NAME(ZMREADPATH);
/* Hands over one record per call. `more` is still 1 with the last record and turns 0 on the call
   after it, which writes nothing else: two records give 1, 1, 0. These calls are not logged. */
void ZM_NAME(ZMREADPATH)(int* line, int* motion, double start[6], double end[6], double centre[3], int* plane,
                         double* feed, char area[ZM_PATH_AREA_SIZE], int* extra, int* more) {
  int i;
  (void)start;
  (void)area;
  (void)extra;
  if (next_record >= record_count) {
    *more = 0;
    return;
  }
  const PathRecord* r = &records[next_record++];
  *line = r->line;
  *motion = r->motion;
  for (i = 0; i < 6; i++) end[i] = r->end[i];
  for (i = 0; i < 3; i++) centre[i] = r->centre[i];
  *plane = r->plane;
  *feed = r->feed;
  *more = 1;
}
#endif

#if defined(ZM_WITH_PATHIJK)
ZM_EXPORT ZmReadPathIjkEntry ZM_NAME(ZMREADPATHIJK);
/* Advances the same next_record as PATH, so a record taken by one entry is not seen by the other.
   The centre and the plane are not handed over in this form. */
void ZM_NAME(ZMREADPATHIJK)(int* line, int* motion, double end[6], double ijk[3], double* feed,
                            char area[ZM_PATH_AREA_SIZE], int* extra, int* more) {
  int i;
  (void)area;
  (void)extra;
  if (next_record >= record_count) {
    *more = 0;
    return;
  }
  const PathRecord* r = &records[next_record++];
  *line = r->line;
  *motion = r->motion;
  for (i = 0; i < 3; i++) end[i] = r->end[i];
  /* i, j, k are the last three values of end: end[3] to end[5]. */
  for (i = 0; i < 3; i++) ijk[i] = r->end[3 + i];
  *feed = r->feed;
  *more = 1;
}
#endif

ZM_EXPORT ZmReadCloseEntry ZM_NAME(ZMREADCLOSE);
/* Only logs: the records stay, so TOTALBLOCK still gives the same total until the next OPEN. */
void ZM_NAME(ZMREADCLOSE)(void) { zm_test_log("CLOSE"); }

ZM_EXPORT ZmReadFreeEntry ZM_NAME(ZMREADFREE);
/* Nothing to release, since all the state is static; the "unload" line in the log comes later,
   from the library's destructor. */
void ZM_NAME(ZMREADFREE)(void) { zm_test_log("FREE"); }
