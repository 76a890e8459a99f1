// Files dropped on the main window or the view: the names of a
// text/uri-list decoded to the file system's bytes, and the seven passes
// that turn them into the commands of the menus. This file owns
// `g_dropped_work_mark` and the installed drop services. User-interface
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// 1 from the load of a dropped work to the end of its drop: the NC
// selection of the same drop then does not ask whether to update the work.
extern int32_t g_dropped_work_mark;

// What the passes send. Either member may be null: it behaves as its
// default.
struct FileDropServices {
  int (*send_command)(int32_t id, int64_t parameter);  // default: dispatch_command
  int (*start_macro)(const std::string& name);         // default: start_macro_thread
};

// Makes `services` the drop services; nullptr restores the defaults. Used
// in place, not copied.
void install_file_drop_services(const FileDropServices* services);

// `text` with every "%" followed by two hexadecimal digits replaced by the
// byte they give; any other character, a lone "%" included, stays as it is.
std::string percent_decoded_bytes(std::string_view text);

// The file names of a text/uri-list (lines ending in CR LF or LF; lines
// starting with "#" are comments): the path of every "file:" URI, with any
// host part dropped, percent-decoded to bytes. Other URIs are skipped.
std::vector<std::string> dropped_file_names(std::string_view uri_list);

// Handles one drop of `names` (in drop order) with `control_down` 1 when
// Ctrl was held. A ".lnk" name is replaced by its target first. Then seven
// passes, each acting on the first name that matches it:
// ".MTL" (32783), ".CTL" (32782), ".TTL" (32781) with the name put in
// place and the preset request set; ".CTC" read as a colour file and, when
// read, applied to the colour table, with the view repainted and the cursor
// set again; a work file (".DME", ".DMF", ".DMEZ", ".DMFZ", ".STL" or a work
// loader's suffix) loaded with 32784 (and the dropped-work mark set), or an
// ".STL" with Ctrl held made the basic model with 32851 when a work exists
// and else nothing; the first name of none of these kinds nor ".MAC" as the
// NC program (32771); a ".MAC" started on the macro thread when nothing else
// runs. The mark is cleared at the end. Never fails; what a command reports
// is its own.
void handle_dropped_files(const std::vector<std::string>& names, int32_t control_down);
