// The models the turntable tests paint: the sample ball, or the kiosk a
// modelling tool exported (tools/exported_models.h).
#pragma once

#include <string>

// The sample ball's path, or, when `exported`, the kiosk's, its files first
// written into `dir`; empty when they could not be written there.
std::string turntable_model(bool exported, const std::string& dir);
