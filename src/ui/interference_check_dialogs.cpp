// The cutting check and structure pair dialogs.
#include "ui/interference_check_dialogs.h"

#include <cstring>

#include "machine/machine_definition.h"

namespace {

// One radio button and the mode value it stands for. The value is stored explicitly because it
// need not match the button's position in its box.
struct CheckRadio {
  int32_t id;
  int32_t value;
  const char* japanese;
  const char* english;
};

// One box of radios bound through a member pointer to the CheckModes field it edits. Only the
// first radio_count entries of radios are filled; the rest are zero and must not be read.
struct CuttingCheckGroup {
  int32_t box;
  const char* japanese;
  const char* english;
  int32_t CheckModes::*mode;
  int32_t radio_count;
  CheckRadio radios[5];
};

// The position in this table is also the index into working_, so load, show, clicked and accept
// agree on which mode a box edits. In the arbor box the values run 0, 2, 1, 3, 4 from top to
// bottom: choosing the second button, 1342, stores 2, not 1.
const CuttingCheckGroup kCuttingGroups[kCuttingCheckCount] = {
    {1337, "早送り干渉チェック", "Check Rapid(G00)-Cut", &CheckModes::rapid, 3,
     {{1338, 0, "しない/強行切削", "No/Forcible Cut"},
      {1339, 1, "する/干渉時中断", "Yes/Break"},
      {1346, 2, "する/干渉時一時停止", "Yes/Stop"}}},
    {1340, "アーバー/テーパー干渉チェック", "Check Arbor/Taper", &CheckModes::arbor, 5,
     {{1341, 0, "しない/定義形状無視", "No/Ignore"},
      {1342, 2, "しない/定義形状で強行切削", "No/Forcible Cut"},
      {1343, 1, "しない/必要な突出し長算出", "No/Output necessary length"},
      {1344, 3, "する/干渉時中断", "Yes/Break"},
      {1354, 4, "する/干渉時一時停止", "Yes/Stop"}}},
    {1345, "有効刃長チェック", "Check Available-Height", &CheckModes::height, 4,
     {{1347, 0, "しない/強行切削", "No/Forcible Cut"},
      {1348, 1, "しない/必要な有効刃長算出", "No/Output necessary height"},
      {1349, 2, "する/干渉時中断", "Yes/Break"},
      {1355, 3, "する/干渉時一時停止", "Yes/Stop"}}},
    {1350, "チップチェック/VERTICAL or RADIUS用", "Check Chip/VERTICAL or RADIUS Mill", &CheckModes::chip_width, 4,
     {{1351, 0, "しない/強行切削", "No/Forcible Cut"},
      {1352, 1, "しない/必要チップ幅or中心高さ算出", "No/Output necessary width or height"},
      {1353, 2, "する/干渉時中断", "Yes/Break"},
      {1356, 3, "する/干渉時一時停止", "Yes/Stop"}}},
};

// A box and the run of consecutive kStructurePairRows entries it holds, from first_row up to but
// not including first_row + row_count.
struct PairGroup {
  int32_t box;
  const char* text;
  int32_t first_row;
  int32_t row_count;
};

// The runs must cover the row table without gap or overlap: 5 + 5 + 4 + 5 + 6 gives the 25 rows. A
// row outside every run would get no controls, yet load and accept would still copy its value.
const PairGroup kPairGroups[] = {
    {1522, "TOOL vs", 0, 5}, {1523, "ARBOR vs", 5, 5}, {1524, "HEAD2 vs", 10, 4},
    {1525, "HEAD1 vs", 14, 5}, {1526, "HEAD vs", 19, 6},
};
// These are positions in kPairGroups, compared with the group index that load passes on;
// reordering that table means changing them too.
constexpr int32_t kHead2Group = 2;
constexpr int32_t kHead1Group = 3;

// Indexed by the stored pair value, so the order 0, 1, 2 must match the radios of each row.
const char* const kPairRadioJapanese[3] = {"無視", "中断", "一時停止"};
const char* const kPairRadioEnglish[3] = {"No", "Yes", "Stop"};

// Whether the machine's rotary type can have row `row` of group `group`.
int32_t pair_row_applies(int32_t group, int32_t row) {
  // Two conditions must hold: the group's head exists on this rotary type, and so does the row's
  // table. A type that is neither kRotaryHead nor kRotaryTable keeps HEAD1 and TABLE1 but loses
  // HEAD2 and TABLE2.
  const int32_t type = g_machine_definition.rotary_type;
  const char* part = kStructurePairRows[row].part;
  if (group == kHead2Group && type != kRotaryHead) return 0;
  if (group == kHead1Group && type == kRotaryTable) return 0;
  // The label text doubles as the key here, so rewording "TABLE1" or "TABLE2" in the row table
  // would change which rows are greyed.
  if (std::strcmp(part, "TABLE2") == 0 && type != kRotaryTable) return 0;
  if (std::strcmp(part, "TABLE1") == 0 && type == kRotaryHead) return 0;
  return 1;
}

}  // namespace

// A row's index links it to its code in kStructurePairCodes, its slot in working_ and its box in
// kPairGroups, so entries cannot be moved on their own. Part names repeat between boxes, but the
// ids must stay unique because clicked finds the row by radio id alone.
const StructurePairRow kStructurePairRows[kStructurePairCount] = {
    {1476, "VICE", {1467, 1468, 1469}},   {1477, "TABLE2", {1470, 1471, 1472}},
    {1478, "TABLE1", {1473, 1474, 1475}}, {1479, "TABLE", {1483, 1484, 1485}},
    {1480, "BASIC", {1486, 1487, 1488}},  {1481, "VICE", {1489, 1490, 1491}},
    {1482, "TABLE2", {1492, 1493, 1494}}, {1519, "TABLE1", {1495, 1496, 1497}},
    {1520, "TABLE", {1498, 1499, 1500}},  {1521, "BASIC", {1501, 1502, 1503}},
    {1504, "WORK", {1534, 1535, 1536}},   {1505, "VICE", {1537, 1538, 1539}},
    {1506, "TABLE", {1540, 1541, 1542}},  {1507, "BASIC", {1543, 1544, 1545}},
    {1508, "WORK", {1546, 1547, 1548}},   {1509, "VICE", {1549, 1550, 1551}},
    {1510, "TABLE1", {1552, 1553, 1554}}, {1511, "TABLE", {1555, 1556, 1557}},
    {1512, "BASIC", {1561, 1562, 1563}},  {1513, "WORK", {1564, 1565, 1566}},
    {1514, "VICE", {1567, 1568, 1569}},   {1515, "TABLE2", {1570, 1571, 1572}},
    {1516, "TABLE1", {1579, 1580, 1581}}, {1517, "TABLE", {1582, 1583, 1584}},
    {1518, "BASIC", {1585, 1586, 1587}},
};

// Radios of one box share the number g + 1, which differs from box to box, so each box forms its
// own set of choices.
void CuttingChecksDialogLogic::build_template(DialogModel* model) {
  model->template_id = kCuttingChecksTemplate;
  model->caption = "各種干渉チェックの設定";
  for (int32_t g = 0; g < kCuttingCheckCount; g++) {
    const CuttingCheckGroup& group = kCuttingGroups[g];
    add_dialog_control(model, group.box, kControlGroup, group.japanese);
    for (int32_t r = 0; r < group.radio_count; r++)
      add_dialog_control(model, group.radios[r].id, kControlRadio, group.radios[r].japanese, g + 1);
  }
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

std::vector<ControlText> CuttingChecksDialogLogic::english_texts() const {
  std::vector<ControlText> texts;
  for (const CuttingCheckGroup& group : kCuttingGroups) {
    texts.push_back({group.box, group.english});
    for (int32_t r = 0; r < group.radio_count; r++) texts.push_back({group.radios[r].id, group.radios[r].english});
  }
  return texts;
}

// Looks up the button by value rather than position. A working value that no radio carries checks
// nothing.
void CuttingChecksDialogLogic::show(DialogModel* model) const {
  for (int32_t g = 0; g < kCuttingCheckCount; g++)
    for (int32_t r = 0; r < kCuttingGroups[g].radio_count; r++)
      if (kCuttingGroups[g].radios[r].value == working_[g]) check_radio_button(model, kCuttingGroups[g].radios[r].id);
}

// Edits go to the working copy; g_check_modes stays untouched until accept, so leaving without OK
// changes no mode.
void CuttingChecksDialogLogic::load(DialogModel* model) {
  for (int32_t g = 0; g < kCuttingCheckCount; g++) working_[g] = g_check_modes.*kCuttingGroups[g].mode;
  show(model);
}

// An id that belongs to no radio leaves the working values as they are, and show just repeats the
// current state.
void CuttingChecksDialogLogic::clicked(DialogModel* model, int32_t id) {
  for (int32_t g = 0; g < kCuttingCheckCount; g++)
    for (int32_t r = 0; r < kCuttingGroups[g].radio_count; r++)
      if (kCuttingGroups[g].radios[r].id == id) working_[g] = kCuttingGroups[g].radios[r].value;
  show(model);
}

// The modes are written before the flag is updated, because the flag is recomputed from them; the
// other order would leave it reflecting the old choices.
int32_t CuttingChecksDialogLogic::accept(DialogModel*) {
  for (int32_t g = 0; g < kCuttingCheckCount; g++) g_check_modes.*kCuttingGroups[g].mode = working_[g];
  update_stop_on_interference_flag();
  return 1;
}

// Here each row, not each box, is a set of choices: its three radios share row + 1, so five rows
// in the TOOL box hold five independent selections.
void StructureChecksDialogLogic::build_template(DialogModel* model) {
  model->template_id = kStructureChecksTemplate;
  model->caption = "構造物干渉チェックの設定(暫定仕様)";
  for (const PairGroup& group : kPairGroups) {
    add_dialog_control(model, group.box, kControlGroup, group.text);
    for (int32_t row = group.first_row; row < group.first_row + group.row_count; row++) {
      add_dialog_control(model, kStructurePairRows[row].label, kControlStatic, kStructurePairRows[row].part);
      for (int32_t v = 0; v < 3; v++)
        add_dialog_control(model, kStructurePairRows[row].radios[v], kControlRadio, kPairRadioJapanese[v], row + 1);
    }
  }
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

// Only the radios are listed, since the box titles and part labels are already English in the
// template.
std::vector<ControlText> StructureChecksDialogLogic::english_texts() const {
  std::vector<ControlText> texts;
  for (const StructurePairRow& row : kStructurePairRows)
    for (int32_t v = 0; v < 3; v++) texts.push_back({row.radios[v], kPairRadioEnglish[v]});
  return texts;
}

void StructureChecksDialogLogic::show(DialogModel* model) const {
  for (int32_t row = 0; row < kStructurePairCount; row++) {
    const int32_t value = working_[row];
    // The value is used as an array index, so the range must be tested first. A value outside 0 to
    // 2 shows no checked radio and, unless the user picks one, accept writes it back unchanged.
    if (value >= 0 && value < 3) check_radio_button(model, kStructurePairRows[row].radios[value]);
  }
}

void StructureChecksDialogLogic::load(DialogModel* model) {
  // Rows are in display order while structure_pairs is indexed by pair code; accept uses the same
  // mapping in reverse.
  for (int32_t row = 0; row < kStructurePairCount; row++)
    working_[row] = g_check_modes.structure_pairs[kStructurePairCodes[row]];
  show(model);
  for (int32_t g = 0; g < static_cast<int32_t>(sizeof kPairGroups / sizeof kPairGroups[0]); g++) {
    const PairGroup& group = kPairGroups[g];
    // A box stays enabled as long as one of its rows applies. With kRotaryTable, all four HEAD2
    // rows return 0, so that box is greyed as a whole.
    int32_t any_row = 0;
    for (int32_t row = group.first_row; row < group.first_row + group.row_count; row++) {
      // Greying affects only the controls: the row's working value is still loaded, and its radio
      // is still checked by show.
      const int32_t applies = pair_row_applies(g, row);
      any_row |= applies;
      set_control_enabled(model, kStructurePairRows[row].label, applies);
      for (int32_t id : kStructurePairRows[row].radios) set_control_enabled(model, id, applies);
    }
    set_control_enabled(model, group.box, any_row);
  }
}

// Radio v of a row stands for the value v, so the matching position is stored directly.
void StructureChecksDialogLogic::clicked(DialogModel* model, int32_t id) {
  for (int32_t row = 0; row < kStructurePairCount; row++)
    for (int32_t v = 0; v < 3; v++)
      if (kStructurePairRows[row].radios[v] == id) working_[row] = v;
  show(model);
}

// All rows are written back, greyed ones included, so a pair this machine cannot have keeps the
// setting it was loaded with.
int32_t StructureChecksDialogLogic::accept(DialogModel*) {
  for (int32_t row = 0; row < kStructurePairCount; row++)
    g_check_modes.structure_pairs[kStructurePairCodes[row]] = working_[row];
  update_stop_on_interference_flag();
  return 1;
}
