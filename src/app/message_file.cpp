// The message file reader: menu entries, command menu bar labels and the
// English tool panel labels. This file owns `g_command_bar_labels` and
// `g_tool_panel_labels`.
#include "app/message_file.h"

#include <new>

#include "app/file_bytes.h"
#include "app/text_encoding.h"
#include "host/ui_language.h"
#include "platform/paths.h"
#include "platform/program_folder.h"

// A message file is split into UTF-8 lines first, and one read position then moves through them:
// the menu slots take their entries, and the label lines are read from where the menu stopped. A
// menu slot more or fewer therefore shifts which lines become labels. Command bar labels are
// edited in place over the text they already hold, while the tool panel labels come from a table
// here and not from the file. Running out of memory is turned into -1, and changes made before
// that point stay.
CommandBarLabels g_command_bar_labels;
ToolPanelLabels g_tool_panel_labels;

namespace {

constexpr int kLabelLineCount = 1 + kCommandBarButtonCount;

constexpr const char* kEnglishToolPanelLabels[kToolPanelLabelCount] = {
    "Dia ", "C-r ", "E-w ", "F-h ", "BotA", "SidA", " H  ", "Len ", " Lu ",
    " Lt ", " Ds ", " Hi ", " Du ", " Th ", "Crl ", "Cru ", " Ra "};

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte length of the first `count` UTF-8 characters of `text` (all of
// it when it has fewer).
size_t first_characters(std::string_view text, size_t count) {
  // Stops only at character boundaries: for "第１" and a count of 1 it returns 3, the byte length of
  // the first character.
  size_t i = 0;
  for (size_t seen = 0; i < text.size() && seen < count; ++seen) {
    ++i;
    while (i < text.size() && is_continuation_byte(text[i])) ++i;
  }
  return i;
}

size_t character_count(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!is_continuation_byte(c)) ++count;
  return count;
}

// Continuation bytes go first and the lead byte last, so a multi-byte character is removed whole.
void drop_last_character(std::string* text) {
  while (!text->empty() && is_continuation_byte(text->back())) text->pop_back();
  if (!text->empty()) text->pop_back();
}

bool next_line(MessageFileReader* reader, std::string* line) {
  if (reader->next_line >= reader->lines.size()) return false;
  *line = reader->lines[reader->next_line++];
  reader->last_line = *line;
  return true;
}

// The label line for button `button`: the first four characters of the line
// before the button's "(&" part; a shorter line ends the label.
void apply_button_label(int button, const std::string& line) {
  std::string& label = g_command_bar_labels.buttons[button];
  if (character_count(line) < 4) {
    label = line;  // the line ends the label: the accelerator part is lost
    return;
  }
  // A label that an earlier short line replaced has no "(&" left, so until the defaults are
  // restored it receives four characters and no accelerator.
  size_t accelerator = label.find("(&");
  // The old label is read before it is overwritten: "-15 (&5)" with the line "Left turn" becomes
  // "Left(&5)".
  label = line.substr(0, first_characters(line, 4)) + (accelerator == std::string::npos ? "" : label.substr(accelerator));
}

bool is_label_comment(const std::string& line) { return line.empty() || line[0] == '\r' || line[0] == '#'; }

void read_labels(MessageFileReader* reader) {
  for (int label = 0; label < kLabelLineCount; ++label) {
    std::string line;
    bool found = false;
    while (next_line(reader, &line)) {
      if (!is_label_comment(line)) {
        found = true;
        break;
      }
    }
    // Past the end, each remaining label repeats the last line read, even if that was a comment or
    // a menu entry.
    if (!found) line = reader->last_line;
    if (label == 0)
      g_command_bar_labels.caption = line;
    else
      apply_button_label(label - 1, line);
  }
}

}  // namespace

int reset_message_labels_to_defaults() {
  try {
    g_command_bar_labels = CommandBarLabels{};
    g_tool_panel_labels = ToolPanelLabels{};
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

int open_message_text(MessageFileReader* reader, std::string_view bytes) {
  try {
    reader->lines.clear();
    reader->next_line = 0;
    reader->last_line.clear();
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find_first_of("\r\n", start);
      if (end == std::string_view::npos) end = bytes.size();
      std::string line = text_to_utf8(bytes.substr(start, end - start));
      reader->lines.push_back(cut_utf8_text(line, kMessageLineLength));
      // CRLF counts as one line end, yet empty lines are kept: "A\r\n\r\nB" gives "A", "" and "B".
      start = end + ((end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ? 2 : 1);
    }
  } catch (const std::bad_alloc&) {
    reader->lines.clear();
    return -1;
  }
  return 1;
}

int read_message_line(MessageFileReader* reader, std::string* out) {
  std::string line;
  while (next_line(reader, &line)) {
    if (line.empty()) continue;
    if (line[0] == '[') {
      line.erase(0, 1);
      drop_last_character(&line);
      *out = line;
      return 1;
    }
    if (line[0] == ' ') {
      int blanks = line.size() > 1 && line[1] == ' ' ? 2 : 1;
      *out = line.substr(static_cast<size_t>(blanks));
      return blanks + 1;
    }
  }
  return 0;
}

int apply_message_text(std::string_view bytes, std::vector<MenuTextSlot>* menu) {
  g_ui_language.store(kUiLanguageEnglish);
  MessageFileReader reader;
  if (open_message_text(&reader, bytes) != 1) return -1;
  try {
    std::string text;
    bool any_entry = false;
    for (MenuTextSlot& slot : *menu) {
      if (!slot.is_popup && slot.command_id == 0) continue;  // a separator
      if (read_message_line(&reader, &text) != 0) any_entry = true;
      // A file without any menu entry leaves the menu texts as they were; after the first entry,
      // `text` keeps its last value once the lines run out.
      if (any_entry) slot.text = text;
    }
    read_labels(&reader);
    for (int i = 0; i < kToolPanelLabelCount; ++i) g_tool_panel_labels.labels[i] = kEnglishToolPanelLabels[i];
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 1;
}

int load_english_messages(std::vector<MenuTextSlot>* menu) {
  std::string bytes;
  int read = read_file_bytes(kMessageFileName, &bytes);
  // Only a missing file leads to the program folder; a read failure in the current directory ends
  // with -1.
  if (read == 0) read = read_file_bytes(join_dir_and_file_name(program_folder(), kMessageFileName), &bytes);
  if (read == 0) return 0;
  if (read < 0) return -1;
  return apply_message_text(bytes, menu);
}
