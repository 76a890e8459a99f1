// The basis point box of the 3D view on Qt: a small raised frame with the
// basis point panel's texts (whether the program origin lies apart from the
// machine's, and where), made anew each time the view shows it. Stateless;
// user-interface thread only.
#pragma once

class QWidget;

// A new box child of `parent` with the panel's texts of the moment. The
// caller owns it.
QWidget* make_basis_point_box(QWidget* parent);
