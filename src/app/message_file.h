// The message file "zelmorvega.mes", which switches the interface to
// English: the menu texts in menu order, the 22 command menu bar labels and
// the fixed English labels of the tool display panel. This file owns
// `g_command_bar_labels` and `g_tool_panel_labels`; the message file reader
// changes them, the command menu bar and the tool display panel read them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kMessageFileName = "zelmorvega.mes";
inline constexpr int kCommandBarButtonCount = 21;
inline constexpr int kToolPanelLabelCount = 17;
// Lines are read in pieces of at most this many bytes; the rest of a longer
// line is ignored.
inline constexpr size_t kMessageLineLength = 79;

// One text of the menu model, in menu order: every top-level popup, every
// nested popup and every item; separators have command id 0 and no popup.
struct MenuTextSlot {
  int32_t command_id = 0;
  int32_t is_popup = 0;  // a top-level or nested popup title
  std::string text;
};

// The caption and the 21 buttons of the command menu bar (UTF-8), in the
// order of the message file's label lines.
struct CommandBarLabels {
  std::string caption = "メニュー";
  std::string buttons[kCommandBarButtonCount] = {
      "初期(&R)", "最大(&F)", "ｽﾞｰﾑ(&Z)", "拡大(&W)", "縮小(&S)", "第１(&1)", "第２(&2)",
      "第３(&3)", "第４(&4)", "-15 (&5)", "+15 (&6)", "後ろ(&7)", " XZ (&8)", " YZ (&9)",
      " XY (&0)", "上側(&U)", "下側(&D)", "描画(&P)", "遠近(&@)", "戻す(&C)", "保存(&B)"};
  // The command id of each button.
  static constexpr int32_t kButtonIds[kCommandBarButtonCount] = {165, 184, 223, 218, 222, 175, 176,
                                                                 177, 178, 217, 214, 215, 216, 219,
                                                                 224, 182, 183, 185, 186, 221, 220};
};

// The 4-character labels of the tool display panel, built-in Japanese.
struct ToolPanelLabels {
  std::string labels[kToolPanelLabelCount] = {"直径", "角Ｒ", "Ｅ幅", "Ｆ高", "底角", "側角",
                                              "有効", "突出", "首下", "Tp-L", "Ｓ径", "内高",
                                              "上径", "厚み", "下Ｒ", "上Ｒ", "軸径"};
};

extern CommandBarLabels g_command_bar_labels;
extern ToolPanelLabels g_tool_panel_labels;

// Restores the built-in Japanese labels of both records. Returns 1, or -1
// when memory runs out.
int reset_message_labels_to_defaults();

// The open message file: its lines (UTF-8, line ends removed) and the read
// position.
struct MessageFileReader {
  std::vector<std::string> lines;
  size_t next_line = 0;
  std::string last_line;  // the last line read, for a label read past the end
};

// Makes `reader` read `bytes` (LF, CRLF or CR line ends; code page 932 or
// UTF-8 text, turned into UTF-8). Returns 1, or -1 when memory runs out.
int open_message_text(MessageFileReader* reader, std::string_view bytes);

// Reads the next menu entry: skips every line that starts with neither "["
// nor a blank; for "[" the text without its first and its last character
// (the closing bracket), for a blank the text without one leading blank, or
// two when the second is a blank too.
// Returns 1 for "[", 2 for one blank, 3 for two; 0 at the end of the file
// (*out then keeps its text).
int read_message_line(MessageFileReader* reader, std::string* out);

// Applies the message text `bytes`: sets UiLanguage to English, gives every
// popup and every item with a command id (in `menu`'s order) the next menu
// entry's text (items past the file's last entry keep the last text read),
// then reads the 22 label lines into g_command_bar_labels (comment lines
// skipped; a label line's first four characters replace the button text
// before its "(&", a shorter line ends the label there) and sets the English
// tool panel labels. Returns 1, or -1 when memory runs out (then UiLanguage
// is English and what was read so far applied).
int apply_message_text(std::string_view bytes, std::vector<MenuTextSlot>* menu);

// Looks for "zelmorvega.mes" in the current directory, then in the program
// folder, and applies it as apply_message_text does.
// Returns 1 when it was found and applied; 0 when there is none (nothing
// changed, the interface stays Japanese); -1 when it could not be read.
int load_english_messages(std::vector<MenuTextSlot>* menu);
