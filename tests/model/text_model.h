// A MeshModel made from OBJ text in memory, as load_obj makes one from a
// file (no material library, no texture), for the tests that draw it.
#pragma once

#include <string>

#include "model/mesh_model.h"
#include "model/obj_reader.h"
#include "tests/model/fake_disk.h"

inline void read_into(MeshModel& m, const std::string& obj) {
    FakeDisk disk;
    m.set_mesh(read_obj(obj.data(), obj.size(), ".", "m.obj", disk.api()));
}
