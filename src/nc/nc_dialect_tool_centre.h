// Tool centre point control switched by the dialect words (HEIDENHAIN M128
// and M129, SIEMENS TRAORI and TRAFOOF). Stateless; works on the modal state
// and the positions.
#pragma once

// Length state 1, TCP mode 1 (unless the controller fixes the mode), TCP
// change marker 1, and the length from the tool base point. Never fails.
void start_dialect_tool_centre_control();

// When a length is on and "G49MODE" is KEEP, the G49 kept state becomes 1.
// Never fails.
void keep_length_state_for_g49();

// When TCP was on: TCP change marker 2 and the positions reset to the start
// point. Then TCP mode 0 (unless fixed), the status bar (during a run) and
// the menu check marks refreshed. Never fails.
void end_dialect_tool_centre_control();
