// Image files made into GL textures by the image library, for the brush and
// for a model's texture.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Creates a GL texture from the image file at path as DevIL's
// ilutGLLoadImage does (internal format, filters, one level), from the
// bytes that image_file_acceptable (model/image_check.h) passed for the
// current context's largest texture (at most max_image_file_bytes,
// model/disk_files.h): decoded by the image library (a PNM of two-byte
// samples as pnm_with_one_byte_samples makes it, model/image_decode.h), or
// by stb_image where image_decoder_for says so, and handed to the library's
// upload.  Its GL name, or 0 when the file cannot be read, is refused or
// does not decode into a sound picture.  Needs the image library
// initialised for OpenGL and a current GL context; the first call makes
// the library's memory blocks zero-filled from then on.
unsigned load_image_texture(const std::string& path);

// A texture of an image in memory, made as ilutGLLoadImage makes one from an
// image file: the channel count as internal format, linear filters, repeating
// wrap, one level, left bound.  texels: width x height texels of `channels`
// (3: RGB, 4: RGBA) bytes, rows bottom first without gaps.  Its GL name.
unsigned make_image_texture(int width, int height, int channels, const uint8_t* texels);

// The byte a material colour component (0..1) becomes in a texel, rounded
// to nearest.
std::array<uint8_t, 3> color_texel(const float rgb[3]);

// A texture of width x height texels of `channels` (3: RGB, 4: RGBA) bytes
// each, rows bottom first without gaps, sampled nearest and clamped to its
// edges, one level; the texture binding is left as it was.  Its GL name.
unsigned make_nearest_texture(int width, int height, int channels, const uint8_t* texels);

// A texture of one texel of these red, green and blue bytes
// (make_nearest_texture), for a material that has a colour and no image:
// it tints the lit surface as a texture of that colour would.
unsigned make_color_texture(const uint8_t rgb[3]);
