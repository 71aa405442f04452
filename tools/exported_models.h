// Models written the way modelling tools export them, for the end-to-end
// tests and the README's pictures: in millimetres, away from the origin,
// with CRLF line ends, object and group lines, several materials (images
// and a colour), a concave polygon and a face before any "usemtl".
#pragma once

#include <string>
#include <vector>

struct GeneratedFile {
    std::string name;   // file name, no folder
    std::string bytes;
};

// "kiosk_mm.obj" with "kiosk_mm.mtl", "walls.tga" and "roof.tga": a box of
// 1200 x 800 x 600 mm standing on the floor off the origin (x from 600 to
// 1800, z from -400 to 200), its walls and roof in
// two images, a twelve-pointed concave star on its front in a colour only,
// its floor before any "usemtl".  "ball_mm.obj": a sphere of radius 250 mm
// resting on the floor (y from 0 to 500), no material library.
std::vector<GeneratedFile> exported_models();

// Writes each file into `folder` (which must exist) under its name; the name
// of the first that cannot be written, or empty when all were.
std::string write_generated_files(const std::string& folder, const std::vector<GeneratedFile>& files);
