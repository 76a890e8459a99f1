// The offscreen GL context that the view tests draw into: made once per test
// program (an EGL pbuffer on Mesa's surfaceless platform) with the scene's
// list numbers reserved. A test skips when no such context can be had.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>

#include "platform/offscreen_gl_context.h"
#include "view/scene_lists.h"

constexpr int32_t kTestViewWidth = 320;
constexpr int32_t kTestViewHeight = 240;

// The program's context, made at the first call; nullptr when unavailable.
inline OffscreenGlContext* test_gl_context() {
  static OffscreenGlContext* context = [] {
    const char* reason = "";
    OffscreenGlContext* made = create_offscreen_gl_context(kTestViewWidth, kTestViewHeight, &reason);
    if (made) reserve_scene_display_lists();
    else std::fprintf(stderr, "no offscreen GL context: %s\n", reason);
    return made;
  }();
  if (context) make_offscreen_gl_context_current(context);
  return context;
}

#define REQUIRE_GL_CONTEXT()                            \
  if (!test_gl_context()) {                             \
    GTEST_SKIP() << "no offscreen OpenGL context";      \
  }

// The build folder's place for pictures a person looks at.
inline std::string view_artefact_path(const std::string& name) { return std::string(ZELMOR_VIEW_ARTEFACTS) + "/" + name; }
