// The rows of a drilling cycle worked out from a filled parameter record.
// Pure: the caller owns the request and the rows.
#include "nc/nc_canned_cycle_rows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kRowRapid = 0;
constexpr int32_t kRowFeed = 1;

bool is_single_feed_cycle(int32_t cycle) {
  return cycle == 74 || cycle == 76 || cycle == 81 || cycle == 82 || (cycle >= 84 && cycle <= 199) || cycle == 201 ||
         cycle == 202 || cycle == 206 || cycle == 207 || cycle == 209;
}

bool is_peck_cycle(int32_t cycle) { return cycle == 73 || cycle == 83 || cycle == 200 || cycle == 203; }

bool leaves_by_rapid(int32_t cycle) {
  return cycle == 73 || cycle == 76 || cycle == 81 || cycle == 82 || cycle == 83 || cycle == 86 ||
         (cycle >= 200 && cycle <= 203);
}

// The retract and re-approach distance of the HEIDENHAIN forms of G73 and
// G83, from the peck depth.
double heidenhain_peck_distance(double peck) {
  double size = std::fabs(peck);
  if (size > 30.0) return std::min(size / 50.0, 7.0);
  return 0.6;
}

// Writes the rows of one cycle, hole by hole, or only counts them when
// `out` is null.
struct CycleWriter {
  const DrillingCycleRequest* request = nullptr;
  DrillingCycleLevels levels;
  int axes[3] = {0, 1, 2};  // first, second, normal
  DrillingCycleRows* out = nullptr;
  int32_t count = 0;
  double level = 0.0;     // the normal coordinate where the tool is
  double hole[2] = {};    // the plane position of the hole being written
  int32_t row_limit = 0;  // the peck loops fill rows up to this count
  bool pecks = false;
};

void add_row(CycleWriter* writer, double normal, int32_t type) {
  if (writer->out && writer->count < kMaxCycleExpansionRows) {
    DrillingCycleRow& row = writer->out->rows[writer->count];
    row.point[writer->axes[0]] = writer->hole[0];
    row.point[writer->axes[1]] = writer->hole[1];
    row.point[writer->axes[2]] = normal;
    row.motion_type = type;
  }
  writer->count++;
  writer->level = normal;
}

// The last peck stops at the bottom.
void end_last_row_at(CycleWriter* writer, double bottom) {
  if (writer->out && writer->count > 0 && writer->count <= kMaxCycleExpansionRows) {
    writer->out->rows[writer->count - 1].point[writer->axes[2]] = bottom;
  }
  writer->level = bottom;
}

int32_t way_out_rows(const CycleWriter& writer) {
  if (leaves_by_rapid(writer.request->cycle)) return 1;
  return writer.request->return_mode != 0 ? 2 : 1;
}

// Whether one more peck of `rows` rows leaves room for the way out and for
// the holes still to come.
bool peck_fits(const CycleWriter& writer, int32_t rows) {
  return writer.count + rows + way_out_rows(writer) <= writer.row_limit;
}

// G73: feed down by one peck at a time, rapid up by the retract distance
// between pecks.
void write_high_speed_pecks(CycleWriter* writer) {
  const DrillingCycleLevels& levels = writer->levels;
  double peck = writer->request->peck;
  add_row(writer, levels.r_level - peck, kRowFeed);
  if (!writer->pecks) return;
  for (int32_t i = 1; writer->level > levels.bottom && peck_fits(*writer, 2); i++) {
    add_row(writer, writer->level + levels.retract_distance, kRowRapid);
    add_row(writer, levels.r_level - (i + 1) * peck, kRowFeed);
  }
}

// G83 (pecks from the R level) and HEIDENHAIN 200 and 203 (pecks from the
// surface Q203): out to the R level after every peck, back down to the
// re-approach distance above the last peck.
void write_deep_pecks(CycleWriter* writer, double peck_base) {
  const DrillingCycleLevels& levels = writer->levels;
  double peck = writer->request->peck;
  add_row(writer, peck_base - peck, kRowFeed);
  if (!writer->pecks) return;
  for (int32_t i = 1; writer->level > levels.bottom && peck_fits(*writer, 3); i++) {
    add_row(writer, levels.r_level, kRowRapid);
    add_row(writer, peck_base - i * peck + levels.reapproach_distance, kRowRapid);
    add_row(writer, peck_base - (i + 1) * peck, kRowFeed);
  }
}

void write_cutting_rows(CycleWriter* writer) {
  int32_t cycle = writer->request->cycle;
  if (is_single_feed_cycle(cycle)) {
    add_row(writer, writer->levels.bottom, kRowFeed);
    return;
  }
  if (!is_peck_cycle(cycle)) return;
  if (cycle == 73) {
    write_high_speed_pecks(writer);
  } else {
    write_deep_pecks(writer, cycle == 83 ? writer->levels.r_level : writer->request->q203);
  }
  end_last_row_at(writer, writer->levels.bottom);
}

void write_way_out(CycleWriter* writer) {
  const DrillingCycleLevels& levels = writer->levels;
  if (leaves_by_rapid(writer->request->cycle)) {
    add_row(writer, levels.return_level, kRowRapid);
    return;
  }
  add_row(writer, levels.r_level, kRowFeed);
  if (writer->request->return_mode != 0) add_row(writer, levels.return_level, kRowRapid);
}

bool clearance_applies(const DrillingCycleRequest& request) {
  return request.cycle >= 70 && request.cycle <= 89 && !request.heidenhain && request.clearance > 0.0;
}

// A rapid to the hole at the current level when the hole lies elsewhere in
// the plane than `from`.
void write_positioning(CycleWriter* writer, const double* from) {
  if (writer->hole[0] != from[0] || writer->hole[1] != from[1]) add_row(writer, writer->level, kRowRapid);
}

void write_hole(CycleWriter* writer, const double* from) {
  const DrillingCycleLevels& levels = writer->levels;
  write_positioning(writer, from);
  if (writer->level != levels.r_level) add_row(writer, levels.r_level, kRowRapid);
  if (clearance_applies(*writer->request)) add_row(writer, levels.r_level - writer->request->clearance, kRowRapid);
  write_cutting_rows(writer);
  write_way_out(writer);
}

// The plane positions of the first hole: from the block's start to its end.
void first_hole(const CycleWriter& writer, double* from, double* to) {
  const DrillingCycleRequest& request = *writer.request;
  for (int k = 0; k < 2; k++) {
    from[k] = request.start[writer.axes[k]];
    to[k] = request.end[writer.axes[k]];
  }
}

// The next hole starts at the last one; it lies one plane vector further
// when the holes are stepped, else at the same place.
void next_hole(const double* step, bool stepped, double* from, double* to) {
  for (int k = 0; k < 2; k++) {
    from[k] = to[k];
    if (stepped) to[k] += step[k];
  }
}

CycleWriter make_writer(const DrillingCycleRequest& request, DrillingCycleRows* out) {
  CycleWriter writer;
  writer.request = &request;
  writer.levels = drilling_cycle_levels(request);
  writer.axes[0] = request.first_axis;
  writer.axes[1] = request.second_axis;
  writer.axes[2] = 3 - request.first_axis - request.second_axis;
  writer.out = out;
  writer.level = request.start[writer.axes[2]];
  writer.row_limit = kMaxCycleExpansionRows;
  return writer;
}

bool plane_axes_valid(const DrillingCycleRequest& request) {
  int32_t a = request.first_axis;
  int32_t b = request.second_axis;
  return a >= 0 && a <= 2 && b >= 0 && b <= 2 && a != b;
}

}  // namespace

DrillingCycleLevels drilling_cycle_levels(const DrillingCycleRequest& request) {
  DrillingCycleLevels levels;
  levels.retract_distance = request.retract_distance;
  levels.reapproach_distance = request.reapproach_distance;
  bool return_given = false;
  if (request.heidenhain && request.cycle >= 200) {
    levels.r_level = request.q203 + request.q200;
    levels.bottom = request.q203 + request.q201;
    levels.return_level = request.q203 + request.q204;
    return_given = true;
    double distance = static_cast<double>(static_cast<float>(request.q200));
    levels.retract_distance = distance;
    levels.reapproach_distance = distance;
  } else if (request.heidenhain) {
    levels.r_level = request.initial_level;
    levels.bottom = request.initial_level - request.r_value + request.depth;
    levels.retract_distance = heidenhain_peck_distance(request.peck);
    levels.reapproach_distance = levels.retract_distance;
  } else if (request.incremental) {
    levels.r_level = request.initial_level + request.r_value;
    levels.bottom = levels.r_level + request.depth;
  } else {
    levels.r_level = request.r_value;
    levels.bottom = request.depth;
  }
  if (return_given) return levels;
  if (request.repeat > 1 || request.return_mode == 1) {
    levels.return_level = request.initial_level;
  } else if (request.return_mode == 2) {
    levels.return_level = request.osp_return_level;
  } else {
    levels.return_level = levels.r_level;
  }
  return levels;
}

int expand_drilling_cycle_rows(const DrillingCycleRequest& request, DrillingCycleRows* rows) {
  rows->count = 0;
  rows->holes_done = 0;
  rows->holes_dropped = 0;
  for (int k = 0; k < 3; k++) rows->last_hole[k] = request.end[k];
  if (!plane_axes_valid(request)) return 0;
  CycleWriter writer = make_writer(request, rows);
  double from[2];
  double step[2];
  first_hole(writer, from, writer.hole);
  for (int k = 0; k < 2; k++) step[k] = writer.hole[k] - from[k];
  bool stepped = request.step_holes != 0;
  if (request.repeat <= 0) {
    write_positioning(&writer, from);
    rows->count = writer.count;
    rows->last_hole[writer.axes[2]] = writer.level;
    return writer.count > 0 ? 1 : 0;
  }

  // First the rows of each hole without pecks, for as many holes as fit:
  // they are reserved while the pecks of earlier holes are written.
  int32_t plain_rows[kMaxCycleExpansionRows];
  int32_t holes = 0;
  {
    CycleWriter counter = make_writer(request, nullptr);
    double count_from[2];
    first_hole(counter, count_from, counter.hole);
    while (holes < request.repeat && holes < kMaxCycleExpansionRows) {
      int32_t before = counter.count;
      write_hole(&counter, count_from);
      if (counter.count > kMaxCycleExpansionRows) break;
      plain_rows[holes++] = counter.count - before;
      next_hole(step, stepped, count_from, counter.hole);
    }
  }
  int32_t reserved = 0;
  for (int32_t h = 0; h < holes; h++) reserved += plain_rows[h];

  writer.pecks = request.expand_pecks != 0 && request.peck > 0.0;
  for (int32_t h = 0; h < holes; h++) {
    reserved -= plain_rows[h];
    writer.row_limit = kMaxCycleExpansionRows - reserved;
    write_hole(&writer, from);
    rows->holes_done = h + 1;
    rows->last_hole[writer.axes[0]] = writer.hole[0];
    rows->last_hole[writer.axes[1]] = writer.hole[1];
    if (h + 1 < holes) next_hole(step, stepped, from, writer.hole);
  }
  rows->last_hole[writer.axes[2]] = writer.level;
  rows->count = std::min(writer.count, kMaxCycleExpansionRows);
  if (holes < request.repeat) {
    rows->holes_dropped = request.repeat - holes;
    return kCycleRowsHolesDropped;
  }
  return writer.count > 0 ? 1 : 0;
}
