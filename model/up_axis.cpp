#include "model/up_axis.h"

#include <vector>

#include "model/mesh_model.h"

namespace {

void turn(std::vector<Vector3>& points, bool to_z_up) {
    for (Vector3& p : points) {
        if (to_z_up)
            p.set(p.x, p.z, -p.y);
        else
            p.set(p.x, -p.z, p.y);
    }
}

}  // namespace

void set_z_up(MeshModel& model, bool z_up) {
    if (model.z_up == z_up) return;
    turn(model.vertices, z_up);
    turn(model.normals, z_up);
    turn(model.anchors, z_up);
    model.z_up = z_up;
    model.min_coord = model.max_coord = 0.0f;
    model.compute_bounds();
    // Values changed in place are not seen by the arrays' own check.
    model.draw_arrays = MeshArrays();
}
