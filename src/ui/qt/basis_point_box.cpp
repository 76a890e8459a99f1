// The basis point box's Qt frame (see basis_point_box.h).
#include "ui/qt/basis_point_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "ui/view_value_dialogs.h"

namespace {

// Builds a fixed picture of the panel: a temporary logic object fills a temporary model, and
// labels copy their texts from it. Both temporaries end with make_basis_point_box, so later
// changes do not reach the box.
QLabel* label_of(const DialogModel& model, int32_t id, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(control_text(&model, id)), parent);
  label->setObjectName(QString::number(id));
  return label;
}

}  // namespace

QWidget* make_basis_point_box(QWidget* parent) {
  BasisPointPanelLogic logic;
  DialogModel model;
  open_dialog_logic(&logic, &model);
  auto* box = new QFrame(parent);
  box->setFrameStyle(QFrame::Panel | QFrame::Raised);
  box->setAutoFillBackground(true);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(1);
  grid->addWidget(label_of(model, 1192, box), 0, 0, 1, 2);
  grid->addWidget(label_of(model, kBasisPointSentence, box), 1, 0, 1, 2);
  // Rows 2 to 4 pair the name labels 1189 to 1191 with their values in the second column.
  for (int a = 0; a < 3; a++) {
    grid->addWidget(label_of(model, 1189 + a, box), 2 + a, 0);
    grid->addWidget(label_of(model, kBasisPointValues[a], box), 2 + a, 1);
  }
  grid->addWidget(label_of(model, 1193, box), 5, 0, 1, 2);
  box->adjustSize();
  return box;
}
