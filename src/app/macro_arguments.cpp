// The argument readers of macro lines (see macro_arguments.h).
#include "app/macro_arguments.h"

#include <cctype>
#include <cstring>

#include "host/check_modes.h"
#include "host/settings_values.h"
#include "platform/numbers.h"

namespace {

// Turns the text after a macro's command word into file names, program words, check modes or
// difference settings. take_batch_argument finds where a name begins and ends and passes it to
// expand_batch_path_macros; the other readers work directly on the text they get. The difference
// reader collects its values in a copy and stores them at the end, while the check letters are
// written straight into the shared modes.
bool blank(char c) { return c == ' ' || c == '\t'; }

std::string without_trailing_separator(std::string folder) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

int32_t letter_value(char letter, const char* letters) {
  // Without this test strchr would find the terminator and return the length of `letters` as a
  // value.
  if (letter == '\0') return 0;
  const char* found = std::strchr(letters, std::toupper(static_cast<unsigned char>(letter)));
  return found != nullptr ? static_cast<int32_t>(found - letters) : 0;
}

}  // namespace

size_t take_batch_argument(const std::string& line, size_t start, std::string* out, int* quoted) {
  out->clear();
  if (quoted != nullptr) *quoted = 0;
  if (start >= line.size() || !blank(line[start])) return 0;
  size_t p = start;
  while (p < line.size() && blank(line[p])) p++;
  if (p >= line.size()) return 0;
  std::string name;
  size_t end;
  if (line[p] == '"') {
    const size_t close = line.find('"', p + 1);
    const size_t stop = close == std::string::npos ? line.size() : close;
    name = line.substr(p + 1, stop - p - 1);
    // For "a b",b2 the end lies before the comma, so the caller can still read the option.
    end = close == std::string::npos ? line.size() : close + 1;
    if (quoted != nullptr) *quoted = 1;
  } else {
    name = line.substr(p);
    end = line.size();
  }
  // The cut comes before the expansion, so the expanded path may be longer than the limit.
  if (name.size() > kMacroArgumentMax) name.resize(kMacroArgumentMax);
  expand_batch_path_macros(name, out);
  return out->empty() ? 0 : end;
}

void expand_batch_path_macros(const std::string& in, std::string* out) {
  out->clear();
  size_t p = 0;
  while (p < in.size()) {
    if (in.compare(p, 2, "$(") != 0) {
      out->push_back(in[p++]);
      continue;
    }
    const size_t close = in.find(')', p + 2);
    const size_t length = close == std::string::npos ? 0 : close - p - 2;
    if (close == std::string::npos || length > kMacroNameMax) {
      // Copies just the dollar sign and scans on, so a complete name further along is still
      // replaced.
      out->push_back(in[p++]);
      continue;
    }
    const std::string name = in.substr(p + 2, length);
    if (name == "ncdir") out->append(without_trailing_separator(g_file_names.nc_folder));
    else if (name == "workdir") out->append(without_trailing_separator(g_file_names.work_folder));
    p = close + 1;
  }
}

std::vector<std::string> split_exec_words(const std::string& text) {
  const std::string line = text.size() > kMacroExecLineMax ? text.substr(0, kMacroExecLineMax) : text;
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, in_quotes = false;
  for (char c : line) {
    if (c == '"') {
      in_quotes = !in_quotes;
      // A quote alone begins a word: "" gives an empty word, and a"b c"d gives the single word ab
      // cd.
      in_word = true;
    } else if (blank(c) && !in_quotes) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word.push_back(c);
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

void parse_interference_check_letters(const char* text) {
  while (blank(*text)) text++;
  // Zero-filled, so letters missing from a short text read as '\0' and give 0.
  char letters[4] = {};
  for (int k = 0; k < 4 && text[k] != '\0'; k++) letters[k] = text[k];
  CheckModes& c = g_check_modes;
  c.rapid = letter_value(letters[0], "NYS");
  c.arbor = letter_value(letters[1], "NOCYS");
  c.height = letter_value(letters[2], "NOYS");
  c.chip_width = letter_value(letters[3], "NOYS");
  update_stop_on_interference_flag();
}

int parse_difference_spec(const char* text) {
  DifferenceSettings read = g_difference_settings;
  const char* p = text;
  if (*p == '+' || *p == '-') {
    read.area = *p == '+' ? kDifferenceAreaPlus : kDifferenceAreaMinus;
    p++;
  }
  int used = 0;
  read.margin = parse_double_prefix(p, &used);
  p += used;
  const char* letter = std::strpbrk(p, "hnHN");
  // Nothing has been stored yet, so a text without the letter changes no setting.
  if (letter == nullptr) return 0;
  p = letter + 1;
  if (*p == 'P' || *p == 'p') {
    read.colour = kDifferenceColourPaint;
    p++;
  } else if (std::isdigit(static_cast<unsigned char>(*p))) {
    int pen = *p++ - '0';
    // The second digit counts only up to 15: H12 gives pen 12, but H16 gives pen 1 and leaves the
    // 6 as following text.
    if (std::isdigit(static_cast<unsigned char>(*p)) && pen * 10 + (*p - '0') <= 15) pen = pen * 10 + (*p++ - '0');
    read.colour = pen;
  }
  read.keep_same_colour = 1;
  if (*p == 'K' || *p == 'k') {
    read.keep_same_colour = 0;
    p++;
  }
  read.emphasis = 0.0;
  if (*p == ',') {
    p++;
    read.emphasis = parse_double_prefix(p, &used);
    p += used;
  }
  g_difference_settings = read;
  return *p != '\0' ? 1 : 0;
}
