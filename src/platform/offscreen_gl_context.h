// An OpenGL context of our own without a display server: an EGL pbuffer
// context with the desktop OpenGL API (compatibility profile) on Mesa's
// surfaceless platform. Tests and runs without a display draw the view into
// it; the view's drawing code only needs some context to be current.
#pragma once

#include <cstdint>

struct OffscreenGlContext;  // opaque; made by create_offscreen_gl_context

// Makes an offscreen context of `width` x `height` pixels (RGB 8 bits, depth
// 24, double-buffer free pbuffer) and makes it current on the calling thread.
// Returns the context, or nullptr when EGL, the surfaceless platform or a
// desktop GL context cannot be had (`*reason`, when given, then names the
// failing step; a static text).
OffscreenGlContext* create_offscreen_gl_context(int32_t width, int32_t height, const char** reason);

// Makes `context` current on the calling thread again. Returns 1, or 0 on
// failure.
int make_offscreen_gl_context_current(OffscreenGlContext* context);

// Releases `context` (current or not); nullptr does nothing.
void destroy_offscreen_gl_context(OffscreenGlContext* context);
