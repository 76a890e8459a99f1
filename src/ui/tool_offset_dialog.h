// The D/H code dialog: the tool radius offsets D or the tool length offsets
// H of the tool offset memory with their wear, 20 numbers to a page over 50
// pages (D01 to D999), in working buffers copied back on OK; with the
// switch on, an OK that changed the table rewrites the controller
// definition's D or H lines. One instance per opening.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/dialog_logic.h"
#include "ui/offset_table_fields.h"

inline constexpr int32_t kToolOffsetTemplate = 234;
inline constexpr int32_t kToolOffsetPages = 50;
inline constexpr int32_t kToolOffsetRows = 20;
inline constexpr int32_t kFirstToolOffsetLabel = 1071;  // rows 1-20: 1071-1090
inline constexpr int32_t kFirstToolOffsetField = 1091;  // offsets of rows 1-20: 1091-1110
inline constexpr int32_t kFirstToolWearField = 1111;    // wears of rows 1-20: 1111-1130

// Kinds of the dialog, as the rewrite numbers them.
inline constexpr int32_t kToolOffsetKindD = 0;
inline constexpr int32_t kToolOffsetKindH = 1;

// The tab label of page `page` (0 to 49): "01", "21" … "81", then "101" …
// "981".
std::string tool_offset_page_label(int32_t page);

class ToolOffsetDialogLogic : public DialogLogic {
 public:
  explicit ToolOffsetDialogLogic(int32_t kind) : kind_(kind) {}

  void build_template(DialogModel* model) override;
  const char* english_caption() const override;
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;
  bool acts_at_once(int32_t id) const override { return id == kModifyControllerFileBox; }

  // The tab control's page change: the edited fields of the page being left
  // go into the working buffers, then page `page` (0 to 49) is shown.
  // Another page number does nothing.
  void select_page(DialogModel* model, int32_t page) override;
  int32_t page() const { return page_; }
  int32_t page_count() const override { return kToolOffsetPages; }
  std::string page_label(int32_t page) const override { return tool_offset_page_label(page); }
  // Two tables of ten rows side by side: label, offset, wear, under their
  // headers.
  bool grid_cell(int32_t id, int32_t* row, int32_t* column) const override;

 private:
  int32_t has_wear() const;
  void show_page(DialogModel* model);
  void read_page(const DialogModel* model);

  int32_t kind_;
  int32_t page_ = 0;
  std::vector<float> offsets_;  // 1000 entries, by offset number
  std::vector<float> wears_;
  WrittenFields written_;
};
