// A range of a turntable run, frames K to K + N - 1, started without drawing
// frames 0 to K - 1.  What those frames leave behind for the ones after is
// their pose, advanced by one float sum per axis and frame, and the values
// of the process-wide rand their strokes drew (two per stroke inside the
// picture, none with steady strokes: painterly_gl/paint_frame.h); both are replayed here exactly, so
// the range's frames are the whole run's, byte for byte.
#pragma once

#include <cstdint>
#include <functional>

#include "render_tool/render_options.h"

class MeshModel;

// One frame's advance of the pose, as the frame loop makes it: each angle
// plus its speed (degrees), the sum stored as a 32-bit float, X, Y, Z.
void advance_pose(float angles[3], const float speed[3]);

// GL: sets up the matrices and viewport of the frame at pose `angles`, with
// the modelview pushed, exactly as the frame itself sets them; draws nothing.
using FrameViewSetter = std::function<void(const float angles[3])>;

// GL: replays frames 0 to options.first_frame - 1 of the run.  `angles`
// holds the pose of frame 0 and is left at that of the first frame;
// painterly frames draw from rand what their strokes would (projected with
// the matrices `set_view` leaves in the current context, which is popped
// after each), plain frames draw nothing.  The model is seeded; a style's
// layer anchors are placed.  Returns how many values of rand were drawn.
int64_t replay_frames_before(MeshModel& model, const RenderOptions& options, const FrameViewSetter& set_view,
                             float angles[3]);
