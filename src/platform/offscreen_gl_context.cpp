// The EGL pbuffer context on the surfaceless platform. The default display
// needs an X server, so the display comes from eglGetPlatformDisplayEXT.
#include "platform/offscreen_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <memory>

// Each handle starts as EGL's "none" value, which lets destroy_offscreen_gl_context tell what was
// made and take a half-built context.
struct OffscreenGlContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
};

namespace {

const char* fail(const char** reason, const char* text) {
  if (reason) *reason = text;
  return text;
}

}  // namespace

OffscreenGlContext* create_offscreen_gl_context(int32_t width, int32_t height, const char** reason) {
  if (width < 1 || height < 1) {
    fail(reason, "the size is not positive");
    return nullptr;
  }
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_platform_display) {
    fail(reason, "eglGetPlatformDisplayEXT is missing");
    return nullptr;
  }
  auto made = std::make_unique<OffscreenGlContext>();
  made->display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  // Nothing is initialised yet on this path, so freeing the struct is enough; the later failures
  // must also terminate the display.
  if (made->display == EGL_NO_DISPLAY || !eglInitialize(made->display, &major, &minor)) {
    fail(reason, "the surfaceless EGL display cannot be initialised");
    return nullptr;
  }
  // The colour and depth sizes are minimums, so the chosen configuration may have more bits.
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                      EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                      EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
  if (!eglChooseConfig(made->display, config_attributes, &config, 1, &configs) || configs < 1) {
    eglTerminate(made->display);
    fail(reason, "no pbuffer configuration with desktop OpenGL");
    return nullptr;
  }
  const EGLint surface_attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  made->surface = eglCreatePbufferSurface(made->display, config, surface_attributes);
  // The bound API is per-thread state that eglCreateContext reads, and it starts as OpenGL ES;
  // without this call before the context is made, it would not be a desktop one.
  if (made->surface == EGL_NO_SURFACE || !eglBindAPI(EGL_OPENGL_API)) {
    eglTerminate(made->display);
    fail(reason, "the pbuffer surface cannot be made");
    return nullptr;
  }
  const EGLint context_attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                       EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  made->context = eglCreateContext(made->display, config, EGL_NO_CONTEXT, context_attributes);
  // A driver that refuses the profile request gets a second try with default attributes.
  if (made->context == EGL_NO_CONTEXT) made->context = eglCreateContext(made->display, config, EGL_NO_CONTEXT, nullptr);
  if (made->context == EGL_NO_CONTEXT || !make_offscreen_gl_context_current(made.get())) {
    // release() hands the struct over, because destroy_offscreen_gl_context frees it; with get()
    // it would be freed twice.
    destroy_offscreen_gl_context(made.release());
    fail(reason, "the desktop OpenGL context cannot be made current");
    return nullptr;
  }
  return made.release();
}

int make_offscreen_gl_context_current(OffscreenGlContext* context) {
  if (!context) return 0;
  // One pbuffer serves for both drawing and reading. EGL refuses a context that is current on
  // another thread.
  return eglMakeCurrent(context->display, context->surface, context->surface, context->context) ? 1 : 0;
}

void destroy_offscreen_gl_context(OffscreenGlContext* context) {
  if (!context) return;
  // Frees the struct on return, after the last use of its handles below.
  std::unique_ptr<OffscreenGlContext> owned(context);
  // EGL puts off destroying a context or surface while it is current, so the thread lets go of
  // them first.
  eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context->context != EGL_NO_CONTEXT) eglDestroyContext(context->display, context->context);
  if (context->surface != EGL_NO_SURFACE) eglDestroySurface(context->display, context->surface);
  eglTerminate(context->display);
}
