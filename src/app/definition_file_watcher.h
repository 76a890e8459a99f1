// The definition-file watcher: on activation, move or paint of the main
// window, the definition files in use whose last-write time changed are
// announced and read again, vanished ones announced once; a change seen
// during a run is read after it. This file owns the deferred mark; the armed
// state is the main window layout's. User-interface thread.
#pragma once

#include <cstdint>

// The window events that start the watcher.
inline constexpr int32_t kWatchOnActivation = 0;  // activated or moved
inline constexpr int32_t kWatchOnPaint = 1;

// The watcher's messages (caption "ZELMORVEGA"), Japanese and English.
inline constexpr const char* kToolTableChangedText[2] = {"工具設定ファイルが更新されているので読み込みます。",
                                                         "Because the TTL-file has been update, it reads."};
inline constexpr const char* kArborFileChangedText[2] = {"アーバー定義ファイルが更新されているので読み込みます。",
                                                         "Because the ATL-file has been update, it reads."};
inline constexpr const char* kControllerChangedText[2] = {"コントローラー定義ファイルが更新されているので読み込みます。",
                                                          "Because the CTL-file has been update, it reads."};
inline constexpr const char* kMachineChangedText[2] = {"機械定義ファイルが更新されているので読み込みます。",
                                                       "Because the MTL-file has been update, it reads."};
inline constexpr const char* kToolTableMissingText[2] = {"工具設定ファイルが見つかりません。",
                                                         "The TTL-file is not found."};
inline constexpr const char* kControllerMissingText[2] = {"コントローラー定義ファイルが見つかりません。",
                                                          "The CTL-file is not found."};
inline constexpr const char* kMachineMissingText[2] = {"機械定義ファイルが見つかりません。",
                                                       "The MTL-file is not found."};

// Runs the watcher for the window event `event` when it is armed (state 1)
// and, for an activation or move, no file command waits with a preset name.
// Never fails.
void watch_definition_files_on(int32_t event);

// The watcher itself. Does nothing unless it is armed and the current
// directory is the start folder (full paths compared). During a run it only
// marks the check as deferred. Otherwise, while it runs the armed state is
// 2; the files are checked in the order tool table, arbor file, controller,
// machine definition: one read and watched whose last-write time differs
// from the recorded one (or that cannot be queried any more) is announced
// and read again with the refreshes of its command; one whose last read did
// not find it (the tool table, controller, machine definition) is announced
// once and then not watched until it is read again.
// Returns the number of messages shown.
int reload_changed_definition_files();

// At the end of a run: the check deferred during it, if any. Never fails.
void reload_definition_files_after_run();

// Clears the deferred mark. Never fails.
void reset_definition_file_watcher();
