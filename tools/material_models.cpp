/*
 * Builds OBJ and MTL text that number their material names alike, and turns the material lines of
 * an OBJ into comments in place.
 */
#include "tools/material_models.h"

std::string material_names_obj(long names, const std::string& library) {
    std::string obj;
    if (!library.empty()) obj += "mtllib " + library + "\n";
    obj += "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (long k = 0; k < names; ++k) obj += "usemtl m" + std::to_string(k) + "\nf 1 2 3\n";
    return obj;
}

std::string material_names_mtl(long names) {
    std::string mtl;
    for (long k = 0; k < names; ++k) mtl += "newmtl m" + std::to_string(k) + "\nKd 0.5 0.5 0.5\n";
    return mtl;
}

std::string without_materials(const std::string& obj) {
    std::string out = obj;
    for (size_t at = 0; at < out.size();) {
        // Only the first byte changes, "usemtl m0" to "#semtl m0", so the offsets found for later
        // lines stay right.
        if (out.compare(at, 6, "usemtl") == 0 || out.compare(at, 6, "mtllib") == 0) out[at] = '#';
        const size_t lf = out.find('\n', at);
        at = lf == std::string::npos ? out.size() : lf + 1;
    }
    return out;
}
