// Switches and measurements for the benchmark program.  The product never
// changes them: it runs the fast algorithms, which give the same anchors,
// order and angles as the literal ones and the same pictures up to rounding
// at stroke edges.
#pragma once

struct PainterlyOptions {
    bool literal_seeding = false;      // full scan of the face weights per anchor
    bool literal_sort = false;         // the quadratic exchange sort
    bool literal_orientation = false;  // the whole window evaluated for every stroke
    bool literal_submission = false;   // one immediate-mode quad per stroke between push and pop
};

// Read by seed_strokes and render_painterly at each call.
extern PainterlyOptions painterly_options;

// Milliseconds of the stages of one painterly frame.  With timings requested
// the GL stages end with glFinish, so their work is counted where it happens.
struct PainterlyTimings {
    double capture_ms = 0.0;      // both reference pictures drawn and read back
    double smooth_ms = 0.0;
    double edges_ms = 0.0;        // edge field; 0 without orientation
    double order_ms = 0.0;        // projection of every anchor and the sort
    double orientation_ms = 0.0;  // every stroke's angle; 0 without orientation
    double strokes_ms = 0.0;      // per-stroke attributes and drawing, angles excluded
    int strokes_drawn = 0;        // anchors inside the picture
};

// When not null, render_painterly overwrites *painterly_timings every call.
extern PainterlyTimings* painterly_timings;
