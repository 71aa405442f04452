// Long, curved strokes (Hertzmann 1998): from its anchor a stroke walks
// both ways along the picture's edges -- normal to the luminance gradient of its
// layer's reference, smoothed as the structure tensor smooths it
// (painterly/layer_reference.h), a step of half its width at a time -- until
// it has reached its length, the smoothed gradient fades below a threshold,
// it leaves the model, or the picture departs from the stroke's colour.  It is drawn as a
// strip of quads with the brush stretched along it.  Window pixels
// throughout; no GL.
#pragma once

#include <vector>

struct LayerReference;

struct WindowPoint {
    double x = 0.0, y = 0.0;
};

struct StrokePathLimits {
    double step = 1.0;             // pixels per step: half the stroke's width
    double max_length = 0.0;       // pixels; under one step: no steps, a dab
    float curvature = 1.0f;        // 1 follows the edges, 0 keeps the first direction
    float gradient_threshold = 0;  // stops where the smoothed gradient's magnitude is below it (luminance per pixel)
    float colour_threshold = 0;    // stops where the reference is farther than this from the stroke's colour (RGB, 0..255)
};

// The most a path turns in one step, degrees: enough for the strip's quads
// to stay convex at a step of half the width.
constexpr double max_turn_degrees = 30.0;

// The path of a stroke through `start` with colour `rgb` (0..255): it walks
// both ways along the edges from there, up to half max_length each way, one
// point per step, the last step each way cut short where a limit is met
// within it (found by bisection), so that a stroke's length follows the
// picture smoothly; in order from the end that lies back from `heading`
// (degrees) to the end ahead of it.  Walking both ways makes the path the
// same whichever way round the edge's direction is taken, which a line has
// no way to tell; the heading (a stroke's own, fixed) decides only which end
// the brush starts from.  A single point: a dab.  The reference needs its
// tensor (add_reference_tensor).
std::vector<WindowPoint> trace_stroke_path(const LayerReference& reference, WindowPoint start, const float rgb[3],
                                           const StrokePathLimits& limits, double heading = 0.0);

struct StripCorner {
    double x = 0.0, y = 0.0;  // window pixels
    float s = 0.0f, t = 0.0f; // the brush's coordinates
};

// The quads of a stroke `width` pixels wide along `path` (two points or
// more), the path carried on by width / 2 past both ends so the brush's ends
// are not cut: four corners per quad, counter-clockwise, the brush's s
// running 0 to 1 along the whole strip and t 0 on the right, 1 on the left.
void stroke_strip(const std::vector<WindowPoint>& path, double width, std::vector<StripCorner>& corners);

// True when the four corners (in order) make a convex quad, wound
// counter-clockwise, with no corners repeated.
bool convex_quad(const StripCorner q[4]);
