// The command menu bar's Qt window (see command_menu_bar_widget.h).
#include "ui/qt/command_menu_bar_widget.h"

#include <QGridLayout>
#include <QPushButton>

#include "ui/command_menu_bar.h"

namespace {

// Lays the command buttons out row by row and passes each click on by button id. Both the window
// and its buttons refuse focus, and showing the bar does not activate it, so typing stays with the
// window in use.
constexpr int kColumns = 3;

}  // namespace

CommandMenuBarWidget::CommandMenuBarWidget(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName("CommandMenuBar");
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  setFocusPolicy(Qt::NoFocus);
  setWindowTitle(QString::fromStdString(command_bar_caption()));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(3, 3, 3, 3);
  grid->setSpacing(2);
  for (int slot = 0; slot < kCommandBarButtonCount; ++slot) {
    const int32_t id = CommandBarLabels::kButtonIds[slot];
    auto* button = new QPushButton(QString::fromStdString(command_bar_slot_label(slot)), this);
    button->setObjectName(QString::number(id));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    // The id is captured by value because the loop variable is gone when a click arrives.
    connect(button, &QPushButton::clicked, this, [id] { command_bar_button_clicked(id); });
    grid->addWidget(button, slot / kColumns, slot % kColumns);
  }
}
