// The fixture of the work command tests: the shell-logic records, a
// recorder of message boxes, and the dispatcher calls of the work file
// commands with preset names, as a macro or the start-up job sends them.
#pragma once

#include <string>
#include <vector>

#include "app/command_table.h"
#include "host/messages.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "shell_test_support.h"
#include "work_model/work_model.h"

struct ShownMessage {
  std::string text, caption;
};

inline std::vector<ShownMessage>* g_shown_messages = nullptr;

class WorkCommandTest : public ShellLogicTest {
 protected:
  void SetUp() override {
    ShellLogicTest::SetUp();
    g_shown_messages = &messages_;
    static const MessageServices kRecorder = {nullptr, [](const char* text, const char* caption) {
                                                if (g_shown_messages != nullptr)
                                                  g_shown_messages->push_back({text, caption});
                                              }};
    install_message_services(&kRecorder);
  }
  void TearDown() override {
    g_shown_messages = nullptr;
    ShellLogicTest::TearDown();
  }

  // The initial work of a box from `minimum` to `maximum` (the -D form).
  static int define_box(const double* minimum, const double* maximum) {
    g_startup_request.work_definition_kind = kWorkDefinitionBlock;
    for (int k = 0; k < 3; k++) {
      g_initial_work_definition.box_min[k] = minimum[k];
      g_initial_work_definition.box_max[k] = maximum[k];
    }
    g_file_names.work_file.clear();
    g_preset_file_request = 1;
    return dispatch_command(32784, 0);
  }
  static int save(const std::string& name, int64_t mode) {
    g_file_names.save_file = name;
    return dispatch_command(32786, mode);
  }
  static int load(const std::string& name) {
    g_file_names.work_file = name;
    g_preset_file_request = 1;
    return dispatch_command(32784, 0);
  }
  static const WorkModel& work() { return g_work_models[0]; }

  std::vector<ShownMessage> messages_;
};
