// The floating panels of the main window on Qt: makes the command menu bar
// and the tool display panel as tool windows of the main window, gives them
// to it, connects the tool panel's choice of a tool to the view and the
// machine, its repaint to the run's requests, and the close boxes to the
// panel commands 213 and 32816. This file owns the two panels.
#pragma once

class MainWindow;
class CommandMenuBarWidget;
class ToolDisplayPanelWidget;

// Makes both panels for `window` (which shows them as "VIEW_P" and "VIEW_T"
// say) and installs the tool panel's repaint. Call once, on the
// user-interface thread, after install_main_window. Never fails.
void attach_floating_panels(MainWindow* window);

// Removes the repaint and the panels before the window goes. Never fails.
void detach_floating_panels();

// The panels while attached, else nullptr.
CommandMenuBarWidget* attached_command_bar();
ToolDisplayPanelWidget* attached_tool_panel();
