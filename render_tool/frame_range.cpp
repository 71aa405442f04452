/*
 * Steps the pose through the skipped frames and, for painterly runs, throws away as many values of
 * rand as each would have drawn. The count is taken at the frame's own pose, so it comes before
 * the advance.
 */
#include "render_tool/frame_range.h"

#include <GL/gl.h>

#include <cstdlib>

#include "model/mesh_model.h"
#include "painterly_gl/paint_frame.h"
#include "painterly_gl/stroke_projection.h"

void advance_pose(float angles[3], const float speed[3]) {
    for (int axis = 0; axis < 3; ++axis) angles[axis] = angles[axis] + speed[axis];
}

int64_t replay_frames_before(MeshModel& model, const RenderOptions& options, const FrameViewSetter& set_view,
                             float angles[3]) {
    int64_t drawn = 0;
    for (int k = 0; k < options.first_frame; ++k) {
        if (options.painterly) {
            set_view(angles);
            const ProjectionState projection = read_projection_state();
            // Balances the push made by set_view; otherwise the modelview stack would fill up over
            // a long run of skipped frames.
            glPopMatrix();
            const int64_t draws =
                style_frame_rand_draws(model, options.style, projection, options.width, options.height);
            for (int64_t d = 0; d < draws; ++d) std::rand();
            drawn += draws;
        }
        advance_pose(angles, options.speed);
    }
    return drawn;
}
