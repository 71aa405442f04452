/*
 * Holds frames apart either by a GLX swap interval or by a timer, whichever start_frame_pacing
 * finds possible. The timed way spans two calls: pace_frame_start notes when a frame began, and
 * request_next_frame works out what is left of the period and arms a one-shot timer, with
 * `waiting` set until frame_due runs. Starting needs a current GLX context.
 */
#include "app/frame_pacing.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <cmath>
#include <cstring>

#include "app/frame_loop.h"
#include "app/status_view.h"
#include "app_state/app_state.h"

namespace {

Pacing pacing = Pacing::off;
// The interval last asked for, -1 before the first.
int interval_set = -1;
double frame_started = 0.0;
bool waiting = false;

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned);
SwapIntervalExt swap_interval_ext = nullptr;
SwapIntervalMesa swap_interval_mesa = nullptr;

// Looking for "GLX_EXT_swap_control" in a list that holds only "GLX_EXT_swap_control_tear" finds a
// match followed by "_", so the search moves on and returns false. A null list also gives false.
bool offers(const char* extensions, const char* name) {
    // Whole names only: one extension's name may begin another's.
    const size_t length = std::strlen(name);
    for (const char* at = extensions; at && (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// glXGetProcAddressARB can return a pointer even for an unsupported function, so the extension
// list is checked before this is called.
template <typename Function>
Function function_named(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// GLX_SGI_swap_control is not used: it cannot turn the wait off for a
// recording.
void set_swap_interval(int interval) {
    // Called on every frame, so an unchanged interval costs no GLX call.
    if (interval == interval_set) return;
    interval_set = interval;
    if (swap_interval_ext)
        swap_interval_ext(glXGetCurrentDisplay(), glXGetCurrentDrawable(), interval);
    else if (swap_interval_mesa)
        swap_interval_mesa(static_cast<unsigned>(interval));
}

void frame_due(int) {
    waiting = false;
    glutIdleFunc(on_idle);
    glutPostWindowRedisplay(app.main_window);
}

}  // namespace

void start_frame_pacing() {
    Display* display = glXGetCurrentDisplay();
    const char* extensions = display ? glXQueryExtensionsString(display, DefaultScreen(display)) : nullptr;
    if (offers(extensions, "GLX_EXT_swap_control"))
        swap_interval_ext = function_named<SwapIntervalExt>("glXSwapIntervalEXT");
    else if (offers(extensions, "GLX_MESA_swap_control"))
        swap_interval_mesa = function_named<SwapIntervalMesa>("glXSwapIntervalMESA");
    pacing = swap_interval_ext || swap_interval_mesa ? Pacing::swap_interval : Pacing::timed;
    if (pacing == Pacing::swap_interval) set_swap_interval(1);
}

void pace_frame_start(bool recording) {
    frame_started = status_clock_seconds();
    if (pacing == Pacing::swap_interval) set_swap_interval(recording ? 0 : 1);
}

void stop_frame_pacing() {
    // Must come before the pointers are cleared, or the interval of 1 would stay in force.
    if (pacing == Pacing::swap_interval) set_swap_interval(0);
    pacing = Pacing::off;
    swap_interval_ext = nullptr;
    swap_interval_mesa = nullptr;
    interval_set = -1;
}

double seconds_until_next_frame(Pacing how, bool recording, double started, double now) {
    if (how != Pacing::timed || recording) return 0.0;
    // A frame begun at 10.000 s with the clock at 10.004 leaves about 0.0127 s. One that took
    // 0.020 s gives a negative wait, returned as 0.
    const double wait = started + 1.0 / paced_frames_per_second - now;
    return wait > 0.0 ? wait : 0.0;
}

void request_next_frame(bool recording) {
    // A timer is already pending, and a second one would ask for an extra frame.
    if (waiting) return;
    const double wait = seconds_until_next_frame(pacing, recording, frame_started, status_clock_seconds());
    if (wait <= 0.0) {
        glutPostRedisplay();
        return;
    }
    waiting = true;
    // on_idle posts a redisplay itself, which would end the wait at once; frame_due puts it back.
    glutIdleFunc(nullptr);
    // Rounded up so that the frame is never asked for early: 12.7 ms becomes 13.
    glutTimerFunc(static_cast<unsigned>(std::ceil(wait * 1000.0)), frame_due, 0);
}
