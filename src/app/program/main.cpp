// The program zelmor: the start-up steps, the main window and its message
// loop on Qt, the shutdown and the exit code. Without a display (the command
// line's batch forms) no QApplication is made; without a display server a
// run that wants a window uses Qt's offscreen platform.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/exit_codes.h"
#include "app/external_editor.h"
#include "app/menu_model.h"
#include "app/menu_states.h"
#include "app/plugin_startup.h"
#include "app/program_startup.h"
#include "app/qt/main_window.h"
#include "app/qt/message_boxes.h"
#include "app/qt/view_widget.h"
#include "app/view_start_files.h"
#include "app/run_control.h"
#include "app/settings_write_back.h"
#include "app/shell_view.h"
#include "app/sound_effect_files.h"
#include "app/startup_job.h"
#include "app/window_texts.h"
#include "host/editor_link.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "host/ui_language.h"
#include "app/app_settings.h"
#include "ui/qt/floating_panels_attach.h"
#include "ui/qt/setting_dialog_runner.h"
#include "ui/qt/file_dialog_back_end.h"
#include "ui/info_panel.h"
#include "ui/qt/info_panel_widget.h"
#include "ui/qt/work_dialog_install.h"

namespace {

bool display_server_present() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The batch forms: the actions of the command line run without a window,
// on this thread; a cut is watched by the loop of the waiting job.
int run_without_display() {
  if (g_startup_request.any_action) {
    install_batch_termination_signals();
    run_startup_actions();
  }
  free_after_message_loop();
  return program_exit_code(kExitSuccess);
}

void place_window(MainWindow* window) {
  const WindowStartupSettings& w = g_window_startup_settings;
  bool placed = g_window_startup_settings.display != 0 || g_startup_request.window_rectangle_given != 0;
  // A position or size below 0 (no settings file yet) leaves the placement to the system.
  if (placed && w.x >= 0 && w.y >= 0 && w.width > 0 && w.height > 0) {
    window->move(w.x, w.y);
    window->resize(w.width, w.height);
  } else {
    window->resize(1024, 720);
  }
}

MainWindowPlacement placement_of(const MainWindow& window) {
  MainWindowPlacement p;
  p.minimised = window.isMinimized() ? 1 : 0;
  p.show = window.isMaximized() ? 3 : 1;
  QRect r = window.normalGeometry();
  p.left = r.left();
  p.top = r.top();
  p.right = r.right() + 1;
  p.bottom = r.bottom() + 1;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int code = run_startup_before_window(arguments);
  if (code != kExitSuccess) {
    free_after_message_loop();
    return code;
  }
  if (startup_wants_no_display()) return run_without_display();
  if (!display_server_present()) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  set_view_surface_format();
  QApplication application(qt_argc, qt_argv);
  // The creation step: message texts, check marks, layout.
  load_english_menu(&g_main_menu);
  init_plugins_and_add_menu_items(&g_main_menu, g_ui_language.load());
  refresh_menu_checks();
  g_main_window_layout.pump_during_model_operations = 1;
  show_command_line_files();
  int loop_code = 0;
  {
    MainWindow window;
    install_main_window(&window);
    install_message_boxes(&window);
    attach_info_panel(&window);
    // The first paint's tool-change sound plays to its end.
    set_tool_change_sound_player([](const char* name) { play_wave_sound(name, 1); });
    attach_floating_panels(&window);
    install_setting_dialogs();
    install_qt_file_dialogs();
    install_work_dialogs();
    install_termination_signals();
    place_window(&window);
    // The editor follows the run through the line notices the worker posts.
    QTimer editor_notices;
    QObject::connect(&editor_notices, &QTimer::timeout, [] { serve_editor_line_notices(); });
    editor_notices.start(100);
    if (g_startup_request.minimised) window.showMinimized();
    else window.show();
    loop_code = application.exec();
    editor_notices.stop();
    if (g_editor_link.close_end && g_editor_link.linked.load()) close_external_editor(g_editor_link.editor_kind);
    call_plugin_free_functions();
    uninstall_work_dialogs();
    release_message_boxes();
    MainWindowPlacement placement = placement_of(window);
    write_ini_settings_at_exit(&placement);
    detach_info_panel();
    detach_floating_panels();
    install_main_window(nullptr);
  }
  free_after_message_loop();
  return program_exit_code(loop_code);
}
