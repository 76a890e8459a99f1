// The effects of a path record from a reader that offers only the
// eight-argument path entry (PATHIJK): its tool vector arrives in the I, J, K
// words and the record switches tool centre point control type 2 and tool
// length compensation with the tool's gauge length on. Stateless.
#pragma once

// For the record's tool vector `vector` (three doubles): a vector of finite
// components and non-zero length becomes the tool axis of the tool pose and
// the I, J, K words, and the solver turns it into `end_angles` (rotary 1 and
// 2, degrees; left as they are when it finds none); a zero or non-finite
// vector is refused before the solver (pose, words and angles unchanged).
// Then, whatever the vector: tool centre point control type 2 (the status
// bar refreshed during a run), the solver hint cleared, length compensation
// on with the tool solid's gauge length as both length values, and the
// current tool's length shift set to that length. Never fails.
void apply_path_ijk_record(const double* vector, double* end_angles);
