// The benchmark's measurements and the soak run.  Each needs the window of
// bench_window.h open and prints its lines on standard output.
#pragma once

#include <memory>
#include <string>

struct BenchOptions;
class MeshModel;

// Loads the OBJ at `path` `runs` times, each into a new record through
// MeshModel::load_obj (the loader's report lines are shown for the first
// run only), and prints `stage_name` with the median.  Returns the last
// record; the others are destroyed.  Ends the process with status 10 when
// the file cannot be opened.
std::unique_ptr<MeshModel> time_load(const std::string& path, int runs, const std::string& stage_name = "load");

// The material look-up run (options.material_names names, options.runs
// loads of each model): prints "# materials: ..." and the stages
// load_usemtl_names, load_usemtl_with_library and load_without_materials.
// Returns 0, or 1 when the models cannot be written.
int run_material_loads(const BenchOptions& options);

// Loads `path` `runs` times with tinyobjloader, faces kept as they are
// (no triangulation, as our reader keeps quads), and prints "tinyobj_load"
// and "# tinyobj: V vertices, F faces".  False, with a line on standard
// error, when it cannot read the file or was built without tinyobjloader.
bool time_tinyobj_load(const std::string& path, int runs);

// Seeds `mesh` with options.strokes anchors options.runs times, each from
// the generator's initial state (srand(1)), with the full scan of
// oracles/face_scan.h when options.reference, and prints "seed".  With
// options.check it then seeds once with the other algorithm from the same
// state and prints "check_anchors" with "identical" or the number that
// differ; the anchors of the chosen algorithm are in place afterwards.  Returns false when the check fails.
bool time_seeding(MeshModel& mesh, const BenchOptions& options);

// options.frames frames after one warm-up: painterly frames with their
// stage lines (capture, smooth, edges, order, orientation, strokes,
// attributes, frame; the stages of a frame made stage by stage, "frame" of
// a whole frame as the program makes it), or with options.plain the plain view ("plain", then
// "frame").  With options.check one extra pair of frames, fast and reference
// at the same angles and random state, is compared pixel for pixel
// ("check_plain_pixels" / "check_painterly_pixels").  False when the plain
// check finds a differing pixel.
bool time_frames(MeshModel& mesh, const BenchOptions& options);

// options.frames painterly frames rendered and captured as a recording
// captures them ("movie_frame"), then appended to movies with checkpoints
// never, once a second and after every frame ("movie_append",
// "movie_append_checkpoint_1s", "movie_append_checkpoint_every_frame", each
// a median of single appends) and a comment line with what the checkpoints
// cost against a recorded frame.  False when no movie could be written.
bool time_movie_writes(MeshModel& mesh, const BenchOptions& options);

// With options.render: options.frames painterly frames of `mesh` (after one
// warm-up) in the window program as its frame loop draws them, then as many of
// brushlume-render at the same drawing-area size and panel values, each
// drawn, read back and appended to a movie in a temporary folder; prints
// "render_window", "render_batch" and "# render: ... fps" lines.  False when
// the batch frames could not be made.
bool time_render(MeshModel& mesh, const BenchOptions& options);

// The status area's cost (options.frames painterly frames with it, as many
// without): prints frame_without_status and frame_with_status (mean ms per
// frame, the window's events included), events_without_status and
// events_with_status (their events: panel redraws), status_update (the frame
// loop's status work) and panel_redraw (the whole panel once, status area
// included), and status_share_percent: status_update plus the panel redraws
// per frame, against the frame without the status area.
void time_status(MeshModel& mesh, const BenchOptions& options);

// The soak run through the program's own control actions and frame loop;
// prints "movie PATH FRAMES" for every movie written and the rss_* figures,
// and writes movies.txt (the same "PATH FRAMES" lines) and rss.csv to the
// output folder.  Returns the exit status: 0, or 1 when resident memory grew
// after the first minute or the run could not start.
int run_soak(const BenchOptions& options);

// The memory run: the model loaded through "Load OBJ Model", options.frames
// frames (at least one) drawn by on_display in the plain view, then as
// many painted; the model loaded again and both views drawn again.  Prints
// the resident memory after each view (rss_plain_kb, rss_painterly_kb,
// rss_reload_plain_kb, rss_reload_painterly_kb), rss_start_kb, rss_peak_kb
// and what the reload added (rss_reload_added_percent).  Returns 0, or 1
// when the model's folder cannot be entered.
int run_memory(const BenchOptions& options);

// With options.painters: GL's stroke painter against the CPU painter on the
// sample model of options.model_path, offscreen, at 20000 strokes in 500 x
// 600 and 100000 in 1920 x 1080, options.frames frames each, in turns;
// prints the <case>_fill_* and <case>_frame_* stages, their ratios and, with
// options.check, the histogram of the differences.  Needs no window.
bool time_painters(const BenchOptions& options);

// With options.painter_memory: both cases painted by that painter alone;
// prints the resident memory after each and at its peak.  Returns the exit
// status.
int run_painter_memory(const BenchOptions& options);
