// The tool length offset that follows from the current tool: the length from
// the tool base point, and the length as a vector for a turned head. Both
// write the interpreter's length state (and the offset memory's H entry of
// the current pot); they are called by the tool selection, the interpreter
// reset and the interpreter's G43 and rotary words. Stateless.
#pragma once

// The length offset of the current tool by "TOOL BASE POINT": BOTTOM 0,
// BALL-CENTER the corner radius of a ball or taper ball, F-CENTER the
// F-centre height, LENGTH-TOP the tool's length, ARBOR-TOP the tool solid's
// top height; for the last two "AUTO LENGTH POSITION" subtracts the corner
// radius (BALL-CENTER, balls only) or the F-centre height (F-CENTER), or
// puts the HEIDENHAIN TOOL CALL DL value into the wear (BOTTOM). The value
// goes to H and the wear to H wear of the current pot, which becomes the H
// number; the length and the pending length become H + H wear (plus the
// tool holder offset under ARBOR-TOP).
// Returns 1; 0 when the current pot has no offset slot (above 999): the
// length and the pending length are still set, the H number and the offset
// memory are left as they were.
int update_tool_base_point_offset();

// Sets the length offset vector for the head angle `angle` (degrees, the
// rotary 1 angle): (0, 0, length) under MAZAK on a machine not of TYPE
// LATHE without the vector length flag; otherwise (sin t, 0, cos t) x length,
// exact at the quarter turns. Never fails.
void update_length_offset_vector(double angle);
