#define GL_GLEXT_PROTOTYPES
#include "software_gl/split_draw.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gl_state/fixed_gl_state.h"
#include "base/parallel_for.h"
#include "base/usable_cores.h"
#include "model/mesh_arrays.h"
#include "model/mesh_draw.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"
#include "software_gl/depth_merge.h"
#include "software_gl/face_parts.h"
#include "software_gl/software_gl.h"

namespace {

// ---------------------------------------------------------------------------
// What the parts take from the caller, and the state they set up themselves
// ---------------------------------------------------------------------------

// The caller's colour, depth and stencil sizes, which the parts' buffers
// take exactly: they decide the rounding of every stored value.
struct BufferFormat {
    int alpha_bits = 0, depth_bits = 0, stencil_bits = 0;
    bool operator==(const BufferFormat& o) const {
        return alpha_bits == o.alpha_bits && depth_bits == o.depth_bits && stencil_bits == o.stencil_bits;
    }
};

// The state of one draw that the parts take from the caller; everything
// else they set up as the program does.
struct CallerInputs {
    float modelview[16], projection[16];
    int viewport[4];
    float clear_color[4];
    double clear_depth;
    float current_color[4];
    bool lighting;
    BufferFormat format;
    // The caller's window: window rows are stored top down, so a vertex's
    // stored row depends on the height, and the parts' surfaces take it.
    int surface_width, surface_height;
};

bool enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }

int get_int(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The state of the current context that the parts do not take from the
// caller but set up themselves (set_fixed_gl_state in a new context), as
// values to compare: wherever the caller's differ, the parts would not draw
// its pixels.  Left out: what CallerInputs carries, lighting on or off, and
// the 2D texture (the model's materials', set by set_material_texture_state).
std::vector<float> known_state() {
    std::vector<float> v;
    v.reserve(512);
    const auto flag = [&v](GLenum cap) { v.push_back(enabled(cap) ? 1.0f : 0.0f); };
    const auto ints = [&v](GLenum name, int count) {
        GLint values[4] = {};
        glGetIntegerv(name, values);
        v.insert(v.end(), values, values + count);
    };
    const auto floats = [&v](GLenum name, int count) {
        GLfloat values[16] = {};
        glGetFloatv(name, values);
        v.insert(v.end(), values, values + count);
    };
    static const GLenum caps[] = {
        GL_ALPHA_TEST, GL_AUTO_NORMAL, GL_BLEND, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3,
        GL_CLIP_PLANE4, GL_CLIP_PLANE5, GL_COLOR_LOGIC_OP, GL_COLOR_MATERIAL, GL_COLOR_SUM, GL_CULL_FACE,
        GL_DEPTH_CLAMP, GL_DEPTH_TEST, GL_DITHER, GL_FOG, GL_FRAGMENT_PROGRAM_ARB, GL_FRAMEBUFFER_SRGB,
        GL_MULTISAMPLE, GL_NORMALIZE, GL_POLYGON_OFFSET_FILL, GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE,
        GL_RASTERIZER_DISCARD, GL_RESCALE_NORMAL, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_ALPHA_TO_ONE,
        GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_VERTEX_PROGRAM_ARB};
    for (const GLenum cap : caps) flag(cap);
    static const GLenum single_ints[] = {
        GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK, GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA,
        GL_BLEND_DST_ALPHA, GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA, GL_CULL_FACE_MODE, GL_FRONT_FACE,
        GL_SHADE_MODEL, GL_PROVOKING_VERTEX, GL_LIGHT_MODEL_TWO_SIDE, GL_LIGHT_MODEL_LOCAL_VIEWER,
        GL_LIGHT_MODEL_COLOR_CONTROL, GL_CURRENT_PROGRAM, GL_ACTIVE_TEXTURE, GL_CLAMP_VERTEX_COLOR,
        GL_CLAMP_FRAGMENT_COLOR, GL_PERSPECTIVE_CORRECTION_HINT, GL_MAP_COLOR};
    for (const GLenum name : single_ints) ints(name, 1);
    ints(GL_POLYGON_MODE, 2);
    ints(GL_COLOR_WRITEMASK, 4);
    floats(GL_BLEND_COLOR, 4);
    floats(GL_LIGHT_MODEL_AMBIENT, 4);
    floats(GL_TEXTURE_MATRIX, 16);
    floats(GL_DEPTH_RANGE, 2);
    // glDrawPixels of the merged picture passes through these.
    static const GLenum transfer[] = {GL_RED_SCALE, GL_RED_BIAS, GL_GREEN_SCALE, GL_GREEN_BIAS, GL_BLUE_SCALE,
                                      GL_BLUE_BIAS, GL_ALPHA_SCALE, GL_ALPHA_BIAS, GL_DEPTH_SCALE, GL_DEPTH_BIAS};
    for (const GLenum name : transfer) floats(name, 1);

    GLint lights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    for (GLint i = 0; i < lights; ++i) {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        flag(light);
        if (!enabled(light)) continue;
        static const GLenum params[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION, GL_SPOT_DIRECTION,
                                        GL_SPOT_EXPONENT, GL_SPOT_CUTOFF, GL_CONSTANT_ATTENUATION,
                                        GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION};
        for (const GLenum p : params) {
            GLfloat values[4] = {};
            glGetLightfv(light, p, values);
            v.insert(v.end(), values, values + 4);
        }
    }
    for (const GLenum face : {GL_FRONT, GL_BACK}) {
        for (const GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS}) {
            GLfloat values[4] = {};
            glGetMaterialfv(face, p, values);
            v.insert(v.end(), values, values + 4);
        }
    }
    // Unit 0's environment: modulate, unless the caller chose otherwise.
    static const GLenum env_ints[] = {GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB, GL_COMBINE_ALPHA, GL_SRC0_RGB,
                                      GL_SRC1_RGB, GL_SRC2_RGB, GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA,
                                      GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB, GL_OPERAND0_ALPHA,
                                      GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    for (const GLenum name : env_ints) {
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
        v.push_back(static_cast<float>(value));
    }
    for (const GLenum name : {GL_RGB_SCALE, GL_ALPHA_SCALE}) {
        GLfloat value = 0;
        glGetTexEnvfv(GL_TEXTURE_ENV, name, &value);
        v.push_back(value);
    }
    GLfloat env_color[4] = {}, lod_bias = 0;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, env_color);
    glGetTexEnvfv(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, &lod_bias);
    v.insert(v.end(), env_color, env_color + 4);
    v.push_back(lod_bias);
    static const GLenum unit_caps[] = {GL_TEXTURE_1D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_RECTANGLE,
                                       GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (const GLenum cap : unit_caps) flag(cap);
    // The other units take part when any of their targets is enabled.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    const GLint active = get_int(GL_ACTIVE_TEXTURE);
    for (GLint u = 1; u < units; ++u) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
        flag(GL_TEXTURE_2D);
        for (const GLenum cap : unit_caps) flag(cap);
    }
    glActiveTexture(static_cast<GLenum>(active));
    return v;
}

// Fills in with the caller's state; false when the parts cannot take it
// (a buffer format, framebuffer or drawing area they do not reproduce).
bool read_caller_inputs(CallerInputs& in) {
    if (get_int(GL_RED_BITS) != 8 || get_int(GL_GREEN_BITS) != 8 || get_int(GL_BLUE_BITS) != 8 ||
        get_int(GL_SAMPLE_BUFFERS) != 0)
        return false;
    // Offscreen framebuffers store rows the other way up from window and
    // pbuffer surfaces, which moves edge pixels; the parts are drawn into
    // pbuffers, so the caller must draw into its window.
    if (get_int(GL_DRAW_FRAMEBUFFER_BINDING) != 0) return false;
    in.format.alpha_bits = get_int(GL_ALPHA_BITS);
    in.format.depth_bits = get_int(GL_DEPTH_BITS);
    in.format.stencil_bits = get_int(GL_STENCIL_BITS);
    if (in.format.depth_bits <= 0) return false;

    glGetIntegerv(GL_VIEWPORT, in.viewport);
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return false;
    unsigned width = 0, height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    in.surface_width = static_cast<int>(width);
    in.surface_height = static_cast<int>(height);
    const int* v = in.viewport;
    // A drawing area partly outside the window is drawn in one pass.
    if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > in.surface_width ||
        v[1] + v[3] > in.surface_height)
        return false;
    glGetFloatv(GL_MODELVIEW_MATRIX, in.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, in.projection);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, in.clear_color);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &in.clear_depth);
    glGetFloatv(GL_CURRENT_COLOR, in.current_color);
    in.lighting = enabled(GL_LIGHTING);
    return true;
}

// ---------------------------------------------------------------------------
// The model's textures, copied into the parts' contexts
// ---------------------------------------------------------------------------

// The client layout a texture of this internal format is read back and
// uploaded again in: its own channels, so that the copy gets the storage GL
// chose for the original (which decides how filtering rounds), and the
// alpha channel's place (-1: none, every texel opaque); 0 when not copied.
struct TexelLayout {
    GLenum format = 0;
    int channels = 0;
    int alpha = -1;
};

TexelLayout texel_layout(int internal_format) {
    switch (internal_format) {
        case 1: case GL_LUMINANCE: case GL_LUMINANCE8: return {GL_LUMINANCE, 1, -1};
        case 2: case GL_LUMINANCE_ALPHA: case GL_LUMINANCE8_ALPHA8: return {GL_LUMINANCE_ALPHA, 2, 1};
        case GL_ALPHA: case GL_ALPHA8: return {GL_ALPHA, 1, 0};
        case 3: case GL_RGB: case GL_RGB8: return {GL_RGB, 3, -1};
        case 4: case GL_RGBA: case GL_RGBA8: return {GL_RGBA, 4, 3};
        default: return {};
    }
}

// A texture's levels read back in their own channels, with what sampling
// needs, for one loaded model: (generation, source) name it.
struct TextureCopy {
    uint64_t generation = 0;  // the model's MeshModel::generation
    unsigned source = 0;      // the caller's texture name
    int internal_format = 0;
    int min_filter, mag_filter, wrap_s, wrap_t, base_level, max_level;
    float min_lod, max_lod, border[4];
    std::vector<int> widths, heights;
    std::vector<std::vector<uint8_t>> levels;
    bool opaque = true;
    bool usable = false;  // read back completely, in a format copied exactly
};

// The 2D texture `source` of a model loaded as `generation`: its levels and
// sampling, read back once; false when it cannot be copied exactly.  Binds
// `source`.
bool copy_texture(uint64_t generation, unsigned source, TextureCopy& t) {
    glBindTexture(GL_TEXTURE_2D, source);
    if (t.generation == generation && t.source == source) return t.usable;
    t = TextureCopy();
    t.generation = generation;
    t.source = source;
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    t.internal_format = format;
    const TexelLayout layout = texel_layout(format);
    if (layout.format == 0) return false;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &t.min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &t.mag_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &t.wrap_s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t.wrap_t);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &t.base_level);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &t.max_level);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, &t.min_lod);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, &t.max_lod);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, t.border);
    // Sampling state the copy does not carry must be at its defaults.
    GLfloat bias = 0.0f, anisotropy = 1.0f;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, compare = GL_NONE;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, &bias);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compare);
    if (bias != 0.0f || anisotropy != 1.0f || swizzle[0] != GL_RED || swizzle[1] != GL_GREEN ||
        swizzle[2] != GL_BLUE || swizzle[3] != GL_ALPHA || compare != GL_NONE)
        return false;
    begin_pixel_transfer(1);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    for (int level = 0; level < 32; ++level) {
        GLint w = 0, h = 0, level_format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT, &level_format);
        if (w <= 0 || h <= 0) break;
        if (level_format != format) {
            t.levels.clear();
            break;
        }
        const size_t channels = static_cast<size_t>(layout.channels);
        std::vector<uint8_t> texels(channels * static_cast<size_t>(w) * static_cast<size_t>(h));
        glGetTexImage(GL_TEXTURE_2D, level, layout.format, GL_UNSIGNED_BYTE, texels.data());
        if (layout.alpha >= 0)
            for (size_t i = static_cast<size_t>(layout.alpha); i < texels.size(); i += channels)
                if (texels[i] != 255) t.opaque = false;
        t.widths.push_back(w);
        t.heights.push_back(h);
        t.levels.push_back(std::move(texels));
    }
    end_pixel_transfer();
    t.usable = !t.levels.empty() && glGetError() == GL_NO_ERROR;
    return t.usable;
}

// ---------------------------------------------------------------------------
// The parts' contexts, one on each of the first kept threads
// ---------------------------------------------------------------------------

// A part's context, current on its kept thread for the life of the
// process, with its surface, its copies of the textures and its picture.
struct PartContext {
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int surface_width = 0, surface_height = 0;
    BufferFormat format;
    std::string renderer;
    std::vector<float> known_state;  // right after its set-up
    // The copies of the model's textures, by the caller's names, for the
    // model loaded as texture_generation.
    std::map<unsigned, unsigned> textures;
    uint64_t texture_generation = 0;
    MeshArrays batch;                // the corner records being sent
    std::vector<uint8_t> color;      // 4 bytes per drawing-area pixel, bottom row first
    std::vector<uint32_t> depth;
    bool drawn = false;
};

enum class PartsStatus { untried, ready, unusable };

struct PartContexts {
    PartsStatus status = PartsStatus::untried;
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<PartContext> parts;
};

// The surfaceless display of the parts' contexts.  Its renderer rasterises
// a part on the thread that draws it (LP_NUM_THREADS=0 while the display is
// set up; llvmpipe reads it then): rasteriser threads of its own would be
// shared by all parts and, with a flush after every batch of faces, keep the
// parts waiting on one another.  The variable is changed only here, on the
// caller's thread, while the kept threads and the renderer's own threads
// wait for work, and given back its value at once.
EGLDisplay open_part_display() {
    const auto get_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_display) return EGL_NO_DISPLAY;
    EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    const char* own = std::getenv("LP_NUM_THREADS");
    const std::string saved = own ? own : "";
    setenv("LP_NUM_THREADS", "0", 1);
    const bool initialised = eglInitialize(display, nullptr, nullptr) == EGL_TRUE;
    if (own)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
    return initialised ? display : EGL_NO_DISPLAY;
}

// On the part's kept thread: a context current there from now on, with the
// program's fixed GL state.
bool open_part_context(EGLDisplay display, PartContext& p) {
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    p.context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (p.context == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, p.context)) return false;
    p.renderer = current_gl_renderer();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    set_fixed_gl_state();
    p.known_state = known_state();
    return glGetError() == GL_NO_ERROR;
}

// The parts' contexts, opened on first use; null when they cannot be
// opened, when the pool is busy, or when their renderer is not the
// caller's.
PartContexts* part_contexts(const std::string& caller_renderer) {
    // Never destroyed: the contexts stay current on their kept threads
    // until the process ends.
    static PartContexts* contexts = new PartContexts;
    PartContexts& c = *contexts;
    if (c.status == PartsStatus::untried) {
        const size_t cores = static_cast<size_t>(usable_cores());
        const size_t count = std::min(kept_thread_count(), std::clamp<size_t>(cores / 2, 2, 8));
        if (cores < 2 || count < 2) {
            c.status = PartsStatus::unusable;
            return nullptr;
        }
        if (c.display == EGL_NO_DISPLAY) c.display = open_part_display();
        if (c.display == EGL_NO_DISPLAY) {
            c.status = PartsStatus::unusable;
            return nullptr;
        }
        c.parts.assign(count, PartContext());
        std::vector<char> opened(count, 0);
        // A busy pool runs nothing: tried again on the next draw.
        if (!run_on_kept_threads(count, [&](size_t k) { opened[k] = open_part_context(c.display, c.parts[k]); }))
            return nullptr;
        c.status = std::count(opened.begin(), opened.end(), 1) == static_cast<long>(count) ? PartsStatus::ready
                                                                                           : PartsStatus::unusable;
    }
    if (c.status != PartsStatus::ready) return nullptr;
    for (const PartContext& p : c.parts)
        if (p.renderer != caller_renderer) return nullptr;
    return &c;
}

// A pbuffer of the caller's window size and buffer sizes, current with the
// part's context.
bool fit_surface(EGLDisplay display, PartContext& p, int width, int height, const BufferFormat& format) {
    if (p.surface != EGL_NO_SURFACE && width == p.surface_width && height == p.surface_height && format == p.format)
        return true;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, p.context);
    if (p.surface != EGL_NO_SURFACE) eglDestroySurface(display, p.surface);
    p.surface = EGL_NO_SURFACE;
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                             EGL_ALPHA_SIZE, format.alpha_bits, EGL_DEPTH_SIZE, format.depth_bits,
                             EGL_STENCIL_SIZE, format.stencil_bits, EGL_SAMPLE_BUFFERS, 0, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, configs, 64, &count)) return false;
    // eglChooseConfig takes sizes as minimums; only an exact match draws the same.
    EGLConfig config = nullptr;
    for (EGLint i = 0; i < count && !config; ++i) {
        EGLint r, g, b, a, d, st;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &a);
        eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &d);
        eglGetConfigAttrib(display, configs[i], EGL_STENCIL_SIZE, &st);
        if (r == 8 && g == 8 && b == 8 && a == format.alpha_bits && d == format.depth_bits &&
            st == format.stencil_bits)
            config = configs[i];
    }
    if (!config) return false;
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    p.surface = eglCreatePbufferSurface(display, config, size);
    if (p.surface == EGL_NO_SURFACE) return false;
    if (!eglMakeCurrent(display, p.surface, p.surface, p.context)) return false;
    p.surface_width = width;
    p.surface_height = height;
    p.format = format;
    return true;
}

// ---------------------------------------------------------------------------
// Drawing one part
// ---------------------------------------------------------------------------

// The renderer keeps every triangle of a draw binned until its scene is
// rasterised; a flush after each batch of this many faces bounds that
// memory to a few megabytes a part instead of some 250 bytes a triangle of
// the whole part.
constexpr int32_t faces_per_batch = 4096;

struct PartJob {
    const MeshModel* model = nullptr;
    const CallerInputs* inputs = nullptr;
    // The copies of the textures the faces are drawn with, by the caller's
    // names; empty when the model is drawn untextured.
    const std::map<unsigned, TextureCopy>* textures = nullptr;
    std::vector<FaceRange> faces;          // one range per part, in drawing order
    // Per part: whether the current colour at its first face is white, as
    // a run of untextured faces before it leaves it in a draw in one pass.
    std::vector<char> starts_white;
};

void bind_texture_copy(PartContext& p, const TextureCopy& t) {
    if (p.texture_generation != t.generation) {
        for (const auto& named : p.textures) glDeleteTextures(1, &named.second);
        p.textures.clear();
        p.texture_generation = t.generation;
    }
    const bool made = p.textures.count(t.source) == 0;
    unsigned& copy = p.textures[t.source];
    if (made) glGenTextures(1, &copy);
    glBindTexture(GL_TEXTURE_2D, copy);
    if (made) {
        const GLenum layout = texel_layout(t.internal_format).format;
        begin_pixel_transfer(1);  // the levels were read back tightly packed
        for (size_t level = 0; level < t.levels.size(); ++level)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), t.internal_format, t.widths[level],
                         t.heights[level], 0, layout, GL_UNSIGNED_BYTE, t.levels[level].data());
        end_pixel_transfer();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.min_filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.mag_filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrap_s);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrap_t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, t.base_level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, t.max_level);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, t.min_lod);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, t.max_lod);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, t.border);
    }
    glEnable(GL_TEXTURE_2D);
}

// On the part's kept thread: the caller's inputs over the part context's
// own fixed state, the faces sent batch by batch, the picture read back.
void draw_part(EGLDisplay display, const PartJob& job, PartContext& p, const FaceRange& faces) {
    const CallerInputs& in = *job.inputs;
    const int* v = in.viewport;
    p.drawn = false;
    if (!fit_surface(display, p, in.surface_width, in.surface_height, in.format)) return;
    glViewport(v[0], v[1], v[2], v[3]);
    glClearColor(in.clear_color[0], in.clear_color[1], in.clear_color[2], in.clear_color[3]);
    glClearDepth(in.clear_depth);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(in.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(in.modelview);
    if (in.lighting)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (job.starts_white[static_cast<size_t>(&faces - job.faces.data())])
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    else
        glColor4fv(in.current_color);
    // The texture state of set_material_texture_state, with the copies.
    const auto material_state = [&](int32_t material) {
        const unsigned source = job.model->textured ? material_texture(*job.model, material) : 0;
        const auto copy = job.textures->find(source);
        if (source != 0 && copy != job.textures->end()) {
            bind_texture_copy(p, copy->second);
        } else {
            glDisable(GL_TEXTURE_2D);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
    };
    for (int32_t f = faces.first; f < faces.end; f += faces_per_batch) {
        build_face_corners(*job.model, f, std::min(faces.end, f + faces_per_batch), p.batch);
        send_mesh_corners(p.batch, {0, p.batch.corners.size() / 8}, material_state);
        glFlush();
    }
    const size_t pixels = static_cast<size_t>(v[2]) * static_cast<size_t>(v[3]);
    p.color.resize(4 * pixels);
    p.depth.resize(pixels);
    // Rows of 4-byte pixels and of 32-bit depths leave no gaps at any
    // alignment up to 4.
    begin_pixel_transfer(4);
    glReadPixels(v[0], v[1], v[2], v[3], GL_RGBA, GL_UNSIGNED_BYTE, p.color.data());
    glReadPixels(v[0], v[1], v[2], v[3], GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, p.depth.data());
    end_pixel_transfer();
    p.drawn = glGetError() == GL_NO_ERROR;
}

// ---------------------------------------------------------------------------
// The merged picture, written into the drawing area
// ---------------------------------------------------------------------------

void merge_parts(const std::vector<PartContext>& parts, std::vector<uint8_t>& picture) {
    const size_t pixel_count = parts[0].depth.size();
    picture.resize(4 * pixel_count);
    parallel_for(pixel_count, 1 << 14, [&](size_t begin, size_t end) {
        std::vector<const uint8_t*> colors;
        std::vector<const uint32_t*> depths;
        for (const PartContext& p : parts) {
            colors.push_back(p.color.data() + 4 * begin);
            depths.push_back(p.depth.data() + begin);
        }
        merge_by_depth(colors.data(), depths.data(), parts.size(), end - begin, picture.data() + 4 * begin);
    });
}

void write_merged(const CallerInputs& in, const std::vector<uint8_t>& picture) {
    write_rgba_pixels(in.viewport[0], in.viewport[1], in.viewport[2], in.viewport[3], picture.data());
}

// The normal and texture coordinate of the mesh's last corner made current,
// as a draw in one pass leaves them.
void leave_mesh_last_corner_current(const MeshModel& m) {
    if (m.face_count == 0) return;
    MeshArrays last;
    build_face_corners(m, m.face_count - 1, m.face_count, last);
    leave_last_corner_current(last);
}

// ---------------------------------------------------------------------------
// The split draw
// ---------------------------------------------------------------------------

bool draw_in_parts(MeshModel& m) {
    if (m.face_count < split_draw_min_faces) return false;
    // The parts send no colours of vertices.
    if (!m.vertex_colors.empty()) return false;
    const std::string renderer = current_gl_renderer();
    if (!is_software_rasteriser(renderer)) return false;
    // One caller at a time: the parts' contexts and buffers are shared.
    static std::mutex one_caller;
    std::unique_lock<std::mutex> lock(one_caller, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    PartContexts* contexts = part_contexts(renderer);
    if (!contexts) return false;

    CallerInputs inputs;
    if (!read_caller_inputs(inputs) || known_state() != contexts->parts[0].known_state) return false;
    // Which faces draw textured (with textures copied into the parts) and
    // where the first untextured one is, which leaves the colour white.
    // Per calling thread: each reads back the textures of its own context.
    static thread_local std::map<unsigned, TextureCopy> textures;
    for (auto it = textures.begin(); it != textures.end();)
        it = it->second.generation == m.generation ? std::next(it) : textures.erase(it);
    int32_t first_white = m.face_count;
    bool any_textured = false;
    int32_t previous = -2;
    unsigned source = 0;
    for (int32_t f = 0; f < m.face_count; ++f) {
        const int32_t material = face_material(m, f);
        if (material != previous) {
            previous = material;
            source = m.textured ? material_texture(m, material) : 0;
            if (source != 0 && (!copy_texture(m.generation, source, textures[source]) || !textures[source].opaque))
                return false;
        }
        if (source == 0)
            first_white = std::min(first_white, f);
        else
            any_textured = true;
    }
    // Opaque fragments: the lit alpha is the fixed material's, 1; the unlit
    // one the current colour's (white on untextured faces); either is
    // multiplied by the texture's.
    if (!inputs.lighting && any_textured && inputs.current_color[3] != 1.0f) return false;
    PartJob job;
    job.model = &m;
    job.inputs = &inputs;
    job.textures = &textures;
    job.faces = face_parts(m.face_count, contexts->parts.size());
    for (const FaceRange& part : job.faces) job.starts_white.push_back(first_white < part.first);
    const bool ran = run_on_kept_threads(contexts->parts.size(), [&](size_t k) {
        draw_part(contexts->display, job, contexts->parts[k], job.faces[k]);
    });
    if (!ran) return false;
    for (const PartContext& p : contexts->parts)
        if (!p.drawn) return false;

    // Kept between frames, so that the merge reuses its buffer.
    static std::vector<uint8_t> picture;
    merge_parts(contexts->parts, picture);
    write_merged(inputs, picture);
    // The state a draw in one pass leaves: the last material's texture
    // state, the colour white once an untextured face was drawn.
    set_material_texture_state(m, m.face_count > 0 ? face_material(m, m.face_count - 1) : -1);
    if (first_white < m.face_count) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    leave_mesh_last_corner_current(m);
    return true;
}

}  // namespace

bool draw_after_clear(MeshModel& model) {
    if (draw_in_parts(model)) return true;
    model.draw();
    return false;
}
