// The information panel's widgets on the offscreen platform: they fill the
// main window's column and NC band, paint raised and sunken cells where the
// layout puts them, and a draw call of another thread reaches them as a
// queued repaint.
#include <gtest/gtest.h>

#include <QImage>
#include <thread>

#include "app/qt/main_window.h"
#include "app/qt/qt_test_application.h"
#include "host/measure_display.h"
#include "host/nc_cell_display.h"
#include "host/ui_language.h"
#include "host/panel_services.h"
#include "host/settings_values.h"
#include "ui/info_panel.h"
#include "ui/info_panel_cells.h"
#include "ui/qt/info_panel_widget.h"

namespace {

class InfoPanelWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    reset_info_panel_snapshot();
    g_nc_cell_display.state = kNcCellIdle;
  }
  void TearDown() override {
    detach_info_panel();
    g_nc_cell_display.state = kNcCellIdle;
    reset_settings_values_to_defaults();
    set_tool_change_sound_player(nullptr);
  }
};

int lightness_at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).lightness(); }

const char* g_played = nullptr;
void record_sound(const char* name) { g_played = name; }

TEST_F(InfoPanelWidgetTest, PanelFillsTheWindowAndPaintsItsCells) {
  g_define_settings.sound = 1;
  set_tool_change_sound_player(record_sound);
  reset_first_paint_sound();
  MainWindow window;
  install_main_window(&window);
  attach_info_panel(&window);
  window.resize(800, 600);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.panel_column()->width(), 140);
  EXPECT_EQ(window.nc_band()->height(), 15);
  EXPECT_STREQ(g_played, "toolchg.wav") << "the first paint plays the tool-change sound";
  QImage panel = window.panel_column()->grab().toImage();
  ASSERT_GE(panel.height(), 200);
  const PanelRect sunken = g_info_panel_cells.axis_value[0];
  const PanelRect raised = g_info_panel_cells.axis_plus[0];
  // A sunken cell is dark on its top-left edge, light on its bottom-right;
  // a raised one the other way round.
  EXPECT_LT(lightness_at(panel, sunken.left, sunken.top), lightness_at(panel, sunken.right - 1, sunken.bottom - 1));
  EXPECT_GT(lightness_at(panel, raised.left, raised.top), lightness_at(panel, raised.right - 1, raised.bottom - 1));

  // A line published and drawn by another thread shows after the queued
  // repaint.
  QImage before = window.nc_band()->grab().toImage();
  std::thread worker([] {
    publish_nc_cell_line(7, "G00 X0 Y0 Z100 (a line long enough to be seen)", 46);
    begin_panel_drawing(nullptr);
    draw_nc_status_cell();
    end_panel_drawing(nullptr);
  });
  worker.join();
  QApplication::processEvents();
  QImage after = window.nc_band()->grab().toImage();
  EXPECT_NE(before, after);
  detach_info_panel();
  install_main_window(nullptr);
}

void two_points(MeasureDisplay* out) {
  out->point_count = 2;
  const double point[3] = {12.5, -3.25, 40.0};
  const double results[8] = {2.5, 0.0, -1.0, 2.6925824, 100000.0, 100000.0, 100000.0, 100000.0};
  for (int i = 0; i < 3; ++i) out->last_point[i] = point[i];
  for (int i = 0; i < 8; ++i) out->results[i] = results[i];
}

TEST_F(InfoPanelWidgetTest, WholePanelPaintsIntoAnImage) {
  install_info_panel(nullptr);
  install_measure_display_reader(two_points);
  g_ui_language.store(kUiLanguageEnglish);
  publish_nc_cell_line(12, "G01 X12.5 Y-3.25 F800", 21);
  QImage image(640, 500, QImage::Format_RGB32);
  paint_info_panel_window(&image);
  install_measure_display_reader(nullptr);
  g_ui_language.store(kUiLanguageJapanese);
  // The frame's raised edge is lighter than the face inside it.
  EXPECT_GT(lightness_at(image, 0, 200), lightness_at(image, 2, 200));
  // Kept for a look at the panel as a whole.
  EXPECT_TRUE(image.save(ZELMOR_UI_ARTEFACTS "/info_panel.png"));
}

}  // namespace
