// The display settings, the float colour records and their reset. This file
// owns every global it defines; the defaults are the member initialisers.
#include "host/display_settings.h"

#include <new>

ColourTable g_colour_table;
GlColourTable g_gl_colour_table;
DisplaySwitches g_display_switches;
ViewSettingValues g_view_setting_values;
VideoSettings g_video_settings;

GlColour colorref_to_rgba(uint32_t colour, float alpha) {
  GlColour record;
  record.red = static_cast<float>(colour & 0xFF) / 255.0f;
  record.green = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  record.blue = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
  record.alpha = alpha;
  return record;
}

int reset_display_settings_to_defaults() {
  g_colour_table = ColourTable{};
  g_gl_colour_table = GlColourTable{};
  g_display_switches = DisplaySwitches{};
  g_view_setting_values = ViewSettingValues{};
  try {
    g_video_settings = VideoSettings{};
  } catch (const std::bad_alloc&) {
    g_video_settings.folder.clear();
    return -1;
  }
  return 1;
}
