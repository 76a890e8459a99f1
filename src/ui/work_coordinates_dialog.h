// The work coordinate dialog: the 201 work offsets (the common offset and
// systems 1 to 200, ten to a page over 20 pages) and the system in use, in a
// working buffer copied back on OK; fields take one arithmetic operation
// when they are left; the Set buttons fill a row from the last measured
// point. With the switch on, an OK that changed the table rewrites the
// controller definition's work offset lines. One instance per opening.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nc/config/nc_records.h"
#include "ui/dialog_logic.h"
#include "ui/offset_table_fields.h"

inline constexpr int32_t kWorkCoordinatesTemplate = 263;
inline constexpr int32_t kWorkCoordinatePages = 20;
inline constexpr int32_t kWorkCoordinateRows = 10;
inline constexpr int32_t kFirstInUseBox = 1523;     // rows 1-10: 1523-1532
inline constexpr int32_t kFirstRowField = 1290;     // row k axis a: 1290 + 5(k-1) + a
inline constexpr int32_t kFirstSetButton = 1280;    // rows 1-10: 1280-1289
inline constexpr int32_t kCommonOffsetFields[kAxisCount] = {1340, 1341, 1342, 1343, 1345};

// The name of system `n` (1 to 200) on its in-use box: for the FANUC-like
// product G54 to G59 then P1 to P194, for the others the number.
std::string work_system_name(int32_t n);

class WorkCoordinatesDialogLogic : public DialogLogic {
 public:
  // `held_key` tells whether the key of 'X', 'Y' or 'Z' is held while a Set
  // button is clicked (nullptr: none is).
  explicit WorkCoordinatesDialogLogic(int32_t (*held_key)(char letter) = nullptr) : held_key_(held_key) {}

  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Setting of Workpiece Coordinate"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;
  bool acts_at_once(int32_t id) const override { return id == kModifyControllerFileBox; }

  // A field loses the focus: an edited text is evaluated with
  // parse_edit_arithmetic into the working buffer and shown with "%10.3f".
  void field_left(DialogModel* model, int32_t id) override;

  // The tab control's page change to `page` (0 to 19); another number does
  // nothing.
  void select_page(DialogModel* model, int32_t page) override;
  int32_t page() const { return page_; }
  // The tabs are labelled with the first system of their page: "1", "11" … "191".
  int32_t page_count() const override { return kWorkCoordinatePages; }
  std::string page_label(int32_t page) const override { return std::to_string(kWorkCoordinateRows * page + 1); }
  // A table: the axis headers, then per row its in-use box, five fields and
  // Set button, then the common offset row.
  bool grid_cell(int32_t id, int32_t* row, int32_t* column) const override;
  int32_t system_in_use() const { return in_use_; }

 private:
  double* field_target(int32_t id);
  void evaluate_fields(DialogModel* model);
  void show_page(DialogModel* model);
  void show_in_use(DialogModel* model);

  int32_t (*held_key_)(char letter);
  int32_t page_ = 0;
  int32_t in_use_ = 0;
  std::vector<double> entries_;  // 201 entries of five values
  WrittenFields written_;
};
