// The benchmark program's command line.  No GL, no window.
#pragma once

#include <string>

struct BenchOptions {
    std::string model_path;     // --model FILE: the OBJ to load
    int strokes = 1250;         // --strokes N: anchors seeded ("Num Strokes" initial value)
    int frames = 10;            // --frames K: timed frames after one untimed warm-up; 0 = none
    int runs = 5;               // --runs R: timed loads and seedings
    bool orient = false;        // --orient: "Orient Along Edges" ticked
    bool reference = false;     // --reference: the reference algorithms and immediate-mode mesh drawing
    bool plain = false;         // --plain: time the plain view instead of painterly frames
    bool tinyobj = false;       // --tinyobj: also load the model with tinyobjloader
    bool check = false;         // --check: compare the fast paths with the reference ones in this run
    bool render = false;        // --render: the window's frames against brushlume-render's
    bool status = false;        // --status: time the status area instead of the stages
    // Panel values; a negative value keeps the panel's initial one.
    float jitter = -1.0f;       // --jitter J: "XY Jitter"
    float size = -1.0f;         // --size S: "Base Stroke Size"
    float growth = -1.0f;       // --growth G: "Stroke Growth"
    float threshold = -1.0f;    // --threshold T: "Gradient Threshold"
    std::string mesh_path;      // --make-mesh FILE FACES: sphere OBJ written first
    long mesh_faces = 0;
    int soak_seconds = 0;       // --soak SECONDS: the soak run instead of the timings
    bool memory = false;        // --memory: the memory run instead of the timings
    std::string brush_path;     // --brush FILE: brush image (default brush1.tga beside the model)
    std::string out_dir;        // --out DIR: where the soak writes its movies and RSS samples
    bool movie = false;         // --movie: also time movie appends with and without checkpoints
    bool painters = false;      // --painters: GL's stroke painter against the CPU painter, offscreen
    std::string painter_memory; // --painter-memory gl|cpu: resident memory painting with one painter
    long material_names = 0;    // --materials N: the material look-up run instead of the timings
    bool help = false;          // --help
};

// Fills `options` from argv[1 .. argc - 1].  False, with a one-line reason in
// `error`, on an unknown option, a missing or malformed value, or when
// none of --model, --make-mesh and --materials is given (--help needs none).
bool parse_bench_options(int argc, char** argv, BenchOptions& options, std::string& error);

// The --help text, every option on its own lines.
const char* bench_usage();
