// The 3D view on Qt: a QOpenGLWidget in a compatibility-profile context
// where Qt can give one, and on Qt's offscreen platform (where it cannot) a
// plain widget that draws through our own EGL pbuffer context and shows the
// picture. Both turn their Qt events into the view's toolkit-free handlers
// and keys, own the three view timers, and install the view's window side.
// One view at a time, made by the main window on the user-interface thread.
#pragma once

#include <QWidget>

// Asks for the compatibility-profile OpenGL format of the view; call before
// the QApplication exists.
void set_view_surface_format();

// Makes the view widget for `parent`: the EGL widget on the offscreen
// platform, else the OpenGL widget. The widget installs itself as the view's
// window side and the scene's list builders of the view.
QWidget* create_view_widget(QWidget* parent);

// Installs the maker of the basis point box (nullptr: the view's own stub
// box); `maker` makes a new box as a child of `parent`, showing the values
// of the moment. User-interface thread only.
void install_basis_box_maker(QWidget* (*maker)(QWidget* parent));

// Renders the current scene into the view widget's own context and returns
// the picture (empty when the view cannot draw). For tests and images.
QImage grab_view_picture(QWidget* view);
