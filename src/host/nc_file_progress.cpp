// The main progress over the NC program, skipped for a reader plug-in that
// gives no block total. Stateless.
#include "host/nc_file_progress.h"

#include "host/progress.h"
#include "host/reader_plugin.h"

int nc_file_progress_shown() {
  if (active_reader_plugin_index() == kBuiltInNcReading) return 1;
  return reader_plugin_has_total_block() ? 1 : 0;
}

int update_progress_if_no_plugin() {
  if (!nc_file_progress_shown()) return 0;
  update_progress_display(0);
  return 1;
}

int end_progress_if_no_plugin() {
  if (!nc_file_progress_shown()) return 0;
  end_progress();
  return 1;
}
