// The floating panels' making and wiring (see floating_panels_attach.h).
#include "ui/qt/floating_panels_attach.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "app/app_settings.h"
#include "app/command_table.h"
#include "app/floating_panels.h"
#include "app/qt/main_window.h"
#include "ui/qt/command_menu_bar_widget.h"
#include "ui/qt/tool_display_panel_widget.h"
#include "ui/selected_tool_follow.h"
#include "ui/tool_panel_paint.h"

namespace {

// Makes the two floating panels, hands them to the main window and takes them back on detach. The
// QPointers turn null by themselves when Qt destroys a widget, for instance together with its
// parent window, so later code can test them. Close events become panel commands through an event
// filter, and repaint requests travel through the event queue to the user-interface thread.
QPointer<MainWindow> g_window;
QPointer<CommandMenuBarWidget> g_command_bar;
QPointer<ToolDisplayPanelWidget> g_tool_panel;

// A panel's close box hides it through its command, which clears its
// setting and the menu check.
class CloseAsCommand : public QObject {
 public:
  // The setting is kept by pointer and read at each close, so it must outlive the filter. The
  // filter itself is deleted with its parent, the panel it watches.
  CloseAsCommand(QObject* parent, int32_t command, const int32_t* setting)
      : QObject(parent), command_(command), setting_(setting) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Close) return false;
    event->ignore();
    if (*setting_ != 0) dispatch_command(command_, 0);
    // Returning true consumes the event, so the widget does not hide itself; that is left to the
    // command.
    return true;
  }

 private:
  int32_t command_;
  const int32_t* setting_;
};

// Queued from any thread to the user-interface thread, which alone reads
// the panel's pointer: the shown panel paints what the run allows.
void repaint_tool_panel_queued() {
  // With the application object as context the lambda runs in that object's thread. The panel is
  // tested there and not when queuing, because it may be deleted in between.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        if (g_tool_panel != nullptr && g_tool_panel->isVisible()) g_tool_panel->repaint_parts(kPaintBoth);
      },
      Qt::QueuedConnection);
}

}  // namespace

void attach_floating_panels(MainWindow* window) {
  g_window = window;
  g_command_bar = new CommandMenuBarWidget(window);
  g_command_bar->installEventFilter(
      new CloseAsCommand(g_command_bar, 213, &g_window_startup_settings.command_bar));
  g_tool_panel = new ToolDisplayPanelWidget(window);
  // A widget with a parent would otherwise be embedded in it; this flag makes it a window of its
  // own.
  g_tool_panel->setWindowFlags(Qt::Tool);
  g_tool_panel->setAttribute(Qt::WA_ShowWithoutActivating);
  g_tool_panel->installEventFilter(
      new CloseAsCommand(g_tool_panel, 32816, &g_window_startup_settings.tool_panel));
  g_tool_panel->tool_selected = follow_selected_tool;
  // Fills the back buffer whatever the run allows, so there is a picture to show even when the
  // show event's repaint is refused.
  g_tool_panel->render_all();
  window->set_floating_panel(kFloatingCommandBar, g_command_bar);
  window->set_floating_panel(kFloatingToolPanel, g_tool_panel);
  install_tool_panel_repaint_hook(repaint_tool_panel_queued);
  if (window->isVisible()) window->show_floating_panels_now(1);
}

void detach_floating_panels() {
  // The hook goes first, so that no new repaint is requested for panels about to be deleted; one
  // already queued finds a null pointer.
  install_tool_panel_repaint_hook(nullptr);
  if (g_window != nullptr) {
    g_window->set_floating_panel(kFloatingCommandBar, nullptr);
    g_window->set_floating_panel(kFloatingToolPanel, nullptr);
  }
  g_window = nullptr;
  // Deleting also nulls the QPointer, so the accessors below return nullptr afterwards; if the
  // widget is already gone, this deletes null, which does nothing.
  delete g_command_bar.data();
  delete g_tool_panel.data();
}

CommandMenuBarWidget* attached_command_bar() { return g_command_bar.data(); }
ToolDisplayPanelWidget* attached_tool_panel() { return g_tool_panel.data(); }
