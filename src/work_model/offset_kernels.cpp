// The offset kernels. Each kernel gathers, for one target dexel at a time,
// every piece that the source material sends it (pieces centred on one source
// ray are nested, so only the widest is kept), merges them in a growable list
// and applies them to the stored list in one load and one store. The source
// families are copied out first, so that the source is read as it was.
#include "work_model/offset_kernels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "host/progress.h"
#include "work_model/dexel_intervals.h"
#include "work_model/dexel_lists.h"
#include "work_model/grid_axes.h"
#include "work_model/run_lists.h"
#include "work_model/work_model.h"

namespace {

// The values of one source family: dexel d's values are values[start[d]]
// up to values[start[d + 1]].
struct FamilyValues {
  std::vector<int64_t> start;
  std::vector<double> values;
};

// An offset of a same-family kernel: du cells on the family's first cross
// axis, dv on its second, and how far each run is lengthened at both ends.
struct FamilyOffset {
  int32_t du, dv;
  double widening;
};

// A cross kernel: the source family's runs, along its own axis, send chords
// across the target family's rays.
struct CrossKernel {
  int source_family;
  int target_family;
  int32_t third_axis_reach;  // offsets -reach ... +reach on the third axis
  bool inside_only;          // only the target lines that lie inside a run
};

struct Kernels {
  const OffsetKernelRequest* request;
  const WorkModel* source;
  WorkModel* target;
  double r, r_squared, pitch;
  bool grow;
  FamilyValues values[3];
  std::unique_ptr<BoundaryBuffer> list;
  std::vector<std::vector<double>> pieces;  // per target line of a row
  std::vector<uint8_t> reached;             // per target line of a row
  std::vector<double> best;                 // per target line: the largest G, or -1
};

// Adds to the progress the share of `total` that `rows` rows give, row by row.
struct RowProgress {
  int64_t total;
  int32_t rows;
  int32_t done = 0;
  void row_done() {
    int64_t before = rows > 0 ? total * done / rows : 0;
    done++;
    int64_t after = rows > 0 ? total * done / rows : total;
    add_progress(after - before);
    update_progress_display(0);
    if (g_long_work_pump_enabled) pump_messages();
  }
};

int copy_family_values(const DexelFamily& family, FamilyValues* out) {
  try {
    out->start.resize(static_cast<size_t>(family.dexel_count) + 1);
    int64_t total = 0;
    for (int64_t d = 0; d < family.dexel_count; d++) {
      out->start[d] = total;
      total += dexel_boundary_count(family, d);
    }
    out->start[family.dexel_count] = total;
    out->values.resize(static_cast<size_t>(total));
  } catch (const std::bad_alloc&) {
    return kOffsetMemory;
  }
  for (int64_t d = 0; d < family.dexel_count; d++)
    load_dexel_values(family, d, out->values.data() + out->start[d]);
  return 1;
}

int32_t max_line_count(const WorkModel& model) { return std::max({model.nx, model.ny, model.nz}); }

int set_up_kernels(const OffsetKernelRequest& request, Kernels* k) {
  k->request = &request;
  k->source = request.source;
  k->target = request.target;
  k->r = request.distance;
  k->r_squared = request.distance * request.distance;
  k->pitch = request.source->pitch;
  k->grow = request.distance > 0;
  for (int family = 0; family < 3; family++) {
    int code = copy_family_values(*current_family(*request.source, family), &k->values[family]);
    if (code != 1) return code;
  }
  try {
    int32_t lines = max_line_count(*request.target);
    k->list = std::make_unique<BoundaryBuffer>();
    k->pieces.assign(lines, std::vector<double>());
    k->reached.assign(lines, 0);
    k->best.assign(lines, -1.0);
  } catch (const std::bad_alloc&) {
    return kOffsetMemory;
  }
  return 1;
}

// Keeps a list within [low, high]: runs wholly outside are dropped, the
// others cut at the window's ends.
void keep_within(BoundaryBuffer* list, double low, double high) {
  int32_t kept = 0;
  for (int32_t i = 0; i + 1 < list->count; i += 2) {
    double start = list->values[i], end = list->values[i + 1];
    if (end < low || start > high) continue;
    list->values[kept] = std::max(start, low);
    list->values[kept + 1] = std::min(end, high);
    kept += 2;
  }
  list->count = kept;
}

// Unions (growth) or subtracts (shrinking) the merged pieces into target
// dexel `d` of `family` and stores it with zero attributes and ids.
int apply_pieces(Kernels* k, int family, int64_t d, const std::vector<double>& pieces) {
  DexelFamily* dexels = current_family(k->target, family);
  BoundaryBuffer* list = k->list.get();
  list->count = load_dexel_values(*dexels, d, list->values);
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    int code = k->grow ? add_interval_to_list(list->values, &list->count, pieces[i], pieces[i + 1])
                       : subtract_interval_from_list(list->values, &list->count, pieces[i], pieces[i + 1]);
    if (code == kDexelTooManyBoundaries) return kOffsetTooManyBoundaries;
  }
  if (k->grow && k->request->keep_within_grid) {
    const double* lines = grid_line_coordinates(*k->target, family);
    int32_t n = grid_line_count(*k->target, family);
    keep_within(list, lines[0] - 0.1, lines[n - 1] + 0.1);
  }
  if (store_dexel(dexels, d, list->values, kZeroBoundaryAttributes, kZeroBoundaryIds, list->count) != 1)
    return kOffsetMemory;
  return 1;
}

// Target dexel (ta, tb) of `family` receives every source dexel (ta - shift -
// du, tb - shift - dv): growth lengthens each run by the offset's widening,
// shrinking removes [b - widening, b + widening] around every boundary b.
int same_family_kernel(Kernels* k, int family, const std::vector<FamilyOffset>& offsets) {
  const int axis_a = family_axis_a(family), axis_b = family_axis_b(family);
  const int32_t target_a = grid_line_count(*k->target, axis_a), target_b = grid_line_count(*k->target, axis_b);
  const int32_t source_a = grid_line_count(*k->source, axis_a), source_b = grid_line_count(*k->source, axis_b);
  const int32_t shift = k->request->shift;
  const FamilyValues& from = k->values[family];
  std::vector<double>& pieces = k->pieces[0];
  RowProgress progress{current_family(*k->source, family)->dexel_count, target_b};
  for (int32_t tb = 0; tb < target_b; tb++) {
    for (int32_t ta = 0; ta < target_a; ta++) {
      pieces.clear();
      bool reached = false;
      for (const FamilyOffset& offset : offsets) {
        int32_t sa = ta - shift - offset.du, sb = tb - shift - offset.dv;
        if (sa < 0 || sa >= source_a || sb < 0 || sb >= source_b) continue;
        int64_t d = dexel_index(*k->source, family, sa, sb);
        int64_t first = from.start[d], end = from.start[d + 1];
        if (first == end) continue;
        reached = true;
        const double* v = from.values.data();
        double w = offset.widening;
        if (k->grow) {
          for (int64_t i = first; i + 1 < end; i += 2)
            if (add_run(&pieces, v[i] - w, v[i + 1] + w) < 0) return kOffsetMemory;
        } else {
          for (int64_t i = first; i < end; i++)
            if (add_run(&pieces, v[i] - w, v[i] + w) < 0) return kOffsetMemory;
        }
      }
      if (!reached) continue;
      int code = apply_pieces(k, family, dexel_index(*k->target, family, ta, tb), pieces);
      if (code != 1) return code;
    }
    progress.row_done();
  }
  return 1;
}

// The inside lines already filled for the current ray: every line of
// [first, last] holds a G at least as large as any later offset's base, since
// the offsets come by growing distance from the ray.
struct FilledLines {
  int32_t first = 0, last = -1;
};

// Raises best[l] to `base` over lines `from` ... `to`, skipping the lines
// already filled, and widens the filled range when the two meet.
void fill_inside(double* best, int32_t from, int32_t to, double base, FilledLines* filled) {
  if (filled->first > filled->last) {
    for (int32_t l = from; l <= to; l++) best[l] = std::max(best[l], base);
    *filled = {from, to};
    return;
  }
  if (to < filled->first - 1 || from > filled->last + 1) {
    for (int32_t l = from; l <= to; l++) best[l] = std::max(best[l], base);
    return;
  }
  for (int32_t l = from; l < filled->first; l++) best[l] = std::max(best[l], base);
  for (int32_t l = filled->last + 1; l <= to; l++) best[l] = std::max(best[l], base);
  filled->first = std::min(filled->first, from);
  filled->last = std::max(filled->last, to);
}

// The largest G over the target lines `first` ... `last` that one growth
// run [s0, s1] gives at squared cross distance `base` = r² - (e·p)²: lines
// inside the run have D = 0, the others the distance to the nearer end.
void widest_growth_chords(Kernels* k, const double* lines, int32_t first, int32_t last, double s0, double s1,
                          double base, bool inside_only, FilledLines* filled) {
  double* best = k->best.data();
  int32_t inside_first, inside_last;
  // The lines outside the run: first ... outer_last and outer_first ... last.
  int32_t outer_last = last;
  int32_t outer_first = last + 1;
  if (grid_lines_within(lines + first, last - first + 1, s0, s1, &inside_first, &inside_last)) {
    inside_first += first;
    inside_last += first;
    if (base >= 0) fill_inside(best, inside_first, inside_last, base, filled);
    outer_last = inside_first - 1;
    outer_first = inside_last + 1;
  }
  if (inside_only) return;
  for (int32_t l = first; l <= last; l++) {
    if (l > outer_last && l < outer_first) l = outer_first;
    if (l > last) break;
    double x = lines[l];
    double distance = x < s0 ? s0 - x : x - s1;
    double g = base - distance * distance;
    if (g >= 0 && g > best[l]) best[l] = g;
  }
}

// The same for a shrinking: the ball around boundary b reaches line l at
// D = x(l) - b, with G > 0 strictly.
void widest_shrink_chords(Kernels* k, const double* lines, int32_t first, int32_t last, double b, double base) {
  double* best = k->best.data();
  for (int32_t l = first; l <= last; l++) {
    double distance = lines[l] - b;
    double g = base - distance * distance;
    if (g > 0 && g > best[l]) best[l] = g;
  }
}

// The target lines from trunc((low - o) / p) to ceil((high - o) / p), kept
// inside the grid of `count` lines. Returns false when none is left.
bool reach_lines(double low, double high, double origin, double pitch, int32_t count, int32_t* first,
                 int32_t* last) {
  double from = std::trunc((low - origin) / pitch);
  double to = std::ceil((high - origin) / pitch);
  if (!(from <= to) || to < 0 || from > count - 1) return false;
  *first = from < 0 ? 0 : static_cast<int32_t>(from);
  *last = to > count - 1 ? count - 1 : static_cast<int32_t>(to);
  return true;
}

// Target dexel (l on the source's axis, m on the third axis) of the target
// family receives, from every source dexel (j on the target's axis, m -
// shift - e on the third axis), the chord [c - √G, c + √G] centred on the
// source's coordinate c = x(j).
int cross_kernel(Kernels* k, const CrossKernel& kernel) {
  const int along = kernel.source_family;
  const int across = kernel.target_family;
  const int third = 3 - along - across;
  const int32_t target_along = grid_line_count(*k->target, along);
  const int32_t target_third = grid_line_count(*k->target, third);
  const int32_t source_across = grid_line_count(*k->source, across);
  const int32_t source_third = grid_line_count(*k->source, third);
  const double* target_lines = grid_line_coordinates(*k->target, along);
  const double* source_across_lines = grid_line_coordinates(*k->source, across);
  const double origin = k->target->origin[along];
  const double reach = std::fabs(k->r);
  const int32_t shift = k->request->shift;
  const FamilyValues& from = k->values[kernel.source_family];
  RowProgress progress{current_family(*k->source, kernel.source_family)->dexel_count, target_third};
  int32_t line[3];
  for (int32_t m = 0; m < target_third; m++) {
    for (int32_t j = 0; j < source_across; j++) {
      line[across] = j;
      int32_t touched_first = INT32_MAX, touched_last = -1;
      FilledLines filled;
      // Offsets by growing distance from the ray: 0, -1, 1, -2, 2, ...
      for (int32_t step = 0; step <= 2 * kernel.third_axis_reach; step++) {
        int32_t e = step % 2 == 0 ? step / 2 : -(step + 1) / 2;
        int32_t source_m = m - shift - e;
        if (source_m < 0 || source_m >= source_third) continue;
        line[third] = source_m;
        int64_t d = dexel_through(*k->source, kernel.source_family, line);
        int64_t first = from.start[d], end = from.start[d + 1];
        if (first == end) continue;
        double cross = e * k->pitch;
        double base = k->r_squared - cross * cross;
        if (k->grow ? base < 0 : base <= 0) continue;  // the ball does not reach this far
        const double* v = from.values.data();
        // Growth takes each run [low, high], shrinking each boundary b as
        // low = high = b.
        for (int64_t i = first; i < end; i += k->grow ? 2 : 1) {
          double low = v[i];
          double high = k->grow ? v[i + 1] : v[i];
          int32_t l0, l1;
          if (!reach_lines(low - reach, high + reach, origin, k->pitch, target_along, &l0, &l1)) continue;
          if (k->grow)
            widest_growth_chords(k, target_lines, l0, l1, low, high, base, kernel.inside_only, &filled);
          else
            widest_shrink_chords(k, target_lines, l0, l1, low, base);
          touched_first = std::min(touched_first, l0);
          touched_last = std::max(touched_last, l1);
        }
      }
      double c = source_across_lines[j];
      // Neighbouring lines mostly share their G: its root is taken once.
      double last_g = -1, w = 0;
      for (int32_t l = touched_first; l <= touched_last; l++) {
        double g = k->best[l];
        k->best[l] = -1;
        if (g < 0) continue;  // shrinking keeps only G > 0
        k->reached[l] = 1;
        if (g != last_g) {
          last_g = g;
          w = std::sqrt(g);
        }
        if (add_run(&k->pieces[l], c - w, c + w) < 0) return kOffsetMemory;
      }
    }
    line[third] = m;
    for (int32_t l = 0; l < target_along; l++) {
      if (!k->reached[l]) continue;
      k->reached[l] = 0;
      line[along] = l;
      int code = apply_pieces(k, kernel.target_family, dexel_through(*k->target, kernel.target_family, line),
                              k->pieces[l]);
      k->pieces[l].clear();
      if (code != 1) return code;
    }
    progress.row_done();
  }
  return 1;
}

// Offsets of a ball (G >= 0, or G > 0 when strict) with the widening √G.
std::vector<FamilyOffset> ball_offsets(const Kernels& k, bool strict) {
  std::vector<FamilyOffset> offsets;
  int32_t n = k.request->reach;
  for (int32_t dv = -n; dv <= n; dv++) {
    for (int32_t du = -n; du <= n; du++) {
      double u = du * k.pitch, v = dv * k.pitch;
      double g = k.r_squared - u * u - v * v;
      if (strict ? g > 0 : g >= 0) offsets.push_back({du, dv, std::sqrt(g)});
    }
  }
  // The widest first, so that later pieces mostly fall inside the gathered run.
  std::stable_sort(offsets.begin(), offsets.end(),
                   [](const FamilyOffset& x, const FamilyOffset& y) { return x.widening > y.widening; });
  return offsets;
}

// Offsets along one cross axis only (first: du, else dv) with G = r² -
// (e·p)² >= 0; the widening is √G, or 0 when `widen` is false.
std::vector<FamilyOffset> line_offsets(const Kernels& k, bool first_axis, bool widen) {
  std::vector<FamilyOffset> offsets;
  int32_t n = k.request->reach;
  for (int32_t e = -n; e <= n; e++) {
    double u = e * k.pitch;
    double g = k.r_squared - u * u;
    if (g < 0) continue;
    double w = widen ? std::sqrt(g) : 0.0;
    offsets.push_back(first_axis ? FamilyOffset{e, 0, w} : FamilyOffset{0, e, w});
  }
  return offsets;
}

// The XY disc for the Z family: runs copied unchanged.
std::vector<FamilyOffset> disc_offsets(const Kernels& k) {
  std::vector<FamilyOffset> offsets = ball_offsets(k, false);
  for (FamilyOffset& offset : offsets) offset.widening = 0;
  return offsets;
}

// The copies 1 ... trunc(r / p) cells up and down along Z of a family whose
// first (X family: second) cross axis is Z.
std::vector<FamilyOffset> z_copy_offsets(const Kernels& k, bool z_is_first_axis) {
  std::vector<FamilyOffset> offsets;
  double cells = std::trunc(k.r / k.pitch);
  int32_t copies = static_cast<int32_t>(std::min<double>(cells, k.request->reach));
  for (int32_t t = 1; t <= copies; t++) {
    for (int32_t sign : {-1, 1}) {
      offsets.push_back(z_is_first_axis ? FamilyOffset{sign * t, 0, 0.0} : FamilyOffset{0, sign * t, 0.0});
    }
  }
  return offsets;
}

int run_ball_kernels(Kernels* k) {
  const std::vector<FamilyOffset> ball = ball_offsets(*k, !k->grow);
  const int order[3][3] = {{kFamilyZ, kFamilyX, kFamilyY}, {kFamilyY, kFamilyZ, kFamilyX},
                           {kFamilyX, kFamilyY, kFamilyZ}};
  const int32_t n = k->request->reach;
  for (const auto& kernels : order) {
    int code = same_family_kernel(k, kernels[0], ball);
    if (code == 1) code = cross_kernel(k, {kernels[0], kernels[1], n, false});
    if (code == 1) code = cross_kernel(k, {kernels[0], kernels[2], n, false});
    if (code != 1) return code;
  }
  return 1;
}

int run_z_kernels(Kernels* k) {
  int code = same_family_kernel(k, kFamilyZ, {FamilyOffset{0, 0, k->r}});
  // The Y family's first cross axis is Z, the X family's second.
  if (code == 1) code = same_family_kernel(k, kFamilyY, z_copy_offsets(*k, true));
  if (code == 1) code = same_family_kernel(k, kFamilyX, z_copy_offsets(*k, false));
  return code;
}

int run_horizontal_kernels(Kernels* k) {
  const int32_t n = k->request->reach;
  int code = same_family_kernel(k, kFamilyZ, disc_offsets(*k));
  if (code == 1) code = cross_kernel(k, {kFamilyZ, kFamilyX, n, true});
  if (code == 1) code = cross_kernel(k, {kFamilyZ, kFamilyY, n, true});
  // The Y family's second cross axis is X; the X family's first is Y.
  if (code == 1) code = same_family_kernel(k, kFamilyY, line_offsets(*k, false, true));
  if (code == 1) code = cross_kernel(k, {kFamilyY, kFamilyX, 0, false});
  if (code == 1) code = same_family_kernel(k, kFamilyX, line_offsets(*k, true, true));
  if (code == 1) code = cross_kernel(k, {kFamilyX, kFamilyY, 0, false});
  return code;
}

}  // namespace

int run_offset_kernels(const OffsetKernelRequest& request) {
  Kernels k;
  int code = set_up_kernels(request, &k);
  if (code != 1) return code;
  try {
    if (!k.grow || request.mode == kOffsetModeNormal) return run_ball_kernels(&k);
    if (request.mode == kOffsetModeZ) return run_z_kernels(&k);
    return run_horizontal_kernels(&k);
  } catch (const std::bad_alloc&) {
    return kOffsetMemory;
  }
}
