#include "model/image_texture.h"

#define ILUT_USE_OPENGL
#include <IL/il.h>
#include <IL/ilut.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "model/disk_files.h"
#include "model/image_check.h"
#include "model/image_decode.h"
#include "model/pixel_transfer.h"

namespace {

// The image library's blocks come zero-filled: a decoder that leaves pixels
// unwritten (DevIL's, for BMP runs that end a row or the picture early or
// skip pixels, as the format allows) leaves them at colour 0 of the
// palette, not at whatever the memory held.
void* ILAPIENTRY zeroed_block(const ILsizei bytes) { return std::calloc(1, bytes); }
void ILAPIENTRY free_block(const void* block) { std::free(const_cast<void*>(block)); }

void zero_image_library_blocks() {
    static const bool zeroed = [] {
        ilSetMemory(zeroed_block, free_block);
        return true;
    }();
    (void)zeroed;
}

size_t format_channels(ILint format) {
    switch (format) {
    case IL_COLOUR_INDEX:
    case IL_ALPHA:
    case IL_LUMINANCE: return 1;
    case IL_LUMINANCE_ALPHA: return 2;
    case IL_RGB:
    case IL_BGR: return 3;
    case IL_RGBA:
    case IL_BGRA: return 4;
    default: return 0;
    }
}

size_t type_bytes(ILint type) {
    switch (type) {
    case IL_BYTE:
    case IL_UNSIGNED_BYTE: return 1;
    case IL_SHORT:
    case IL_UNSIGNED_SHORT:
    case IL_HALF: return 2;
    case IL_INT:
    case IL_UNSIGNED_INT:
    case IL_FLOAT: return 4;
    case IL_DOUBLE: return 8;
    default: return 0;
    }
}

// The bound image as the library decoded it is what its upload will read:
// its buffer as long as its sides, format and type make it (DevIL gives a
// PNM of two-byte samples half the buffer its type needs, which
// pnm_with_one_byte_samples keeps it from), and colour indices that all
// name an entry of its palette (DevIL reads the colour of any index, beyond
// the palette of a PNG, TGA or BMP too).
bool decoded_image_sound() {
    const size_t width = static_cast<size_t>(ilGetInteger(IL_IMAGE_WIDTH));
    const size_t height = static_cast<size_t>(ilGetInteger(IL_IMAGE_HEIGHT));
    const size_t depth = static_cast<size_t>(ilGetInteger(IL_IMAGE_DEPTH));
    const ILint format = ilGetInteger(IL_IMAGE_FORMAT), type = ilGetInteger(IL_IMAGE_TYPE);
    const size_t bytes = width * height * depth * format_channels(format) * type_bytes(type);
    if (bytes == 0 || bytes != static_cast<size_t>(ilGetInteger(IL_IMAGE_SIZE_OF_DATA))) return false;
    if (format != IL_COLOUR_INDEX) return true;
    return type == IL_UNSIGNED_BYTE &&
           indices_within_palette(ilGetData(), bytes, static_cast<size_t>(ilGetInteger(IL_PALETTE_NUM_COLS)));
}

// The texture ILUT makes of the bound image, as ilutGLLoadImage makes it
// of a file (ilutGLBindTexImage); 0 when there is none.  The image is
// deleted and the library's error queue emptied (the next load should not
// find a failed one's errors).
unsigned upload_and_delete(ILuint image, bool decoded) {
    const unsigned texture = decoded ? ilutGLBindTexImage() : 0;
    ilDeleteImages(1, &image);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return texture;
}

// The checked bytes decoded by the library's decoder for the file name's
// extension, the one ilutGLLoadImage would take.
unsigned texture_by_image_library(const std::string& path, const std::string& bytes) {
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    const bool decoded = ilLoadL(ilTypeFromExt(path.c_str()), bytes.data(), static_cast<ILuint>(bytes.size())) &&
                         decoded_image_sound();
    return upload_and_delete(image, decoded);
}

unsigned texture_of_samples(const DecodedImage& decoded) {
    static const ILenum formats[] = {0, IL_LUMINANCE, IL_LUMINANCE_ALPHA, IL_RGB, IL_RGBA};
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    const bool made = decoded.channels >= 1 && decoded.channels <= 4 &&
                      ilTexImage(static_cast<ILuint>(decoded.width), static_cast<ILuint>(decoded.height), 1,
                                 static_cast<ILubyte>(decoded.channels), formats[decoded.channels], IL_UNSIGNED_BYTE,
                                 const_cast<uint8_t*>(decoded.samples.data()));
    // Rows from the top, as DevIL's own PNG and PNM decoders leave them:
    // the upload turns the picture over for GL.
    if (made) ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    return upload_and_delete(image, made);
}

// A new texture of one level, left bound: `filter` both ways, `wrap` on
// both axes, `internal_format` as glTexImage2D takes it.
GLuint new_texture(int width, int height, int channels, const uint8_t* texels, GLint filter, GLint wrap,
                   GLint internal_format) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    begin_pixel_transfer(1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal_format, width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    end_pixel_transfer();
    return name;
}

}  // namespace

unsigned load_image_texture(const std::string& path) {
    zero_image_library_blocks();
    std::string bytes;
    int max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (read_whole_file(path, max_image_file_bytes, bytes) != FileRead::read ||
        !image_file_acceptable(path, bytes.data(), bytes.size(), max_side))
        return 0;
    try {
        if (image_decoder_for(path, bytes.data(), bytes.size()) == ImageDecoder::image_library) {
            std::string one_byte;
            if (pnm_with_one_byte_samples(bytes.data(), bytes.size(), one_byte)) bytes.swap(one_byte);
            return texture_by_image_library(path, bytes);
        }
        DecodedImage decoded;
        if (!decode_with_stb(bytes.data(), bytes.size(), decoded)) return 0;
        std::string().swap(bytes);
        return texture_of_samples(decoded);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

unsigned make_image_texture(int width, int height, int channels, const uint8_t* texels) {
    // The image library's texture takes the channel count for its format.
    return new_texture(width, height, channels, texels, GL_LINEAR, GL_REPEAT, channels);
}

std::array<uint8_t, 3> color_texel(const float rgb[3]) {
    std::array<uint8_t, 3> texel{};
    for (int k = 0; k < 3; ++k) {
        const float c = rgb[k] < 0.0f ? 0.0f : rgb[k] > 1.0f ? 1.0f : rgb[k];
        texel[static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround(c * 255.0f));
    }
    return texel;
}

unsigned make_nearest_texture(int width, int height, int channels, const uint8_t* texels) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const GLint format = channels == 4 ? GL_RGBA : GL_RGB;
    const GLuint name = new_texture(width, height, channels, texels, GL_NEAREST, GL_CLAMP_TO_EDGE, format);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return name;
}

unsigned make_color_texture(const uint8_t rgb[3]) { return make_nearest_texture(1, 1, 3, rgb); }
