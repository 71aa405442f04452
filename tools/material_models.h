// Models that name many materials, for the loader's benchmark and tests: one
// triangle drawn `names` times, each face after a "usemtl" of a name of its
// own ("m0", "m1", ...).
#pragma once

#include <string>

// The OBJ text: three "v" lines, then "usemtl mK" and "f 1 2 3" for K from 0
// to names - 1.  library non-empty adds "mtllib <library>" as the first line.
std::string material_names_obj(long names, const std::string& library);

// The MTL text defining every name of material_names_obj(names, ...): for
// each K, "newmtl mK" and "Kd 0.5 0.5 0.5" (one colour, so one texture).
std::string material_names_mtl(long names);

// The same bytes with every "usemtl" and "mtllib" line made a comment of the
// same length: a model of the same size and faces naming no material.
std::string without_materials(const std::string& obj);
