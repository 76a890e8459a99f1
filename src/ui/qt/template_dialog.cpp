// The template dialog on Qt widgets (see template_dialog.h): the controls in
// the template's order, a label and its edit field on one row, OK and
// Cancel at the bottom; a tab bar on top for a dialog with pages, scroll
// bars where the logic has them, and the logic's timer.
#include "ui/qt/template_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>

#include "ui/number_fields.h"

namespace {

// Mirrors a DialogModel in Qt widgets and keeps the two in step. The constructor lets the logic
// open the model, builds one widget per control and copies the model's state into them. From then
// on a click, typed text, a scroll, a page change, a lost focus or a timer tick goes to the logic
// with the model, and refresh_widgets writes the whole model back unless the click ended the
// dialog. Control ids, kept as object names, link widgets to controls.
QString text_of(const DialogControl& c) { return QString::fromStdString(c.text); }

// Kinds without a case of their own, static texts among them, become labels.
QWidget* make_widget(const DialogControl& c, QWidget* parent) {
  switch (c.kind) {
    case kControlGroup: return new QGroupBox(text_of(c), parent);
    case kControlButton: return new QPushButton(text_of(c), parent);
    case kControlRadio: {
      auto* radio = new QRadioButton(text_of(c), parent);
      radio->setAutoExclusive(false);  // the model keeps one per group
      return radio;
    }
    case kControlCheckBox: return new QCheckBox(text_of(c), parent);
    case kControlEdit: {
      auto* edit = new QLineEdit(text_of(c), parent);
      edit->setMaxLength(kNumberFieldBufferSize - 1);
      return edit;
    }
    default: return new QLabel(text_of(c), parent);
  }
}

}  // namespace

TemplateDialog::TemplateDialog(DialogLogic* logic, QWidget* owner) : QDialog(owner), logic_(logic) {
  // Has to come first: the template id names the dialog and the controls decide which widgets are
  // built.
  open_dialog_logic(logic_, &model_);
  setObjectName(QString::number(model_.template_id));
  // Changing a window flag hides a window that is already shown, so this belongs before exec.
  if (logic_->top_most()) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  build_widgets();
  // The widgets were made with their texts only; this adds the caption and the enabled, visible
  // and checked states.
  refresh_widgets();
  if (logic_->timer_period_ms() > 0) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      logic_->tick(&model_);
      refresh_widgets();
    });
    timer_.start(logic_->timer_period_ms());
  }
}

QWidget* TemplateDialog::make_control_widget(const DialogControl& c) {
  int32_t minimum = 0, maximum = 0;
  // The logic decides by id, not by the control's kind, which controls become scroll bars.
  if (!logic_->scroll_bar_range(c.id, &minimum, &maximum)) return make_widget(c, this);
  auto* bar = new QScrollBar(Qt::Horizontal, this);
  bar->setRange(minimum, maximum);
  bar->setSingleStep(1);
  bar->setPageStep(1);
  const int32_t id = c.id;
  // Arrow clicks, page clicks and drags all arrive as the new absolute value, so the logic sees
  // each as a thumb position.
  connect(bar, &QScrollBar::valueChanged, this, [this, id](int value) {
    logic_->scroll(&model_, id, kScrollThumbPosition, value);
    refresh_widgets();
  });
  return bar;
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    bool ok = false;
    // The filter is installed on edit fields, whose object name is their id: "12" gives 12. A name
    // that is not a number is passed over.
    const int32_t id = watched->objectName().toInt(&ok);
    if (ok) {
      logic_->field_left(&model_, id);
      refresh_widgets();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TemplateDialog::build_widgets() {
  auto* grid = new QGridLayout(this);
  auto* buttons = new QHBoxLayout();
  int row = 0;
  // Set by a static text, whose row keeps column 1 free for an edit field that follows.
  bool row_has_label = false;
  if (logic_->page_count() > 0) {
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("Pages");
    for (int32_t page = 0; page < logic_->page_count(); ++page)
      tabs_->addTab(QString::fromStdString(logic_->page_label(page)));
    // Connected after the tabs are added: adding the first one already emits currentChanged, which
    // would reach the logic before the widgets exist.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int page) {
      logic_->select_page(&model_, page);
      refresh_widgets();
    });
    grid->addWidget(tabs_, row++, 0, 1, 2);
  }
  QGridLayout* table = nullptr;  // the controls the logic places in rows and columns
  for (const DialogControl& c : model_.controls) {
    QWidget* w = make_control_widget(c);
    w->setObjectName(QString::number(c.id));
    // refresh_widgets pairs widgets_[i] with model_.controls[i], so each control must add exactly
    // one widget here, in order, and the logic must not remove or reorder controls later.
    widgets_.push_back(w);
    int32_t id = c.id;
    int32_t cell_row = 0, cell_column = 0;
    if (logic_->grid_cell(c.id, &cell_row, &cell_column)) {
      // Made at the first control that has a cell, so the table takes that control's place in the
      // outer grid; later ones join it.
      if (table == nullptr) {
        table = new QGridLayout();
        grid->addLayout(table, row++, 0, 1, 2);
      }
      table->addWidget(w, cell_row, cell_column);
    } else if (c.id == kDialogOk || c.id == kDialogCancel) {
      buttons->addWidget(w);
    } else if (c.kind == kControlEdit && row_has_label) {
      // Placing the label has already advanced `row`: a label in row 3 leaves it at 4, so the
      // field goes to row 3, column 1. A second field in succession gets a row of its own.
      grid->addWidget(w, row - 1, 1);
      row_has_label = false;
    } else {
      grid->addWidget(w, row++, 0, 1, c.kind == kControlStatic ? 1 : 2);
      row_has_label = c.kind == kControlStatic;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      connect(button, &QAbstractButton::clicked, this, [this, id] { control_clicked(id); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->installEventFilter(this);
      // textEdited fires for the user's typing but not for setText, so a refresh does not come
      // back here.
      connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        set_control_text(&model_, id, text.toStdString());
        logic_->edited(&model_, id);
        refresh_widgets();
      });
    }
  }
  // Added after the loop, so OK and Cancel end up at the bottom wherever the template lists them.
  grid->addLayout(buttons, row, 0, 1, 2);
}

void TemplateDialog::refresh_widgets() {
  setWindowTitle(QString::fromStdString(model_.caption));
  for (size_t i = 0; i < widgets_.size(); ++i) {
    const DialogControl& c = model_.controls[i];
    QWidget* w = widgets_[i];
    // Without the block, setValue on a scroll bar would emit valueChanged, whose handler calls the
    // logic and then this method again.
    QSignalBlocker block(w);
    w->setEnabled(c.enabled != 0);
    w->setVisible(c.visible != 0);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // setText moves the cursor to the end, so a field that already matches the model is left
      // alone while the user types in it.
      if (edit->text() != text_of(c)) edit->setText(text_of(c));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      button->setText(text_of(c));
      if (button->isCheckable()) button->setChecked(c.checked != 0);
    } else if (auto* bar = qobject_cast<QScrollBar*>(w)) {
      // A scroll bar's position travels as the control's text: "25" gives 25, a text that is no
      // number gives 0, and setValue clamps the result to the range.
      bar->setValue(text_of(c).toInt());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      group->setTitle(text_of(c));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(text_of(c));
    }
  }
}

void TemplateDialog::control_clicked(int32_t id) {
  // 1 accepts and 0 rejects; with any other result the dialog stays open and shows what the click
  // changed.
  int32_t result = click_dialog_control(logic_, &model_, id);
  if (result == 1) {
    accept();
    return;
  }
  if (result == 0) {
    reject();
    return;
  }
  refresh_widgets();
}

int32_t run_template_dialog(DialogLogic* logic, QWidget* owner) {
  TemplateDialog dialog(logic, owner);
  // The close box rejects the dialog in Qt, so it gives 0 as Cancel does.
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
