// A model with fine detail for judging how much of it a painting keeps: a
// ball of thin dark lines -- meridians and parallels every 15 degrees -- on
// a light ground, and the same ball without the lines, to tell line pixels
// from their ground.  Made here, so no file is downloaded.
#pragma once

#include <vector>

#include "tools/exported_models.h"

// "lines_ball.obj" with "lines_ball.mtl" and "lines.tga" (1024 x 512 texels:
// a warm light ground, lines 5 texels wide of near black, about 6 pixels at
// the program's framing of a 500 x 600 picture); "blank_ball.obj" with
// "blank_ball.mtl" and "blank.tga", the ground alone.  Both spheres of radius
// 1 about the origin, 48 gores by 24 bands.
std::vector<GeneratedFile> detail_models();
