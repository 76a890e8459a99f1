// The seam through which the shell hands a key to the 3D view's key handler
// (the view window installs it). This file owns the installed handler;
// without one a key for the view does nothing.
#pragma once

#include <cstdint>

using ViewKeyHandler = void (*)(int32_t key);

// Makes `handler` the view's key handler; nullptr removes it.
void install_view_key_handler(ViewKeyHandler handler);

// Hands the key-down of `key` (key_codes.h) to the view. Never fails.
void send_key_to_view(int32_t key);
