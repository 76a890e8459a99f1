// The colour chooser of the colour settings dialog: Qt's own (non-native)
// colour dialog, opened on the entry's colour with the program's 16 custom
// colours, which it gives back when it closes. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>

#include <QColorDialog>

class QWidget;

// A colour dialog on `initial` (0x00BBGGRR) owned by `owner`, with the
// custom colours of g_custom_colours.
std::unique_ptr<QColorDialog> make_qt_colour_dialog(uint32_t initial, QWidget* owner);

// After the dialog ended with `result` (QDialog's Accepted or Rejected):
// keeps its custom colours in g_custom_colours and, when accepted, sets
// *chosen. Returns 1 when accepted, else 0.
int32_t read_qt_colour_dialog(const QColorDialog* dialog, int result, uint32_t* chosen);

// The ColourChooser of the colour settings dialog: runs the colour dialog
// modally, owned by the active modal window. Returns as read_qt_colour_dialog.
int32_t choose_colour_with_qt(uint32_t initial, uint32_t* chosen);
