// The view widgets and their window side (see view_widget.h).
#include "app/qt/view_widget.h"

#include <GL/gl.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPainter>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>

#include <cstring>
#include <mutex>
#include <vector>

#include "app/command_table.h"
#include "app/view_area_services.h"
#include "app/view_start_files.h"
#include "app/qt/cursor_images.h"
#include "host/document_opener.h"
#include "host/simulation_run_state.h"
#include "platform/offscreen_gl_context.h"
#include "simulation/tool_placement_cut.h"
#include "view/coordinate_frames.h"
#include "view/machine_display_lists.h"
#include "view/render_scene.h"
#include "view/scene_lists.h"
#include "view/tool_path_display.h"
#include "view/view_images.h"
#include "view/view_input_state.h"
#include "view/view_keys.h"
#include "view/view_mouse.h"
#include "view/view_picking.h"
#include "view/view_state.h"
#include "view/view_transform.h"
#include "view/view_window_services.h"
#include "view/work_display_lists.h"
#include "work_model/work_model.h"

namespace {

// Connects the view code to Qt through one current view widget: an OpenGL widget, or on the
// offscreen platform a plain widget that shows pictures read back from an EGL context. Qt events
// become calls into the view code, which reaches back through two service tables that install_view
// sets and forget_view removes. Both widgets share draw_frame and the input handlers. GL work
// outside painting first needs make_context_current to return 1 and ends with release_context.
// Everything here rests on g_view, which is null while no view exists.
QWidget* g_view = nullptr;
// Indexed by timer id, 0 to 7; each is made at its first use as a child of the view, which deletes
// it.
QTimer* g_timers[8] = {};
QWidget* g_basis_box = nullptr;
QWidget* (*g_basis_box_maker)(QWidget* parent) = nullptr;

// Milliseconds cut to 32 bits, which wrap after about 49.7 days; only differences between ticks
// are meaningful, and unsigned subtraction keeps those right across a wrap.
uint32_t tick_now() { return static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()); }

// One frame of the scene into the current context; a run's work is read
// under the cutting kernel's mutex.
void draw_frame() {
  set_view_projection();
  std::unique_lock<std::mutex> lock(g_cutting_kernel_mutex, std::defer_lock);
  // The mutex is taken only while a run is on, so an idle repaint does not touch it. The lock
  // holds to the end of the function and so covers glFinish, which returns when the drawing is
  // complete.
  if (g_simulation_run_state.run_mode.load() != kRunModeIdle) lock.lock();
  // An nx of 0 means there is no work yet, and the scene is drawn with a null pointer in its
  // place.
  WorkModel* work = g_work_models[0].nx > 0 ? &g_work_models[0] : nullptr;
  render_scene(work, &g_work_display_list_ids);
  glFinish();
}

ViewMouseEvent mouse_event(const QMouseEvent* e) {
  ViewMouseEvent m;
  QPoint p = e->position().toPoint();
  m.x = p.x(), m.y = p.y();
  // buttons() tells what is held after the event, so on a release the released button reads 0; the
  // handlers below use button() to learn which one changed.
  m.left_down = (e->buttons() & Qt::LeftButton) ? 1 : 0;
  m.right_down = (e->buttons() & Qt::RightButton) ? 1 : 0;
  m.ctrl = (e->modifiers() & Qt::ControlModifier) ? 1 : 0;
  m.shift = (e->modifiers() & Qt::ShiftModifier) ? 1 : 0;
  m.tick = tick_now();
  return m;
}

// Qt's key to our key code (the virtual-key values).
int32_t key_code(const QKeyEvent* e) {
  int key = e->key();
  bool keypad = (e->modifiers() & Qt::KeypadModifier) != 0;
  // Keypad digits get codes of their own: 5 on the keypad gives 0x65, 5 in the main row gives '5'
  // (0x35).
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 0x60 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return kViewKeyF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both give the same code, and the shift state travels in the
    // modifiers.
    case Qt::Key_Backtab: return kViewKeyTab;
    case Qt::Key_Control: return kViewKeyCtrl;
    case Qt::Key_Left: return kViewKeyLeft;
    case Qt::Key_Right: return kViewKeyRight;
    case Qt::Key_Delete: return kViewKeyDelete;
    case Qt::Key_Escape: return 27;
    case Qt::Key_BracketLeft: return kViewKeyOpenBracket;
    case Qt::Key_BracketRight: return kViewKeyCloseBracket;
    case Qt::Key_AsciiCircum: return kViewKeyCaret;
    case Qt::Key_At: return kViewKeyAt;
    default: return 0;
  }
}

// The event handling shared by both widgets.
void handle_mouse_press(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) view_left_press(mouse_event(e));
  else if (e->button() == Qt::RightButton) view_right_press(mouse_event(e));
}

void handle_mouse_release(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) view_left_release(mouse_event(e));
  else if (e->button() == Qt::RightButton) view_right_release(mouse_event(e));
}

void handle_key(QKeyEvent* e) {
  int32_t code = key_code(e);
  // Code 0 marks a key the view does not know.
  if (code == 0) return;
  ViewKeyModifiers m;
  m.ctrl = (e->modifiers() & Qt::ControlModifier) ? 1 : 0;
  m.shift = (e->modifiers() & Qt::ShiftModifier) ? 1 : 0;
  handle_view_key(code, m);
}

void timer_for(int32_t id, int32_t period, bool start) {
  // Ids outside the table are ignored, as is every call while no view exists.
  if (id < 0 || id >= 8 || g_view == nullptr) return;
  if (g_timers[id] == nullptr) {
    g_timers[id] = new QTimer(g_view);
    QObject::connect(g_timers[id], &QTimer::timeout, [id] { view_timer(id, tick_now()); });
  }
  // Starting a timer that already runs restarts it with the new period.
  if (start) g_timers[id]->start(period);
  else g_timers[id]->stop();
}

void show_context_menu(int32_t x, int32_t y) {
  if (g_view == nullptr) return;
  auto* menu = new QMenu(g_view);
  // popup() returns while the menu is still open, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const struct {
    int32_t id;
    const char* text;
  } items[] = {{257, "回転"}, {250, "計測"}, {254, "NCブロック"}};
  for (const auto& item : items) {
    int32_t id = item.id;
    QObject::connect(menu->addAction(QString::fromUtf8(item.text)), &QAction::triggered, [id] {
      // Cleared before the command is dispatched, so that the command already sees the menu as
      // closed.
      g_view_input_state.popup_menu_open = 0;
      dispatch_command(id, 0);
    });
  }
  // Covers a menu dismissed without a choice, which triggers no action.
  QObject::connect(menu, &QMenu::aboutToHide, [] { g_view_input_state.popup_menu_open = 0; });
  menu->popup(g_view->mapToGlobal(QPoint(x, y)));
}

// The basis point box: made anew at each showing by the installed maker,
// else a stub box.
void show_basis_box(int32_t show, int32_t x, int32_t y) {
  if (g_view == nullptr) return;
  if (!show) {
    if (g_basis_box) g_basis_box->hide();
    return;
  }
  if (g_basis_box_maker != nullptr) {
    // Drops the box of the previous showing, which may also be the stub if the maker was installed
    // after it was made.
    delete g_basis_box;
    g_basis_box = g_basis_box_maker(g_view);
    g_basis_box->setObjectName("BasisPointBox");
  } else if (g_basis_box == nullptr) {
    // The stub is made once and reused; as a child of the view it goes with it.
    auto* stub = new QLabel(QString::fromUtf8("基準点"), g_view);
    stub->setObjectName("BasisPointBox");
    stub->setFrameStyle(QFrame::Panel | QFrame::Raised);
    stub->setAutoFillBackground(true);
    stub->adjustSize();
    g_basis_box = stub;
  }
  // The position is relative to the view, the box's parent. raise() puts the box above its
  // siblings.
  g_basis_box->move(x, y);
  g_basis_box->show();
  g_basis_box->raise();
}

int32_t make_context_current();
void release_context();

// The view's picture as read back for images and movies (rows bottom first,
// B, G, R), turned upright into an image for the clipboard.
int32_t copy_to_clipboard() {
  // Copies only while the view's window is the active one; otherwise it returns 0 and leaves the
  // clipboard alone.
  if (g_view == nullptr || !g_view->window()->isActiveWindow()) return 0;
  show_floating_panels(0);
  std::vector<uint8_t> pixels;
  int read = 0;
  if (make_context_current() == 1) {
    read = read_frame_buffer(GL_BGR, &pixels);
    release_context();
  }
  // Shown again before the result is tested, so a failed read does not leave the panels hidden.
  show_floating_panels(1);
  if (read != 1) return 0;
  const ViewCaptureBuffer& b = g_view_capture_buffer;
  // This image only refers to `pixels`; mirrored() turns the rows and makes the copy that the
  // clipboard keeps. GL_BGR in the read and Format_BGR888 here have to match.
  const QImage picture(pixels.data(), b.width, b.height, b.stride, QImage::Format_BGR888);
  QGuiApplication::clipboard()->setImage(picture.mirrored());
  return 1;
}

int32_t save_tmp_png() {
  if (g_view == nullptr || !g_view->window()->isActiveWindow()) return 0;
  QImage picture = grab_view_picture(g_view);
  // A relative name, so the file lands in the working directory and replaces an earlier one.
  if (picture.isNull() || !picture.save("tmp.png")) return 0;
  open_document_in_shell("tmp.png");
  return 1;
}

// The view's picture for the shell's image command: 8-bit RGB, rows bottom
// first, padded to 4 bytes.
int32_t capture_view(std::vector<uint8_t>* pixels, int32_t* stride, int32_t* width, int32_t* height) {
  // On failure the output arguments are left untouched.
  if (g_view == nullptr) return 0;
  QImage picture = grab_view_picture(g_view);
  if (picture.isNull()) return 0;
  picture = picture.convertToFormat(QImage::Format_RGB888);
  const int32_t w = picture.width(), h = picture.height();
  // Rounds the row up to a multiple of 4: a width of 5 needs 15 bytes and gets 16. The buffer
  // starts as zeros, so the padding bytes are 0.
  const int32_t row = (w * 3 + 3) / 4 * 4;
  pixels->assign(static_cast<size_t>(row) * h, 0);
  // Qt's top row, y = 0, goes to row h - 1, which gives the bottom-first order.
  for (int32_t y = 0; y < h; y++)
    std::memcpy(pixels->data() + static_cast<size_t>(row) * (h - 1 - y), picture.constScanLine(y), w * 3);
  *stride = row;
  *width = w;
  *height = h;
  return 1;
}

void delete_lists(uint32_t first, int32_t count);

const ViewAreaServices kAreaServices = {delete_lists, nullptr, capture_view};

// The entries are matched to the structure's fields by position, so their order must follow its
// declaration. The first entry schedules a paint for later, while the second paints before it
// returns.
const ViewWindowServices kServices = {
    [] { if (g_view) g_view->update(); },
    [] { if (g_view) g_view->repaint(); },
    [](int32_t cursor) { if (g_view) g_view->setCursor(cursor_for(cursor)); },
    [](int32_t id, int32_t period) { timer_for(id, period, true); },
    [](int32_t id) { timer_for(id, 0, false); },
    [](int32_t capture) {
      if (g_view == nullptr) return;
      if (capture) g_view->grabMouse();
      else g_view->releaseMouse();
    },
    show_context_menu,
    show_basis_box,
    [](int32_t id, int64_t parameter) {
      // The zero delay lets the current event handler return before the command runs.
      QTimer::singleShot(0, [id, parameter] { dispatch_command(id, parameter); });
    },
    [] { if (g_view) g_view->setFocus(); },
    nullptr,
    nullptr,
    copy_to_clipboard,
    save_tmp_png,
    make_context_current,
    release_context,
};

void install_view(QWidget* view) {
  g_view = view;
  view->setObjectName("Picture");
  view->setFocusPolicy(Qt::StrongFocus);
  view->setMouseTracking(true);
  view->setCursor(cursor_for(kViewCursorRotate));
  // The old pointers belong to a former view, whose children Qt deletes with it, so they are
  // cleared and not deleted here.
  for (QTimer*& t : g_timers) t = nullptr;
  g_basis_box = nullptr;
  install_view_window_services(&kServices);
  install_view_area_services(&kAreaServices);
  install_frame_list_builders();
  install_machine_list_builders();
  install_picked_point_list_builder();
  install_tool_path_list_builders();
}

void forget_view(QWidget* view) {
  // If a new view was installed before the old one is destroyed, the old one's destructor must not
  // take away the new one's services.
  if (g_view != view) return;
  install_view_window_services(nullptr);
  install_view_area_services(nullptr);
  // The timer and box pointers keep their old values; the tests of g_view keep them from being
  // used until install_view clears them.
  g_view = nullptr;
}

class GlViewWidget : public QOpenGLWidget {
 public:
  explicit GlViewWidget(QWidget* parent) : QOpenGLWidget(parent) { install_view(this); }
  ~GlViewWidget() override { forget_view(this); }

 protected:
  void initializeGL() override {
    // Display lists belong to a context, so they are reserved here, where Qt has just made the
    // widget's context current.
    reserve_scene_display_lists();
    attach_work_to_view_context();
  }
  void resizeGL(int w, int h) override { view_resize(w, h); }
  void paintGL() override {
    draw_frame();
    update_animation_timer();
  }
  void mousePressEvent(QMouseEvent* e) override { handle_mouse_press(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { handle_mouse_release(e); }
  void mouseMoveEvent(QMouseEvent* e) override { view_mouse_move(mouse_event(e)); }
  // angleDelta() counts eighths of a degree, so one notch of a common wheel is 120.
  void wheelEvent(QWheelEvent* e) override { view_wheel(e->angleDelta().y(), tick_now()); }
  void keyPressEvent(QKeyEvent* e) override { handle_key(e); }
  bool focusNextPrevChild(bool) override { return false; }  // Tab is a view key
};

// The EGL context of the offscreen view: made at the first frame and kept
// for the life of the process, as the view keeps its rendering context (a
// larger view makes it anew).
OffscreenGlContext* g_egl_context = nullptr;
int g_egl_width = 0, g_egl_height = 0;

bool egl_context_for(int w, int h) {
  // A smaller view reuses the larger context, so shrinking the window costs nothing; either side
  // growing past the limits makes a new one.
  if (g_egl_context != nullptr && w <= g_egl_width && h <= g_egl_height)
    return make_offscreen_gl_context_current(g_egl_context) == 1;
  destroy_offscreen_gl_context(g_egl_context);
  // At least 1920 by 1200, so ordinary resizing needs no new context: 800 by 600 gives 1920 by
  // 1200, and 2500 by 1000 gives 2500 by 1200.
  g_egl_width = w > 1920 ? w : 1920;
  g_egl_height = h > 1200 ? h : 1200;
  const char* reason = "";
  g_egl_context = create_offscreen_gl_context(g_egl_width, g_egl_height, &reason);
  if (g_egl_context == nullptr) return false;
  // The lists of the former context went with it, so they are reserved again and the work is
  // attached to the new context.
  reserve_scene_display_lists();
  attach_work_to_view_context();
  return true;
}

// Deletes GL lists in the view's own context: the widget's, or the EGL
// context of the offscreen view once it exists.
void delete_lists(uint32_t first, int32_t count) {
  if (g_view == nullptr || count <= 0) return;
  if (auto* gl = dynamic_cast<QOpenGLWidget*>(g_view)) {
    // Before the widget is initialised it has no context, and so no lists to delete.
    if (gl->context() == nullptr) return;
    gl->makeCurrent();
    glDeleteLists(first, count);
    gl->doneCurrent();
    return;
  }
  if (g_egl_context != nullptr && make_offscreen_gl_context_current(g_egl_context) == 1) glDeleteLists(first, count);
}

// The picture of the EGL context shown by a plain widget.
class EglViewWidget : public QWidget {
 public:
  explicit EglViewWidget(QWidget* parent) : QWidget(parent) {
    install_view(this);
    // paintEvent covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  ~EglViewWidget() override { forget_view(this); }

  // Draws one frame at the widget's size into `picture_`.
  void render() {
    // A widget without area still renders one pixel, so the sizes passed on are never 0.
    int w = width() > 0 ? width() : 1, h = height() > 0 ? height() : 1;
    // On failure `picture_` keeps the last good frame.
    if (!egl_context_for(w, h)) return;
    // Set again for every frame, because the context can be larger than the widget or newly made.
    view_resize(w, h);
    draw_frame();
    std::vector<uint8_t> pixels;
    if (read_frame_buffer(GL_RGB, &pixels) != 1) return;
    const int32_t stride = g_view_capture_buffer.stride;
    // Refers to the local `pixels` without copying; the mirrored copy is what outlives this
    // function.
    QImage image(pixels.data(), w, h, stride, QImage::Format_RGB888);
    picture_ = image.mirrored();  // rows come bottom first
    update_animation_timer();
  }

  // Null until the first frame succeeds; paintEvent shows black until then.
  QImage picture_;

 protected:
  void paintEvent(QPaintEvent*) override {
    render();
    QPainter painter(this);
    if (picture_.isNull()) painter.fillRect(rect(), Qt::black);
    else painter.drawImage(0, 0, picture_);
  }
  void resizeEvent(QResizeEvent*) override { view_resize(width(), height()); }
  void mousePressEvent(QMouseEvent* e) override { handle_mouse_press(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { handle_mouse_release(e); }
  void mouseMoveEvent(QMouseEvent* e) override { view_mouse_move(mouse_event(e)); }
  void wheelEvent(QWheelEvent* e) override { view_wheel(e->angleDelta().y(), tick_now()); }
  void keyPressEvent(QKeyEvent* e) override { handle_key(e); }
  // Returning false stops Qt from moving the focus, so Tab and Shift+Tab arrive in keyPressEvent.
  bool focusNextPrevChild(bool) override { return false; }
};

// Returns 1 only when the view's context is current. It does not create one: before the first
// frame the offscreen view has none and the result is 0, so callers must test it before using GL.
int32_t make_context_current() {
  if (auto* gl = dynamic_cast<GlViewWidget*>(g_view)) {
    if (gl->context() == nullptr) return 0;
    gl->makeCurrent();
    return 1;
  }
  if (dynamic_cast<EglViewWidget*>(g_view) != nullptr)
    return g_egl_context != nullptr && make_offscreen_gl_context_current(g_egl_context) == 1 ? 1 : 0;
  return 0;
}

// The EGL context stays current: the offscreen view draws only on this
// thread.
void release_context() {
  if (auto* gl = dynamic_cast<GlViewWidget*>(g_view)) gl->doneCurrent();
}

}  // namespace

// Has to run before the view widget is created, since a widget takes the default format when it is
// made.
void set_view_surface_format() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  // Display lists, which the view draws with, are absent from a core profile.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setVersion(2, 1);
  format.setDepthBufferSize(24);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  QSurfaceFormat::setDefaultFormat(format);
}

QWidget* create_view_widget(QWidget* parent) {
  if (QGuiApplication::platformName() == "offscreen") return new EglViewWidget(parent);
  return new GlViewWidget(parent);
}

// Gives a null image for a widget that is neither kind of view. The offscreen view renders a fresh
// frame first; if that fails, its previous picture is returned.
QImage grab_view_picture(QWidget* view) {
  if (auto* gl = dynamic_cast<GlViewWidget*>(view)) return gl->grabFramebuffer();
  if (auto* egl = dynamic_cast<EglViewWidget*>(view)) {
    egl->render();
    return egl->picture_;
  }
  return QImage();
}

// Takes effect at the next showing. After nullptr, a box that already exists is still used, and
// the stub is made only when there is none.
void install_basis_box_maker(QWidget* (*maker)(QWidget* parent)) { g_basis_box_maker = maker; }
