/*
 * Gives the ball's path in the assets folder, or writes the kiosk's files first, where text
 * returned by the writer means failure.
 */
#include "tests/render_tool/turntable_models.h"

#include "tools/exported_models.h"

std::string turntable_model(bool exported, const std::string& dir) {
    if (!exported) return std::string(BRUSHLUME_ASSETS_DIR) + "/beachball.obj";
    if (!write_generated_files(dir, exported_models()).empty()) return std::string();
    return dir + "/kiosk_mm.obj";
}
