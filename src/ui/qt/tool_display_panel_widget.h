// The Qt face of the tool display panel: a widget whose painting goes to a
// QImage back buffer (shown in paintEvent) from the panel's drawing
// primitives, whose clicks, wheel and buttons go to the magazine logic, and
// whose turning steps and auto-repeat run from QTimers, so the window never
// waits. One instance, on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>

#include <QImage>
#include <QTimer>
#include <QWidget>

class QPushButton;

class ToolDisplayPanelWidget : public QWidget {
 public:
  explicit ToolDisplayPanelWidget(QWidget* parent = nullptr);

  // Paints part `part` (1 tool area, 2 slots, 3 both) into the back buffer
  // when the paint permission allows, and shows it.
  void repaint_parts(int32_t part);

  // Paints everything regardless of a run (the offscreen renders).
  void render_all();

  const QImage& back_buffer() const { return back_; }

  // Called after the ready pot became current (the view follows the tool).
  std::function<void()> tool_selected;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Shown again, the panel paints everything the run allows.
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void paint_now(int32_t part);
  void act(int action);
  void turning_tick();
  void repeat_tick_event();
  void refresh_caption();

  QImage back_;
  QTimer turning_timer_;
  QTimer repeat_timer_;
  QPushButton* first_button_;
  QPushButton* editor_button_;
  QPushButton* change_button_;
};
