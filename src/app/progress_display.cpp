// The progress display (see progress_display.h): status-bar mode and caption
// mode with its adaptive throttle.
#include "app/progress_display.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "app/app_settings.h"
#include "app/message_pump.h"
#include "app/shell_view.h"
#include "app/window_texts.h"
#include "host/progress.h"
#include "host/simulation_run_state.h"
#include "host/startup_request.h"
#include "host/ui_language.h"

namespace {

// Turns the host's progress counters into a per-mille value and shows it as status-bar text and a
// bar position, or as a caption while the main window is minimised. A begin call derives the
// factor from the total, updates multiply the counter by it and normally skip values that do not
// rise, and the end call clears the texts. Worker and window share this one state, so it is
// changed under g_mutex, while captions and status texts are sent after the lock is released. Bar
// positions are only stored here; the window fetches them with progress_bars().
struct ProgressState {
  int64_t total = 1;
  double factor = 1.0;
  int32_t last_shown = 0;
  // Set once the 0.0% of this operation was shown. last_shown also starts at 0, so without this
  // flag the rising-value test would drop that first text.
  int32_t zero_shown = 0;
  std::string caption;         // "PROGRESS NAME" or the operation's caption
  std::string percentage;      // part 1's text; "" when none is shown
  std::string title_suffix;
  int32_t calls_since_update = 0;
  // Rising updates to count before the next caption; retuned after each caption to aim at about
  // 700 ms between two of them.
  int32_t calls_per_update = 1;
  uint32_t last_update = 0;
  int64_t sub_total = 1;
  double sub_factor = 1.0;
  int32_t sub_last_shown = 0;
  int32_t sub_zero_shown = 0;
  ProgressBarsView bars;
};

std::mutex g_mutex;
ProgressState g_state;

// The cut to 32 bits wraps after about 49 days; unsigned subtraction of two readings still gives
// the right distance across one wrap.
uint32_t process_clock() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t (*g_clock)() = process_clock;

// The number is padded to five characters, so 12.3 and 100.0 give texts of the same length.
std::string percent_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%5.1f%c", value, '%');
  return buffer;
}

std::string caption_text(const std::string& caption, double value) {
  return caption + ":" + percent_text(value);
}

// Never returns less than 1, because callers divide by the total. A null name, a file whose size
// cannot be read and a product below 2 all give 1; 1000 bytes with factor 0.5 give 500.
int64_t file_total(const char* file_name, double factor) {
  std::error_code error;
  double size = 0.0;
  if (file_name != nullptr) {
    auto bytes = std::filesystem::file_size(file_name, error);
    if (!error) size = static_cast<double>(bytes);
  }
  double total = size * factor;
  return total < 2.0 ? 1 : static_cast<int64_t>(total);
}

bool no_display() { return g_startup_request.no_display != 0; }

void display_begin(int32_t kind, int64_t total, const char* file_name, double factor, const char* caption_ja,
                   const char* caption_en) {
  std::string caption_for_language = ui_text(caption_ja ? caption_ja : "", caption_en ? caption_en : "");
  std::string publish_caption;
  bool titled = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ProgressState& s = g_state;
    // These three kinds bring their total with them; any other kind is measured by the size of its
    // file.
    if (kind == 1 || kind == 2 || kind == 1000) s.total = total < 2 ? 1 : total;
    else s.total = file_total(file_name, factor);
    g_progress_counters.total = s.total;
    s.zero_shown = 0;
    s.caption = g_shell_options.progress_name.empty() ? caption_for_language : g_shell_options.progress_name;
    s.last_shown = 0;
    s.calls_since_update = 0;
    s.calls_per_update = 1;
    s.factor = 1000.0 / static_cast<double>(s.total);
    s.last_update = g_clock();
    if (no_display()) {
      publish_caption = s.caption;
    } else {
      s.title_suffix = caption_for_language;
      s.bars.bar1_position = 0;
      s.bars.bar1_visible = 1;
      titled = true;
    }
  }
  // Called without the lock: g_mutex is not recursive, so a title refresh that asked for
  // progress_title_suffix() while it was held would deadlock.
  if (titled) refresh_window_title();
  else set_shell_caption(publish_caption);
}

void display_update(int32_t force) {
  std::string caption, part1;
  bool set_caption = false, set_part1 = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ProgressState& s = g_state;
    // Per mille, rounded to nearest: a total of 4000 gives factor 0.25, so counter 492 becomes 123
    // and is shown as 12.3%.
    int32_t pm = static_cast<int32_t>(static_cast<double>(g_progress_counters.counter.load()) * s.factor + 0.5);
    if (main_window_minimised()) {
      if (pm == 0 && s.zero_shown == 0) {
        caption = caption_text(s.caption, 0.0);
        s.zero_shown = 1;
        set_caption = true;
      } else if (force == 0 && pm <= s.last_shown) {
        return;
      } else {
        s.calls_since_update += 1;
        // A caption is due when the tuned count is reached, when the value jumps by more than 200,
        // or at 1000. Skipped updates move last_shown too, so the jump is measured from the
        // previous update and not from the last caption. `force` does not bypass this throttle.
        if (s.calls_since_update != s.calls_per_update && pm - s.last_shown <= 200 && pm < 1000) {
          s.last_shown = pm;
          return;
        }
        caption = caption_text(s.caption, pm / 10.0);
        if (g_simulation_run_state.block_held) caption += ui_text("-停止!", "-STOP!");
        set_caption = true;
        s.calls_since_update = 0;
        uint32_t now = g_clock();
        uint32_t elapsed = now - s.last_update;
        if (elapsed < 1) elapsed = 1;
        // Scales the count by how far the interval missed 700 ms: 10 calls in 350 ms become 20, 10
        // calls in 1400 ms become 5. The result is held between 1 and 1000000, and elapsed was
        // raised to at least 1 to avoid a division by zero.
        int64_t per = static_cast<int64_t>(s.calls_per_update) * 700 / elapsed;
        s.calls_per_update = per > 0 ? static_cast<int32_t>(per > 1000000 ? 1000000 : per) : 1;
        s.last_update = now;
        s.last_shown = pm;
      }
    } else {
      if (pm == 0 && s.zero_shown == 0) {
        s.percentage = percent_text(0.0);
        s.bars.bar1_position = 0;
        s.zero_shown = 1;
      } else if (force == 0 && pm <= s.last_shown) {
        return;
      } else {
        s.percentage = percent_text(pm / 10.0);
        s.bars.bar1_position = pm;
        s.last_shown = pm;
      }
      part1 = s.percentage;
      set_part1 = true;
    }
  }
  if (set_caption) set_shell_caption(caption);
  if (set_part1) set_status_part(1, part1);
}

void display_end() {
  if (main_window_minimised()) return;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.percentage.clear();
    g_state.title_suffix.clear();
    g_state.bars.bar1_visible = 0;
  }
  set_status_part(0, "");
  set_status_part(1, "");
  refresh_window_title();
}

void display_begin_sub(const char* path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ProgressState& s = g_state;
  // A positive sub_total set by the caller wins over the file's size, so it has to be stored
  // before this call.
  const int64_t given = g_progress_counters.sub_total.load();
  s.sub_total = given > 0 ? given : file_total(path, 1.0);
  s.sub_zero_shown = 0;
  s.sub_last_shown = 0;
  s.sub_factor = 1000.0 / static_cast<double>(s.sub_total);
  if (!no_display()) {
    s.bars.bar2_position = 0;
    s.bars.bar2_visible = 1;
  }
}

// Sends no notice: the new position shows when the window next refreshes a status part. While
// minimised, sub_last_shown moves on but the bar keeps its place.
void display_update_sub() {
  std::lock_guard<std::mutex> lock(g_mutex);
  ProgressState& s = g_state;
  int32_t spm = static_cast<int32_t>(static_cast<double>(g_progress_counters.sub_counter.load()) * s.sub_factor + 0.5);
  if (spm == 0 && s.sub_zero_shown == 0) {
    s.sub_zero_shown = 1;
    return;
  }
  if (spm > s.sub_last_shown) {
    s.sub_last_shown = spm;
    if (!main_window_minimised()) s.bars.bar2_position = spm;
  }
}

void display_end_sub() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.bars.bar2_visible = 0;
  }
  if (!main_window_minimised()) set_status_part(2, "");
}

void pump_for_long_work() { pump_messages_now(); }

// Filled by position in the member order of ProgressServices; the null slots are operations this
// display does not take part in.
const ProgressServices kDisplay = {display_begin,      nullptr,          display_update,  display_end,
                                   display_begin_sub,  nullptr,          display_update_sub, display_end_sub,
                                   pump_for_long_work};

}  // namespace

void install_progress_display() { install_progress_services(&kDisplay); }

void set_progress_clock(uint32_t (*clock)()) { g_clock = clock != nullptr ? clock : process_clock; }

std::string progress_title_suffix() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_state.title_suffix;
}

ProgressBarsView progress_bars() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_state.bars;
}

void restore_progress_status_text() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    text = g_state.percentage;
  }
  set_status_part(1, text);
}

void reset_progress_display() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_state = ProgressState{};
  g_clock = process_clock;
}
