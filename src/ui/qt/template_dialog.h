// The Qt face of every template dialog: a QDialog whose widgets mirror a
// DialogModel (object names are the control ids), whose clicks go to the
// dialog's logic and whose OK and Cancel end it as the logic says. One
// instance per opening, on the user-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include <QDialog>
#include <QTimer>

#include "ui/dialog_logic.h"

class QTabBar;
class QWidget;

class TemplateDialog : public QDialog {
 public:
  // Opens `logic` (template, texts, working copies) into this dialog's
  // model and builds its widgets. `logic` must outlive the dialog.
  TemplateDialog(DialogLogic* logic, QWidget* owner);

  const DialogModel& model() const { return model_; }

  // Shows the model's texts, check and enabled states in the widgets.
  void refresh_widgets();

  // The tab bar of a dialog with pages, else nullptr.
  QTabBar* tab_bar() const { return tabs_; }

 protected:
  // An edit field's loss of focus goes to the logic's field_left.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_widgets();
  QWidget* make_control_widget(const DialogControl& c);
  void control_clicked(int32_t id);

  DialogLogic* logic_;
  DialogModel model_;
  std::vector<QWidget*> widgets_;  // one per control of model_, same order
  QTabBar* tabs_ = nullptr;
  QTimer timer_;                   // the logic's timer, when it has one
};

// Runs the modal dialog of `logic` owned by `owner` (the main window or the
// opening dialog; nullptr for none). Returns 1 for OK, 0 for Cancel or the
// close box.
int32_t run_template_dialog(DialogLogic* logic, QWidget* owner);
