// The models the turntable tests paint: the sample ball of assets/, or the
// kiosk a modelling tool exported (millimetres, off the origin, several
// materials), written into a scratch folder.
#pragma once

#include <string>

#include "tools/exported_models.h"

// The path of the model to paint; empty when the kiosk's files could not be
// written into `folder`.
inline std::string turntable_model(bool exported_kiosk, const std::string& folder) {
    if (!exported_kiosk) return std::string(BRUSHLUME_ASSETS_DIR) + "/beachball.obj";
    if (!write_generated_files(folder, exported_models()).empty()) return std::string();
    return folder + "/kiosk_mm.obj";
}
