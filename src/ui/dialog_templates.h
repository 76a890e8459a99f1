// The table of every dialog template the program builds: its id, captions,
// procedure, what opens it and whether it is modal. This file owns the
// constant table; the dialogs and the command handler read it.
#pragma once

#include <cstdint>

inline constexpr int32_t kDialogModal = 0;
inline constexpr int32_t kDialogModeless = 1;

struct DialogTemplate {
  int32_t id;
  const char* english_caption;   // nullptr: none, or set by the dialog itself
  const char* japanese_caption;  // nullptr: none
  const char* procedure;
  const char* opened_by;
  int32_t kind;                  // kDialogModal or kDialogModeless
};

// The templates, by ascending id.
inline constexpr int32_t kDialogTemplateCount = 32;
extern const DialogTemplate kDialogTemplates[kDialogTemplateCount];

// The row of template `id`, or nullptr for a template that is not built
// (220, 223 and 227 are in the resources but nothing opens them).
const DialogTemplate* find_dialog_template(int32_t id);

// The caption of template `id` in the interface's language; "" when it has
// none there or the template is not built.
const char* dialog_template_caption(int32_t id);

// The D/H offset table dialog's captions for the H table (template 234
// serves both tables; the row above holds the D captions).
inline constexpr const char* kHCodeTableEnglishCaption = "Setting of H-CODE";
inline constexpr const char* kHCodeTableJapaneseCaption = "工具長補正値(H-CODE)設定";
