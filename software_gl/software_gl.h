// Where the program works differently on Mesa's software rasteriser
// (llvmpipe), which rasterises on the CPU with threads of its own, and why.
// Every choice here acts only when the GL draws with llvmpipe and is the
// plain choice on a hardware GL, where it changes nothing:
// - large meshes drawn in parts, each on a kept thread in a context of its
//   own (split_draw.h; the parts' display is opened with LP_NUM_THREADS=0);
// - offscreen surfaces a little wider than their drawing area
//   (offscreen_surface_width);
// - brushlume-render planning the next painterly frame while the strokes
//   of the one before are rasterised (overlap_frames).
// None of them changes a pixel.  One more, which does: brushlume-render's
// strokes painted by the program's own CPU painter rather than the GL's
// (cpu_painter_by_default).
#pragma once

#include <string>

// True when a GL_RENDERER string names llvmpipe.
bool is_software_rasteriser(const std::string& renderer);

// The current context's GL_RENDERER, or "" without one.
std::string current_gl_renderer();

// How wide an offscreen surface is for a drawing area `width` pixels wide.
// On llvmpipe: at least as wide, in whole columns of 64 pixels, an odd
// number of them.  Measured there: 20000 strokes in a 500 x 600 area draw
// about 3% faster into a buffer 576 or 800 pixels wide than into one 500 or
// 512 wide, with the same pixels in the area (as in the window, whose
// framebuffer is wider than its drawing area by the panel); an odd number of
// 64-pixel columns is what the faster widths have in common.  Elsewhere:
// `width`.
int offscreen_surface_width(int width, bool software);

// Whether brushlume-render's strokes are painted by the CPU painter
// (cpu_paint/) when no --painter says: when `renderer` (GL_RENDERER) names
// one of Mesa's software rasterisers, llvmpipe or softpipe, which spend most
// of a painterly frame filling strokes that our painter fills in a third to
// a half of the time.  On a GPU: false.
bool cpu_painter_by_default(const std::string& renderer);

// Whether brushlume-render plans painterly frame k + 1 while GL rasterises
// frame k's strokes.  On llvmpipe with `cores` of 8 or more: measured at
// 20000 strokes, that is 2 to 7% faster with 10 to 13 cores, even with 8,
// and 1 to 2% slower with 4 (the planning takes cores that the rasteriser's
// threads, one per core, keep busy).  On a hardware GL the strokes are not
// rasterised on the CPU: false.
bool overlap_frames(int cores, bool software);
