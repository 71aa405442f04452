// Meshes, textures and GL state shared by the drawing tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A mesh of mixed triangles and quads at random, overlapping, with random
// normals and texture coordinates, most corners indexed all three ways.
std::string random_mesh(unsigned seed, int faces);

// size x size RGB texels of a coloured checker board.
std::vector<uint8_t> checker_rgb(int size);

// A size x size texture of the given texels (3 or 4 bytes each, as
// components says), linear minification, no mipmaps.
unsigned make_square_texture(const std::vector<uint8_t>& texels, int size, int components = 3);

// The app's fixed state: depth, blending, one light at the eye, the frustum.
void app_state();
