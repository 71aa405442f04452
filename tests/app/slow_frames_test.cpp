// Input while frames are slow: the program's own window and loop, with a
// display handler of the test's own that takes its time.  The events go
// through the X server (sent to the window, then read back by freeglut
// from its connection), so they wait in the queue as a user's would while a
// frame is drawn.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <unistd.h>

#include "app_state/app_state.h"
#include "app/control_actions.h"
#include "app/frame_loop.h"
#include "app/panel_view.h"
#include "tests/app/app_window.h"

namespace {

int frames = 0;

void slow_display() {
    on_display();
    usleep(200000);
    frames++;
}

// The main window, its X connection and the panel's X window.
struct XWindows {
    Display* display = nullptr;
    Window main = 0, panel = 0;
};

XWindows x_windows() {
    XWindows w;
    glutSetWindow(app.main_window);
    w.display = glXGetCurrentDisplay();
    w.main = glXGetCurrentDrawable();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (w.display && XQueryTree(w.display, w.main, &root, &parent, &children, &count) && count == 1)
        w.panel = children[0];
    if (children) XFree(children);
    return w;
}

void send(const XWindows& w, Window to, XEvent event, long mask) {
    event.xany.display = w.display;
    event.xany.window = to;
    XSendEvent(w.display, to, True, mask, &event);
}

// A press and release of button 1 at (x, y) of the panel.
void send_click(const XWindows& w, int x, int y) {
    XEvent e{};
    e.xbutton.root = DefaultRootWindow(w.display);
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.button = Button1;
    e.xbutton.same_screen = True;
    e.type = ButtonPress;
    send(w, w.panel, e, ButtonPressMask);
    e.type = ButtonRelease;
    e.xbutton.state = Button1Mask;
    send(w, w.panel, e, ButtonReleaseMask);
}

void send_key(const XWindows& w, Window to, KeySym key, unsigned state = 0) {
    XEvent e{};
    e.xkey.root = DefaultRootWindow(w.display);
    e.xkey.keycode = XKeysymToKeycode(w.display, key);
    e.xkey.state = state;
    e.xkey.same_screen = True;
    e.type = KeyPress;
    send(w, to, e, KeyPressMask);
    e.type = KeyRelease;
    send(w, to, e, KeyReleaseMask);
}

struct SlowFrames : ::testing::Test {
    void SetUp() override {
        reset_panel(on_control);
        ASSERT_TRUE(wait_for_panel(app.controls.record_button));
        windows = x_windows();
        ASSERT_NE(windows.panel, 0u) << "the panel is the main window's one subwindow";
        glutSetWindow(app.main_window);
        glutDisplayFunc(slow_display);
        frames = 0;
    }
    void TearDown() override {
        glutSetWindow(app.main_window);
        glutDisplayFunc(on_display);
    }
    // Runs the loop until `done` or 60 frames; the frames it took.
    template <typename Done>
    int frames_until(Done done) {
        XSync(windows.display, False);  // every event sent is now queued
        for (int i = 0; i < 60 && !done(); i++) {
            glutMainLoopEvent();
            on_idle();
        }
        return frames;
    }
    void click(const Control* control) {
        ASSERT_TRUE(panel_view_item_area(control, &x, &y, &w, &h)) << control->label;
        send_click(windows, x + w / 2, y + h / 2);
    }
    XWindows windows;
    int x = 0, y = 0, w = 0, h = 0;
};

// Frames took one input event each: a click acted minutes after it was made
// and typing a name took a frame a character.
TEST_F(SlowFrames, InputHandledOneEventPerFrame) {
    const std::string name = "abcdefghijklmnopqrstuvwxyz";
    // Keys go to the window under the pointer: the panel, or the picture
    // while the field is active.
    for (const Window to : {windows.panel, windows.main}) {
        SCOPED_TRACE(to == windows.panel ? "keys in the panel" : "keys in the picture");
        frames = 0;
        click(app.controls.avi_filename_text);
        send_key(windows, to, XK_a, ControlMask);
        send_key(windows, to, XK_BackSpace);
        for (char c : name) send_key(windows, to, XStringToKeysym(std::string(1, c).c_str()));
        EXPECT_LE(frames_until([&] { return get_text(app.controls.avi_filename_text) == name; }), 1)
            << "frames drawn before a click and 28 keys, all queued, were handled";
        EXPECT_EQ(get_text(app.controls.avi_filename_text), name);
        set_text(app.controls.avi_filename_text, "output.avi");
        usleep(400000);  // past the double-click time
    }

}

const Control* control_labelled(const std::string& label) {
    for (const auto& c : app.panel->controls)
        if (c->label == label) return c.get();
    return nullptr;
}

TEST_F(SlowFrames, ClickActedFramesLater) {
    set_float_val(app.controls.rotation_speed_y_spinner, 1.0f);
    click(control_labelled("Stop Rotating"));
    EXPECT_LE(frames_until([] { return get_float_val(app.controls.rotation_speed_y_spinner) == 0.0f; }), 1);
    EXPECT_EQ(get_float_val(app.controls.rotation_speed_y_spinner), 0.0f);
}

}  // namespace
