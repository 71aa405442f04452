#include "tests/render_tool/turntable_models.h"

#include <fstream>

#include "tools/exported_models.h"

std::string turntable_model(bool exported, const std::string& dir) {
    if (!exported) return std::string(BRUSHLUME_ASSETS_DIR) + "/beachball.obj";
    for (const GeneratedFile& f : exported_models()) std::ofstream(dir + "/" + f.name, std::ios::binary) << f.bytes;
    return dir + "/kiosk_mm.obj";
}
