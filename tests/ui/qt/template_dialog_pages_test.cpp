// The template dialog's tab bar, table layout, scroll bars and focus loss,
// offscreen: the D table's 50 tabs switch its pages (the last shows D981 to
// D999 with row 20 greyed, a value typed on page 3 survives), its rows are
// laid out as label, offset and wear side by side (its picture is kept in
// ui_artefacts); a visibility bar moves
// its level; leaving a work coordinate field evaluates its arithmetic.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include "app/qt/qt_test_application.h"
#include "host/ui_language.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "ui/display_visibility_dialog.h"
#include "ui/offset_table_fields.h"
#include "ui/qt/template_dialog.h"
#include "ui/tool_offset_dialog.h"
#include "ui/work_coordinates_dialog.h"

namespace {

class TemplateDialogPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application();
    g_ui_language.store(kUiLanguageJapanese);
    g_modify_controller_file = 0;  // no controller file to rewrite here
  }
  void TearDown() override {
    g_modify_controller_file = 1;
    reset_nc_records();
    reset_offset_memories();
  }
};

template <typename W>
W* control(QWidget* dialog, int32_t id) {
  W* w = dialog->findChild<W*>(QString::number(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

// Types `text` into `edit` as the user does (the field's whole text replaced).
void type_into(QLineEdit* edit, const char* text) {
  edit->selectAll();
  edit->insert(QString::fromUtf8(text));
}

TEST_F(TemplateDialogPagesTest, TabsSwitchTheOffsetPagesAndKeepWhatWasTyped) {
  ToolOffsetDialogLogic logic(kToolOffsetKindD);
  TemplateDialog dialog(&logic, nullptr);
  dialog.show();
  QTabBar* tabs = dialog.tab_bar();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), kToolOffsetPages);
  EXPECT_EQ(tabs->tabText(0), "01");
  EXPECT_EQ(tabs->tabText(5), "101");
  EXPECT_EQ(tabs->tabText(49), "981");
  tabs->setCurrentIndex(3);
  EXPECT_EQ(control<QLabel>(&dialog, kFirstToolOffsetLabel)->text(), "D61");
  type_into(control<QLineEdit>(&dialog, kFirstToolOffsetField + 1), "7.25");
  tabs->setCurrentIndex(49);
  EXPECT_EQ(control<QLabel>(&dialog, kFirstToolOffsetLabel)->text(), "D981");
  EXPECT_EQ(control<QLabel>(&dialog, kFirstToolOffsetLabel + 18)->text(), "D999");
  EXPECT_FALSE(control<QLineEdit>(&dialog, kFirstToolOffsetField + 19)->isEnabled());
  EXPECT_FALSE(control<QLineEdit>(&dialog, kFirstToolWearField + 19)->isEnabled());
  tabs->setCurrentIndex(3);
  EXPECT_DOUBLE_EQ(control<QLineEdit>(&dialog, kFirstToolOffsetField + 1)->text().toDouble(), 7.25);
  control<QPushButton>(&dialog, kDialogOk)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FLOAT_EQ(g_tool_offset_memory.d[62], 7.25f);
}

TEST_F(TemplateDialogPagesTest, OffsetRowsLieSideBySideInTwoTables) {
  ToolOffsetDialogLogic logic(kToolOffsetKindD);
  TemplateDialog dialog(&logic, nullptr);
  dialog.show();
  QWidget* label1 = control<QWidget>(&dialog, kFirstToolOffsetLabel);
  QWidget* offset1 = control<QWidget>(&dialog, kFirstToolOffsetField);
  QWidget* wear1 = control<QWidget>(&dialog, kFirstToolWearField);
  QWidget* label11 = control<QWidget>(&dialog, kFirstToolOffsetLabel + 10);
  QWidget* label2 = control<QWidget>(&dialog, kFirstToolOffsetLabel + 1);
  auto middle = [](QWidget* w) { return w->geometry().center().y(); };
  EXPECT_NEAR(middle(offset1), middle(label1), 2);
  EXPECT_NEAR(middle(wear1), middle(label1), 2);
  EXPECT_NEAR(middle(label11), middle(label1), 2);
  EXPECT_LT(label1->x(), offset1->x());
  EXPECT_LT(offset1->x(), wear1->x());
  EXPECT_LT(wear1->x(), label11->x());
  EXPECT_GT(middle(label2), middle(label1));
  EXPECT_TRUE(dialog.grab().save(ZELMOR_UI_ARTEFACTS "/offset_table_dialog.png"));
}

TEST_F(TemplateDialogPagesTest, VisibilityBarMovesItsLevel) {
  DisplayVisibilityDialogLogic logic;
  TemplateDialog dialog(&logic, nullptr);
  dialog.show();
  auto* bar = control<QScrollBar>(&dialog, kVisibilityBars[2]);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 10);
  bar->setValue(3);
  EXPECT_EQ(logic.level(2), 3);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(logic.level(2), 4);
  EXPECT_EQ(bar->value(), 4);
}

TEST_F(TemplateDialogPagesTest, LeavingAWorkCoordinateFieldEvaluatesItsArithmetic) {
  WorkCoordinatesDialogLogic logic;
  TemplateDialog dialog(&logic, nullptr);
  dialog.show();
  ASSERT_NE(dialog.tab_bar(), nullptr);
  EXPECT_EQ(dialog.tab_bar()->count(), kWorkCoordinatePages);
  EXPECT_EQ(dialog.tab_bar()->tabText(19), "191");
  auto* field = control<QLineEdit>(&dialog, kFirstRowField + 1);
  type_into(field, "10+2.5");
  QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(field, &left);
  EXPECT_EQ(field->text(), "    12.500");
}

}  // namespace
