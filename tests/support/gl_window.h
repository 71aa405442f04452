// The one GL window of a test process, opened and set up the way the
// program opens and sets up its main window, so that GL tests run under the
// state the program really has: the image library's OpenGL set-up changes
// GL state (ilutRenderer(ILUT_OPENGL) sets GL_PACK_ALIGNMENT to 1, for one).
// Needs a display (the test command's Xvfb); software GL unless
// LIBGL_ALWAYS_SOFTWARE already says otherwise.
#pragma once

// On the first call: glutInit, a double-buffered RGB window with depth of
// width x height pixels, then ilInit, iluInit and ilutRenderer(ILUT_OPENGL)
// as start-up calls them.  Later calls resize the window when its size
// differs.  Leaves the window current and returns its GLUT id.
int open_test_window(int width, int height);

// The program's GL state on a drawing area of width x height pixels at the
// window's origin: black clear colour, the viewport and projection of the
// main window's reshape (set_view_projection), the modelview at identity,
// then set_fixed_gl_state.
void set_program_gl_state(int width, int height);
