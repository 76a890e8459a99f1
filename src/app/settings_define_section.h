// The two readings of section "Define" that the settings reader makes: the
// main block ("SKIP BLOCK" to "DIFFERENCE TARGET") and the keys read after
// the definition file names ("ANGLE-A" to "STL MATRIX"). Stateless; they
// fill the records their owners declare.
#pragma once

struct ProfileFile;

// Reads the main block of section "Define" in its specified order.
void read_define_section(const ProfileFile& profile);

// Reads "ANGLE-A", "ANGLE-B" (then the view's sines), "EXPAND RATE", "MAX
// MAGAZINE" (then the tool table is allocated), "CHECK MATRIX", "STL MATRIX".
void read_define_late_keys(const ProfileFile& profile);
