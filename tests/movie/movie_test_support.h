// Helpers shared by the movie tests: scratch folders, frames with known
// content, ffprobe/ffmpeg as independent checkers, and child processes for
// faults that would hurt the test process itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A fresh folder from mkdtemp under the system's temporary folder, removed
// with everything in it when the object dies.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

bool file_exists(const std::string& path);
std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// A 24-bit frame in the movie layout (bottom row first, rows padded to 4
// bytes), every pixel distinct for a given seed; filler bytes are zero.
std::vector<uint8_t> make_frame(int width, int height, int seed);
// The same frame top row first without filler, as ffmpeg's bgr24 output is.
std::vector<uint8_t> top_down_packed(const std::vector<uint8_t>& frame, int width, int height);

// True when both ffprobe and ffmpeg can be run.
bool have_ffmpeg();
// What ffprobe sees: one line "codec,width,height,pix_fmt,r_frame_rate,
// nb_read_frames" per stream, then the file's stream count.
std::string ffprobe_summary(const std::string& path);
// Every frame ffmpeg decodes, as bgr24 (top row first, no filler).  False when
// ffmpeg reports an error.
bool ffmpeg_decode(const std::string& path, std::vector<uint8_t>* frames);

// True when gst-launch-1.0 and gst-discoverer-1.0 can be run.
bool have_gstreamer();
// Every frame GStreamer decodes (filesrc, avidemux or qtdemux with its
// H.264 decoder by the name's ending, videoconvert to BGR), top row first,
// no filler, for frames `width` pixels wide.  False when the pipeline
// reports an error.
bool gstreamer_decode(const std::string& path, int width, std::vector<uint8_t>* frames);
// What gst-discoverer-1.0 sees of the first video stream: "width,height,
// rate_num/rate_den,duration in ms" (the duration rounded to the
// millisecond), or its complaint.
std::string gstreamer_summary(const std::string& path);

// Writes `count` frames make_frame(width, height, i) through the video-file
// layer as the movie writer does (15 frames per second, 24 bits), with the
// given segment size and checkpoint interval, then releases everything.
// Returns how many frames were accepted: writing stops at the first refusal.
// *accepted, when given, is kept up to date after every frame.
int write_through_layer(const std::string& path, uint64_t segment_bytes, int width, int height, int count,
                        double checkpoint_seconds = 1.0, volatile int* accepted = nullptr);

// Runs `body` in a forked child and returns its exit status (or 128 + the
// signal that ended it).  The child never returns into the test framework.
int run_in_child(const std::function<int()>& body);

// Permissions and process limits bind only those who are not root: the
// suite may run as root, so the children that need them run as "nobody".
// False when that cannot be done.
bool become_unprivileged();

// One write system call (write, pwrite, writev) of a traced child, as it
// was entered.
struct TracedWrite {
    uint64_t position = 0;  // where in its file it writes
    uint64_t bytes = 0;     // how many bytes it asks to write
    uint32_t first_word = 0;  // its first four bytes, little-endian (a FOURCC, a count)
};

// Runs `body` in a forked child traced by this process, recording its write
// calls into *writes.  With kill_at > 0 the child is killed with SIGKILL as
// it enters its kill_at-th write call (from 1), before that call writes
// anything.  Returns the number of write calls entered.  The child must
// start no thread.
int trace_writes(const std::function<int()>& body, int kill_at, std::vector<TracedWrite>* writes);
