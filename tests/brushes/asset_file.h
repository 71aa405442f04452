// The bytes of a file the generator wrote into assets/, for comparing with
// what it makes now; empty when the file is missing.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string asset_file_bytes(const std::string& relative_path) {
    std::ifstream in(std::string(BRUSHLUME_ASSETS_DIR) + "/" + relative_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
