// Progress and message-pump services: keeps the counters and forwards each
// call to the installed display record. This file owns `g_progress_counters`,
// `g_long_work_pump_enabled` and the installed record pointer.
#include "host/progress.h"

ProgressCounters g_progress_counters;
// Not tested by pump_messages itself: code that wants pumping to be optional has to check this
// flag before calling.
int32_t g_long_work_pump_enabled = 0;

namespace {

// The installed display, or null for the defaults. Read by the worker thread
// as well, so it is an atomic pointer.
std::atomic<const ProgressServices*> g_installed_progress_services{nullptr};

// Acquire matches the release store in install_progress_services, so the record's members are
// visible to the thread that reads the pointer.
const ProgressServices* installed() {
  return g_installed_progress_services.load(std::memory_order_acquire);
}

}  // namespace

void install_progress_services(const ProgressServices* services) {
  g_installed_progress_services.store(services, std::memory_order_release);
}

void begin_progress(int32_t kind, int64_t total, const char* file_name, double factor,
                    const char* caption_ja, const char* caption_en) {
  g_progress_counters.kind = kind;
  // A total of 0 or -5 is stored as 1, which keeps it usable as a divisor; the display still
  // receives the unclamped argument.
  g_progress_counters.total = total < 1 ? 1 : total;
  g_progress_counters.factor = factor;
  g_progress_counters.counter = 0;
  const ProgressServices* services = installed();
  // Told last, so a display that reads g_progress_counters in this call finds the new task's
  // values.
  if (services && services->begin_progress)
    services->begin_progress(kind, total, file_name, factor, caption_ja, caption_en);
}

void add_progress(int64_t n) {
  // The atomic add loses no step when threads add at once. Relaxed order is enough because the
  // counter publishes no other data. Nothing caps the sum at the total.
  g_progress_counters.counter.fetch_add(n, std::memory_order_relaxed);
  const ProgressServices* services = installed();
  if (services && services->add_progress) services->add_progress(n);
}

void step_progress() { add_progress(1); }

void update_progress_display(int32_t force) {
  const ProgressServices* services = installed();
  if (services && services->update_progress_display) services->update_progress_display(force);
}

void end_progress() {
  const ProgressServices* services = installed();
  if (services && services->end_progress) services->end_progress();
}

void begin_sub_progress(const char* path) {
  // Both values are cleared before the display is told; otherwise a sub total left by an earlier
  // in-memory program would still be there and hide that this one is measured from its file.
  g_progress_counters.sub_counter = 0;
  g_progress_counters.sub_total = 0;
  const ProgressServices* services = installed();
  if (services && services->begin_sub_progress) services->begin_sub_progress(path);
}

void begin_memory_sub_progress(int64_t total) {
  g_progress_counters.sub_counter = 0;
  // At least 1 even for an empty program, because 0 is the mark for a program measured from its
  // file.
  g_progress_counters.sub_total = total < 1 ? 1 : total;
  const ProgressServices* services = installed();
  // Shares the display member with begin_sub_progress. Since that function may pass a null path
  // too, the non-zero sub total is what identifies a program held in memory.
  if (services && services->begin_sub_progress) services->begin_sub_progress(nullptr);
}

void add_sub_progress(int64_t n) {
  g_progress_counters.sub_counter.fetch_add(n, std::memory_order_relaxed);
  const ProgressServices* services = installed();
  if (services && services->add_sub_progress) services->add_sub_progress(n);
}

void update_sub_progress_display() {
  const ProgressServices* services = installed();
  if (services && services->update_sub_progress_display) services->update_sub_progress_display();
}

void end_sub_progress() {
  const ProgressServices* services = installed();
  if (services && services->end_sub_progress) services->end_sub_progress();
}

void pump_messages() {
  const ProgressServices* services = installed();
  if (services && services->pump_messages) services->pump_messages();
}
