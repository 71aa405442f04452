/*
 * Draws a mesh in parts on a pool of threads and puts the merged picture into the caller's window,
 * or falls back to the mesh's own draw. On the calling thread try_split gathers the GL state and
 * texture, fills a Job with one Part per range of corners and blocks in WorkerPool::run. Each
 * Worker replays the state in its own context, draws its parts and reads colour and depth back.
 * Refusals and failures all come before the merged picture is written, so the fallback finds the
 * cleared area untouched. The pool's counters are shared under one mutex; the texture copy, job
 * and merged picture are kept per calling thread.
 */
#define GL_GLEXT_PROTOTYPES
#include "model/split_draw.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/depth_merge.h"
#include "model/mesh_draw.h"
#include "model/mesh_model.h"
#include "model/pixel_transfer.h"

namespace {

// Lights GL_LIGHT0 to GL_LIGHT7 are carried over, both when the state is read and when it is set.
constexpr int max_lights = 8;

// The caller's colour, depth and stencil sizes, which the workers' buffers
// take exactly: they decide the rounding of every stored value.
struct BufferFormat {
    int alpha_bits = 0, depth_bits = 0, stencil_bits = 0;
    // Worker::make_surface uses this to decide whether its pbuffer can be kept for the next job.
    bool operator==(const BufferFormat& o) const {
        return alpha_bits == o.alpha_bits && depth_bits == o.depth_bits && stencil_bits == o.stencil_bits;
    }
};

// The values after `enabled` are filled and used only when it is true: copy_state and apply_state
// both skip a light that is off, so they stay unset for it.
struct LightCopy {
    bool enabled = false;
    float ambient[4], diffuse[4], specular[4], position[4], spot_direction[4];
    float spot_exponent, spot_cutoff, attenuation[3];
};

// Material of one side: ambient, diffuse, specular, emission, shininess.
struct MaterialCopy {
    // First index in the order ambient, diffuse, specular, emission, which the `colors` tables in
    // copy_state and apply_state must share; colors[1][3] is therefore the diffuse alpha.
    float colors[4][4];
    float shininess;
};

// The caller's state that a part's picture depends on.  Positions and spot
// directions of lights are kept in eye coordinates, as GL stores them, and
// set again under an identity modelview.
struct StateCopy {
    // A field here needs two ends: copy_state reads it in the caller's context and apply_state
    // sets it in the worker's. State that affects the picture and is not carried has to make
    // copy_state return false instead.
    float modelview[16], projection[16], texture_matrix[16];
    // x, y, width, height in window pixels. Every part is drawn with this whole viewport, so a
    // pixel has the same index in all the pictures.
    int viewport[4];
    double depth_range[2];
    float clear_color[4];
    double clear_depth;
    bool lighting, blend, normalize, rescale_normal, cull_face, two_side, local_viewer;
    int cull_mode, front_face, shade_model, color_control, tex_env_mode;
    float tex_env_color[4], light_model_ambient[4], current_color[4];
    LightCopy lights[max_lights];
    MaterialCopy materials[2];  // front, back
    BufferFormat format;
    // The caller's window: window rows are stored top down, so a vertex's
    // stored row depends on the height, and the parts' surfaces take it.
    int surface_width, surface_height;
};

// A texture's levels read back in their own channels, with what sampling
// needs.
struct TextureCopy {
    // Together with `source` this is the key of the copy: copy_texture reads back again, and a
    // worker uploads again, when either differs.
    uint64_t arrays_serial = 0;  // the model's MeshArrays::build_serial
    unsigned source = 0;         // the caller's texture name
    int internal_format = 0;
    int min_filter, mag_filter, wrap_s, wrap_t, base_level, max_level;
    float min_lod, max_lod, border[4];
    std::vector<int> widths, heights;
    std::vector<std::vector<uint8_t>> levels;
    // Cleared by the first texel whose alpha is below 255; stays true for layouts that have no
    // alpha channel.
    bool opaque = true;
    bool usable = false;  // read back completely, in a format copied exactly
};

// One consecutive run of the mesh's corners and the picture it gives. During a job a part is
// touched by a single worker, so its buffers need no lock.
struct Part {
    CornerRange corners;
    std::vector<uint8_t> color;  // 4 bytes per drawing-area pixel, bottom row first
    std::vector<uint32_t> depth;
    // Set by run_part alone; one part left false makes try_split drop the whole split.
    bool drawn = false;
};

// What WorkerPool::run hands to the workers. The three pointers are borrowed and shared for
// reading, so what they point at must stay unchanged until run returns; each worker writes just to
// its own parts.
struct Job {
    const MeshArrays* arrays = nullptr;
    const StateCopy* state = nullptr;
    const TextureCopy* texture = nullptr;  // null: untextured
    std::vector<Part> parts;
};

// The client layout a texture of this internal format is read back and
// uploaded again in: its own channels, so that the copy gets the storage GL
// chose for the original (which decides how filtering rounds), and the
// alpha channel's place (-1: none, every texel opaque); 0 when not copied.
struct TexelLayout {
    GLenum format = 0;
    int channels = 0;
    int alpha = -1;
};

// The plain numbers 1 to 4 are GL's old way of naming an internal format by its channel count.
// Whatever is not listed gets format 0, which copy_texture takes as a refusal. For GL_RGBA8 the
// result is 4 channels with alpha at byte 3, so the alphas of a level lie at bytes 3, 7, 11 and so
// on.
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

// One worker thread with its own context and framebuffer.
class Worker {
public:
    bool start(EGLDisplay display);
    void run_part(const Job& job, Part& part);
    // Written by start on the worker's thread and read by WorkerPool::get once the pool's start
    // has waited for that thread.
    std::string renderer;

private:
    bool make_surface(int width, int height, const BufferFormat& format);
    void apply_state(const StateCopy& s);
    void bind_texture(const TextureCopy& t);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    // Made once in start and kept; the surface below is replaced under it when the caller's window
    // size or buffer sizes change.
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    int surface_width_ = 0, surface_height_ = 0;
    BufferFormat format_;
    unsigned texture_ = 0;
    // Serial and source of the texture now held in texture_. The initial source 0 matches no real
    // texture, since try_split takes a texture only when its name is not 0, so the first use
    // uploads.
    uint64_t texture_serial_ = 0;
    unsigned texture_source_ = 0;
};

// Must run on the thread that will draw: the bound API and the current context both belong to the
// calling thread in EGL.
bool Worker::start(EGLDisplay display) {
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    // Made without a config because the caller's buffer sizes are not known yet; make_surface can
    // then pair the same context with whichever config fits. It shares no objects with another
    // context, so every worker uploads its own copy of the texture.
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (context_ == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return false;
    const GLubyte* name = glGetString(GL_RENDERER);
    renderer = name ? reinterpret_cast<const char*>(name) : "";
    return true;
}

// Makes a pbuffer of this size and format current, reusing the present one when nothing changed.
// On failure it returns false; if no new surface could be made, surface_ is EGL_NO_SURFACE and the
// next call tries again from the start.
bool Worker::make_surface(int width, int height, const BufferFormat& format) {
    if (surface_ != EGL_NO_SURFACE && width == surface_width_ && height == surface_height_ && format == format_)
        return true;
    // The old surface is released first, because EGL puts off destroying a surface for as long as
    // it is current. The context stays current without a surface.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    surface_ = EGL_NO_SURFACE;
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                             EGL_ALPHA_SIZE, format.alpha_bits, EGL_DEPTH_SIZE, format.depth_bits,
                             EGL_STENCIL_SIZE, format.stencil_bits, EGL_SAMPLE_BUFFERS, 0, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display_, wanted, configs, 64, &count)) return false;
    // eglChooseConfig takes sizes as minimums; only an exact match draws the same.
    EGLConfig config = nullptr;
    for (EGLint i = 0; i < count && !config; ++i) {
        EGLint r, g, b, a, d, st;
        eglGetConfigAttrib(display_, configs[i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(display_, configs[i], EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(display_, configs[i], EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(display_, configs[i], EGL_ALPHA_SIZE, &a);
        eglGetConfigAttrib(display_, configs[i], EGL_DEPTH_SIZE, &d);
        eglGetConfigAttrib(display_, configs[i], EGL_STENCIL_SIZE, &st);
        // For a caller with 0 alpha, 24 depth and 8 stencil bits, a config with 8 alpha bits is
        // passed over even though EGL lists it as good enough.
        if (r == 8 && g == 8 && b == 8 && a == format.alpha_bits && d == format.depth_bits &&
            st == format.stencil_bits)
            config = configs[i];
    }
    if (!config) return false;
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, size);
    if (surface_ == EGL_NO_SURFACE) return false;
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) return false;
    surface_width_ = width;
    surface_height_ = height;
    format_ = format;
    return true;
}

void set_enabled(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Brings the worker's context to the caller's state before each part. The order matters around the
// modelview: lights go in under the identity, then the real matrix is loaded for the corners that
// follow.
void Worker::apply_state(const StateCopy& s) {
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    glDepthRange(s.depth_range[0], s.depth_range[1]);
    glClearColor(s.clear_color[0], s.clear_color[1], s.clear_color[2], s.clear_color[3]);
    glClearDepth(s.clear_depth);
    // The depth test, its function and the depth mask are constants here, as is the blend function
    // below, because copy_state refuses a caller with other values. Accepting more there means
    // carrying them in StateCopy and setting them here.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    set_enabled(GL_BLEND, s.blend);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    set_enabled(GL_LIGHTING, s.lighting);
    set_enabled(GL_NORMALIZE, s.normalize);
    set_enabled(GL_RESCALE_NORMAL, s.rescale_normal);
    set_enabled(GL_CULL_FACE, s.cull_face);
    glCullFace(static_cast<GLenum>(s.cull_mode));
    glFrontFace(static_cast<GLenum>(s.front_face));
    glShadeModel(static_cast<GLenum>(s.shade_model));
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, s.two_side ? 1 : 0);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, s.local_viewer ? 1 : 0);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, s.color_control);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, s.light_model_ambient);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.tex_env_mode);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, s.tex_env_color);

    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(s.texture_matrix);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(s.projection);
    glMatrixMode(GL_MODELVIEW);
    // glLightfv multiplies a position by the current modelview, and these positions have been
    // through it once already. Under a quarter turn about y, a light stored at (0, 0, 1, 0) would
    // end up at (1, 0, 0, 0).
    glLoadIdentity();
    for (int i = 0; i < max_lights; ++i) {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        const LightCopy& l = s.lights[i];
        set_enabled(light, l.enabled);
        if (!l.enabled) continue;
        glLightfv(light, GL_AMBIENT, l.ambient);
        glLightfv(light, GL_DIFFUSE, l.diffuse);
        glLightfv(light, GL_SPECULAR, l.specular);
        glLightfv(light, GL_POSITION, l.position);
        glLightfv(light, GL_SPOT_DIRECTION, l.spot_direction);
        glLightf(light, GL_SPOT_EXPONENT, l.spot_exponent);
        glLightf(light, GL_SPOT_CUTOFF, l.spot_cutoff);
        glLightf(light, GL_CONSTANT_ATTENUATION, l.attenuation[0]);
        glLightf(light, GL_LINEAR_ATTENUATION, l.attenuation[1]);
        glLightf(light, GL_QUADRATIC_ATTENUATION, l.attenuation[2]);
    }
    // Loaded after the lights, so that it applies to the mesh's corners and not to them.
    glLoadMatrixf(s.modelview);
    const GLenum faces[2] = {GL_FRONT, GL_BACK};
    const GLenum colors[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
    for (int f = 0; f < 2; ++f) {
        for (int c = 0; c < 4; ++c) glMaterialfv(faces[f], colors[c], s.materials[f].colors[c]);
        glMaterialf(faces[f], GL_SHININESS, s.materials[f].shininess);
    }
    glColor4fv(s.current_color);
}

// Creates the worker's one texture object on first use and refills it only when the serial or the
// source changes, so a model drawn again and again costs one upload per worker.
void Worker::bind_texture(const TextureCopy& t) {
    if (texture_ == 0) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (texture_serial_ != t.arrays_serial || texture_source_ != t.source) {
        // copy_texture has accepted this format and checked that all levels share it, so one
        // layout serves the whole chain.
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
        texture_serial_ = t.arrays_serial;
        texture_source_ = t.source;
    }
    glEnable(GL_TEXTURE_2D);
}

// Draws one part into the worker's pbuffer and reads the viewport's colour and depth back into it.
// `drawn` starts false and turns true on the last line, so an early return counts as a failure.
void Worker::run_part(const Job& job, Part& part) {
    const StateCopy& s = *job.state;
    const int* v = s.viewport;
    part.drawn = false;
    if (!make_surface(s.surface_width, s.surface_height, s.format)) return;
    apply_state(s);
    // Uses the caller's clear colour and depth, so a pixel that none of the part's faces reach
    // looks as it does in the caller's freshly cleared area. Stencil is left out because the
    // stencil test is never on for a split.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (job.texture) {
        bind_texture(*job.texture);
    } else {
        // Undoes what an earlier textured job may have left on in this context. The white replaces
        // the current colour that apply_state has set, so this has to come after it.
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    send_mesh_corners(*job.arrays, part.corners);
    // For a drawing area of 800 by 600 this is 480000 pixels: 1920000 bytes of colour and 480000
    // depth values. Width and height are above 0, which copy_state checks. With an unchanged size
    // the resizes allocate nothing.
    const size_t pixels = static_cast<size_t>(v[2]) * static_cast<size_t>(v[3]);
    part.color.resize(4 * pixels);
    part.depth.resize(pixels);
    begin_pixel_transfer(4);
    glReadPixels(v[0], v[1], v[2], v[3], GL_RGBA, GL_UNSIGNED_BYTE, part.color.data());
    // Read as 32-bit integers, GL spreads the depth range 0 to 1 over 0 to 4294967295, so depths
    // from different workers can be compared as whole numbers.
    glReadPixels(v[0], v[1], v[2], v[3], GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, part.depth.data());
    end_pixel_transfer();
    // GL keeps an error until it is asked for, so this also catches one raised while setting the
    // state, uploading the texture or sending the corners.
    part.drawn = glGetError() == GL_NO_ERROR;
}

// The worker threads, started on first use and kept for the process.  A
// job is handed to all at once; the caller waits until every part is back.
class WorkerPool {
public:
    // Null when no pool can be had: too few cores, no surfaceless display,
    // no context, or a renderer other than the caller's.
    static WorkerPool* get(const std::string& caller_renderer);
    size_t size() const { return workers_.size(); }
    void run(Job& job);

private:
    bool start(size_t count);
    void loop(size_t index);

    std::vector<Worker> workers_;
    std::vector<std::thread> threads_;
    // Held by run for a whole job, and taken before mutex_. It cannot be the same mutex, because
    // waiting on done_ lets mutex_ go and a second job could slip in.
    std::mutex run_mutex_;
    // Guards job_, generation_, pending_, started_ and start_failed_. It is not held while a
    // worker draws.
    std::mutex mutex_;
    // Workers sleep on wake_ until a job comes; start and run sleep on done_ until the workers
    // have reported.
    std::condition_variable wake_, done_;
    Job* job_ = nullptr;
    // Number of jobs handed out so far. A worker compares it with the last one it saw, so it takes
    // each job once and a spurious wake-up does nothing.
    uint64_t generation_ = 0;
    // Workers that have not finished the current job. It counts workers, not parts, so a worker
    // without a part reports too.
    size_t pending_ = 0;
    size_t started_ = 0;
    bool start_failed_ = false;
    EGLDisplay display_ = EGL_NO_DISPLAY;
};

// The first call decides for the whole process: `tried` is set before anything can fail, so a null
// answer is remembered and later calls do not try again.
WorkerPool* WorkerPool::get(const std::string& caller_renderer) {
    static WorkerPool* pool = nullptr;
    static bool tried = false;
    if (tried) return pool;
    tried = true;
    if (caller_renderer.find("llvmpipe") == std::string::npos) return nullptr;
    // May be 0 when the count is unknown, which is treated like a single core.
    const size_t cores = std::thread::hardware_concurrency();
    if (cores < 2) return nullptr;
    // Kept for the process, also when unusable (its threads may be
    // running): they sleep between jobs and end with it.
    static WorkerPool* candidate = new WorkerPool;
    // Half the cores, but at least 2 and at most 8 workers: 2 or 3 cores give 2, 12 give 6 and 32
    // give 8.
    if (!candidate->start(std::clamp<size_t>(cores / 2, 2, 8))) return nullptr;
    // The whole renderer string has to match, not just the llvmpipe in it, since a differing
    // renderer might round or rasterise differently.
    for (const Worker& w : candidate->workers_)
        if (w.renderer != caller_renderer) return nullptr;
    pool = candidate;
    return pool;
}

// Opens the display, starts the threads and returns when each of them has reported, with success
// or without. True only when all `count` threads exist and each has a context.
bool WorkerPool::start(size_t count) {
    const auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_display) return false;
    display_ = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return false;
    // Sized before the first thread starts and never again: each thread keeps a reference to its
    // element, which a later resize could leave dangling.
    workers_.resize(count);
    try {
        // A system_error means that the system gave no further thread. Those already running are
        // still waited for below, since started_ is compared with the threads made and not with
        // `count`.
        for (size_t i = 0; i < count; ++i) threads_.emplace_back(&WorkerPool::loop, this, i);
    } catch (const std::system_error&) {
        std::unique_lock<std::mutex> lock(mutex_);
        start_failed_ = true;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return started_ == threads_.size(); });
    return !start_failed_ && threads_.size() == count;
}

// The life of one worker thread: set up the context, report, then serve jobs for ever. A worker
// whose setup failed reports as well before it leaves; otherwise start would wait without end.
void WorkerPool::loop(size_t index) {
    Worker& worker = workers_[index];
    const bool ok = worker.start(display_);
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ok) start_failed_ = true;
    ++started_;
    done_.notify_all();
    if (!ok) return;
    for (;;) {
        wake_.wait(lock, [this, seen] { return generation_ != seen; });
        seen = generation_;
        // Copied under the lock. The job stays valid after the unlock because run does not return
        // until this worker has counted itself off.
        Job* job = job_;
        lock.unlock();
        // Parts are dealt out by stride. With 4 workers and 10 parts, worker 1 draws parts 1, 5
        // and 9; with 3 parts, worker 3 draws none. No two workers get the same part, so drawing
        // needs no lock.
        for (size_t p = index; p < job->parts.size(); p += workers_.size()) worker.run_part(*job, job->parts[p]);
        lock.lock();
        // The last worker to finish wakes run. As the count changes under the lock, run also sees
        // everything the workers wrote into the parts.
        if (--pending_ == 0) done_.notify_all();
    }
}

// Blocks until all workers are through with `job`, so it may point at the caller's local
// variables. A part that failed is not reported here; the caller looks at Part::drawn.
void WorkerPool::run(Job& job) {
    // One job at a time, whichever thread hands it over.
    std::lock_guard<std::mutex> one_job(run_mutex_);
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &job;
    // Set together with job_ under the lock and before the generation moves on, so a worker that
    // wakes finds a complete job and a full count.
    pending_ = workers_.size();
    ++generation_;
    wake_.notify_all();
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

bool enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }

// Gives 0 when GL does not accept the name, since the query then leaves `value` alone.
int get_int(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// True when the caller's state is one the split reproduces exactly; fills s.
bool copy_state(StateCopy& s) {
    static const GLenum unsupported[] = {
        GL_FOG, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_POLYGON_OFFSET_FILL, GL_POLYGON_SMOOTH,
        GL_COLOR_LOGIC_OP, GL_COLOR_MATERIAL, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
        GL_TEXTURE_GEN_Q, GL_TEXTURE_1D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_CLIP_PLANE0, GL_CLIP_PLANE1,
        GL_CLIP_PLANE2, GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5, GL_COLOR_SUM};
    // Any one of these would change the picture without being carried in StateCopy, so finding it
    // on refuses the split.
    for (const GLenum cap : unsupported)
        if (enabled(cap)) return false;
    if (!enabled(GL_DEPTH_TEST) || get_int(GL_DEPTH_FUNC) != GL_LESS || get_int(GL_DEPTH_WRITEMASK) != GL_TRUE)
        return false;
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    if (!mask[0] || !mask[1] || !mask[2] || !mask[3]) return false;
    // The source-alpha blend is accepted because with alpha 1 it gives source * 1 + destination *
    // 0, a plain replacement. That holds only together with the opacity checks at the end and the
    // one on the texture in try_split.
    s.blend = enabled(GL_BLEND);
    if (s.blend && (get_int(GL_BLEND_SRC_RGB) != GL_SRC_ALPHA || get_int(GL_BLEND_SRC_ALPHA) != GL_SRC_ALPHA ||
                    get_int(GL_BLEND_DST_RGB) != GL_ONE_MINUS_SRC_ALPHA ||
                    get_int(GL_BLEND_DST_ALPHA) != GL_ONE_MINUS_SRC_ALPHA ||
                    get_int(GL_BLEND_EQUATION_RGB) != GL_FUNC_ADD || get_int(GL_BLEND_EQUATION_ALPHA) != GL_FUNC_ADD))
        return false;
    GLint polygon_mode[2];
    glGetIntegerv(GL_POLYGON_MODE, polygon_mode);
    if (polygon_mode[0] != GL_FILL || polygon_mode[1] != GL_FILL) return false;
    if (get_int(GL_CURRENT_PROGRAM) != 0 || get_int(GL_ACTIVE_TEXTURE) != GL_TEXTURE0) return false;
    if (get_int(GL_RED_BITS) != 8 || get_int(GL_GREEN_BITS) != 8 || get_int(GL_BLUE_BITS) != 8 ||
        get_int(GL_SAMPLE_BUFFERS) != 0)
        return false;
    // Offscreen framebuffers store rows the other way up from window and
    // pbuffer surfaces, which moves edge pixels; the parts are drawn into
    // pbuffers, so the caller must draw into its window.
    if (get_int(GL_DRAW_FRAMEBUFFER_BINDING) != 0) return false;
    s.format.alpha_bits = get_int(GL_ALPHA_BITS);
    s.format.depth_bits = get_int(GL_DEPTH_BITS);
    s.format.stencil_bits = get_int(GL_STENCIL_BITS);
    // Without a depth buffer there would be nothing to merge the pictures by.
    if (s.format.depth_bits <= 0) return false;

    glGetIntegerv(GL_VIEWPORT, s.viewport);
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // Without a current GLX window the surface size cannot be asked for, and the workers need it
    // for their pbuffers.
    if (!display || !drawable) return false;
    unsigned width = 0, height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    s.surface_width = static_cast<int>(width);
    s.surface_height = static_cast<int>(height);
    // A drawing area partly outside the window is drawn in one pass.
    if (s.viewport[0] < 0 || s.viewport[1] < 0 || s.viewport[2] <= 0 || s.viewport[3] <= 0 ||
        s.viewport[0] + s.viewport[2] > s.surface_width || s.viewport[1] + s.viewport[3] > s.surface_height)
        return false;
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetFloatv(GL_TEXTURE_MATRIX, s.texture_matrix);
    glGetDoublev(GL_DEPTH_RANGE, s.depth_range);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear_color);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &s.clear_depth);
    s.lighting = enabled(GL_LIGHTING);
    s.normalize = enabled(GL_NORMALIZE);
    s.rescale_normal = enabled(GL_RESCALE_NORMAL);
    s.cull_face = enabled(GL_CULL_FACE);
    s.cull_mode = get_int(GL_CULL_FACE_MODE);
    s.front_face = get_int(GL_FRONT_FACE);
    s.shade_model = get_int(GL_SHADE_MODEL);
    s.two_side = get_int(GL_LIGHT_MODEL_TWO_SIDE) != 0;
    s.local_viewer = get_int(GL_LIGHT_MODEL_LOCAL_VIEWER) != 0;
    s.color_control = get_int(GL_LIGHT_MODEL_COLOR_CONTROL);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, s.light_model_ambient);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.tex_env_mode);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, s.tex_env_color);
    glGetFloatv(GL_CURRENT_COLOR, s.current_color);
    for (int i = 0; i < max_lights; ++i) {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        LightCopy& l = s.lights[i];
        l.enabled = enabled(light);
        if (!l.enabled) continue;
        glGetLightfv(light, GL_AMBIENT, l.ambient);
        glGetLightfv(light, GL_DIFFUSE, l.diffuse);
        glGetLightfv(light, GL_SPECULAR, l.specular);
        glGetLightfv(light, GL_POSITION, l.position);
        glGetLightfv(light, GL_SPOT_DIRECTION, l.spot_direction);
        glGetLightfv(light, GL_SPOT_EXPONENT, &l.spot_exponent);
        glGetLightfv(light, GL_SPOT_CUTOFF, &l.spot_cutoff);
        glGetLightfv(light, GL_CONSTANT_ATTENUATION, &l.attenuation[0]);
        glGetLightfv(light, GL_LINEAR_ATTENUATION, &l.attenuation[1]);
        glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &l.attenuation[2]);
    }
    const GLenum faces[2] = {GL_FRONT, GL_BACK};
    const GLenum colors[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION};
    for (int f = 0; f < 2; ++f) {
        for (int c = 0; c < 4; ++c) glGetMaterialfv(faces[f], colors[c], s.materials[f].colors[c]);
        glGetMaterialfv(faces[f], GL_SHININESS, &s.materials[f].shininess);
    }
    // Opaque fragments: the lit alpha is the diffuse material's (of either
    // side when both are lit), the unlit one the current colour's.
    if (s.lighting) {
        // Compared exactly: a diffuse alpha of 0.99 already lets the colour below show through,
        // and the result would then depend on faces that another part drew.
        if (s.materials[0].colors[1][3] != 1.0f) return false;
        if (s.two_side && s.materials[1].colors[1][3] != 1.0f) return false;
    } else if (s.current_color[3] != 1.0f) {
        return false;
    }
    return true;
}

// The bound 2D texture's levels and sampling, read back once per model
// texture; false when it cannot be copied exactly.
bool copy_texture(const MeshModel& m, TextureCopy& t) {
    // A refusal is remembered as well: the key is stored before the checks and `usable` starts
    // false, so a texture that cannot be copied is not read again for each frame.
    if (t.arrays_serial == m.draw_arrays.build_serial && t.source == m.texture) return t.usable;
    t = TextureCopy();
    t.arrays_serial = m.draw_arrays.build_serial;
    t.source = m.texture;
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
    GLfloat unit_bias = 0.0f, texture_bias = 0.0f;
    glGetTexEnvfv(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, &unit_bias);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, &texture_bias);
    // A level-of-detail bias is not carried in TextureCopy, and leaving it out would make the
    // workers pick other mipmap levels.
    if (unit_bias != 0.0f || texture_bias != 0.0f) return false;
    begin_pixel_transfer(1);
    // With a pack buffer bound, glGetTexImage would take the pointer it is given as an offset into
    // that buffer.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    for (int level = 0; level < 32; ++level) {
        GLint w = 0, h = 0, level_format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_INTERNAL_FORMAT, &level_format);
        // A level that does not exist reports size 0, which ends the chain. A 4 by 2 texture with
        // all its mipmaps gives 4x2, 2x1 and 1x1 and stops at level 3.
        if (w <= 0 || h <= 0) break;
        // bind_texture uploads every level in one format, so a mixed chain is dropped; the empty
        // list then makes the texture unusable.
        if (level_format != format) {
            t.levels.clear();
            break;
        }
        const size_t channels = static_cast<size_t>(layout.channels);
        // Tightly packed, without padding at the row ends: a 3 by 2 level in GL_RGB takes 3 * 3 *
        // 2 = 18 bytes. bind_texture relies on this when it uploads.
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
    // A texture with transparent texels still counts as usable; try_split tests `opaque`
    // separately.
    t.usable = !t.levels.empty() && glGetError() == GL_NO_ERROR;
    return t.usable;
}

// Puts the merged colours into the drawing area and restores the state it changes. The rows need
// no flipping, because glReadPixels gave them bottom row first and glDrawPixels takes them so.
void write_merged(const StateCopy& s, const std::vector<uint8_t>& picture) {
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_PIXEL_MODE_BIT);
    begin_pixel_transfer(4);
    GLint unpack_buffer = 0;
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpack_buffer);
    // Attribute groups do not cover this binding, so it is saved and restored by hand. While a
    // buffer is bound, glDrawPixels would read picture.data() as an offset into it.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    // Pixels drawn by glDrawPixels go through the same stages as those of a triangle, so the test,
    // blending and texturing would alter them. With the depth test off, depth is not written
    // either.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glPixelZoom(1.0f, 1.0f);
    // Gives the raster position in window pixels, past the matrices and clipping. GL_CURRENT_BIT
    // above brings the old position back.
    glWindowPos2i(s.viewport[0], s.viewport[1]);
    glDrawPixels(s.viewport[2], s.viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpack_buffer));
    end_pixel_transfer();
    glPopAttrib();
}

// Per thread, and false until draw_after_clear has split on it.
thread_local bool last_split = false;

// Tries the split and returns false as soon as a condition does not hold; the caller must then
// draw the mesh itself. The cheap checks come first: a mesh of 99999 faces leaves before the pool
// is even started.
bool try_split(MeshModel& m) {
    if (m.face_count < split_draw_min_faces) return false;
    const GLubyte* name = glGetString(GL_RENDERER);
    WorkerPool* pool = WorkerPool::get(name ? reinterpret_cast<const char*>(name) : "");
    if (!pool) return false;
    // Has to come before copy_texture, which uses the arrays' build_serial as part of its key.
    if (!mesh_arrays_current(m, m.draw_arrays)) build_mesh_arrays(m, m.draw_arrays);

    // Per calling thread: each reads back the textures of its own context.
    static thread_local TextureCopy texture;
    const bool textured = m.texture != 0 && m.textured;
    if (textured) {
        glBindTexture(GL_TEXTURE_2D, m.texture);
        if (!copy_texture(m, texture) || !texture.opaque) return false;
    }
    // The texture state draw sets, so that the copy sees what draw would.
    set_mesh_texture_state(m);
    StateCopy state;
    if (!copy_state(state)) return false;

    // Kept between frames, so the parts' pictures reuse their buffers.
    static thread_local Job job;
    job.arrays = &m.draw_arrays;
    // `job` outlives this call but `state` does not. The pointer is good until the return, and
    // each call sets it anew before the job is run.
    job.state = &state;
    job.texture = textured ? &texture : nullptr;
    const std::vector<CornerRange> ranges = split_at_faces(m.draw_arrays, pool->size());
    // Fitted to the ranges actually returned; the workers' stride copes with more or fewer parts
    // than threads.
    job.parts.resize(ranges.size());
    for (size_t k = 0; k < ranges.size(); ++k) job.parts[k].corners = ranges[k];
    pool->run(job);

    std::vector<const uint8_t*> colors;
    std::vector<const uint32_t*> depths;
    for (const Part& part : job.parts) {
        // Nothing has been written to the caller's window yet, so giving up here leaves the
        // cleared area as it was for the ordinary draw.
        if (!part.drawn) return false;
        colors.push_back(part.color.data());
        depths.push_back(part.depth.data());
    }
    static thread_local std::vector<uint8_t> picture;
    picture.resize(job.parts[0].color.size());
    // The pictures are passed in the order of their parts, which is that of the faces. This
    // matters at equal depths: under GL_LESS a single pass keeps the earlier face.
    merge_by_depth(colors.data(), depths.data(), colors.size(), picture.size() / 4, picture.data());
    write_merged(state, picture);
    // The corners were sent in the workers' contexts, so the caller's current values have not
    // moved as they would have in a draw of its own.
    leave_last_corner_current(m.draw_arrays);
    return true;
}

}  // namespace

// A split that is refused or fails half way ends in the ordinary draw, so the mesh is drawn in
// either case.
void draw_after_clear(MeshModel& model) {
    last_split = try_split(model);
    if (!last_split) model.draw();
}

bool last_draw_was_split() { return last_split; }
