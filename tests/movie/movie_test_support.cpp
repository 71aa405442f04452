/*
 * Builds test frames, runs the external movie tools through the shell and runs test code in forked
 * children. The frame helpers share one layout, rows of 3 * width bytes rounded up to 4, which the
 * decoders' output is brought back from before it is compared. The tool wrappers go through run,
 * which collects a command's output and tells whether it succeeded. Child processes hand their
 * result back through the exit status, and trace_writes also watches the child's system calls with
 * ptrace.
 */
#include "movie_test_support.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "movie/avi_file.h"

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brushlume-movie-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only after
    // this call. Without a folder no test can go on, hence the abort.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The overloads that take an error_code report file system errors through it instead of
    // throwing, and an exception leaving a destructor would end the process.
    std::error_code ignored;
    // Permissions a test took away are given back so that everything goes.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

bool file_exists(const std::string& path) {
    struct stat st;
    // True for folders too. Any failure of stat counts as absent, and so does a link whose target
    // is gone.
    return stat(path.c_str(), &st) == 0;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> make_frame(int width, int height, int seed) {
    // Width 10 has 30 bytes of pixels: (30 + 3) & ~3 = 32, so 2 filler bytes. top_down_packed must
    // use the same formula to find the rows.
    const int row = (3 * width + 3) & ~3;
    // Filled with zeros first, because the loops below write the 3 * width pixel bytes of a row
    // and leave its filler alone.
    std::vector<uint8_t> frame(size_t(row) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                frame[size_t(y) * row + 3 * x + c] = uint8_t(seed * 37 + y * 11 + x * 5 + c * 80 + 1);
    return frame;
}

std::vector<uint8_t> top_down_packed(const std::vector<uint8_t>& frame, int width, int height) {
    const int row = (3 * width + 3) & ~3;
    std::vector<uint8_t> out;
    // The last row in memory is the top of the picture, so rows are copied from height - 1 down to
    // 0, each without its filler.
    for (int y = height - 1; y >= 0; --y)
        out.insert(out.end(), frame.begin() + size_t(y) * row, frame.begin() + size_t(y) * row + 3 * width);
    return out;
}

namespace {

// Appends the command's standard output to *output and returns true only for exit status 0. Output
// gathered before a failure is kept, so callers can show it. Error text arrives here only when the
// command itself redirects it with 2>&1.
bool run(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
    // pclose waits for the command and returns its status, so the output has to be read to the end
    // first.
    return pclose(pipe) == 0;
}

// Single quotes keep spaces and shell characters in the path literal. The path itself must not
// contain a single quote, which would end the quoting.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

bool have_ffmpeg() {
    // A static local is set on the first call alone, so the shell lookup runs once per process.
    static const bool found =
        std::system("command -v ffprobe >/dev/null 2>&1 && command -v ffmpeg >/dev/null 2>&1") == 0;
    return found;
}

std::string ffprobe_summary(const std::string& path) {
    std::string out;
    // Error text is merged into the output, so a complaint from ffprobe changes the summary and
    // fails the comparison with the expected text.
    run("ffprobe -v error -count_frames -show_entries "
        "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames:format=nb_streams -of csv=p=0 " +
            quoted(path) + " 2>&1",
        &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

bool ffmpeg_decode(const std::string& path, std::vector<uint8_t>* frames) {
    // Standard output carries the raw pixels, so error text is not merged into it. The bytes may
    // include zeros, which run keeps because it appends by length.
    std::string out;
    // -xerror: any decoding complaint fails the run instead of being skipped.
    const bool ok = run("ffmpeg -nostdin -v error -xerror -i " + quoted(path) + " -f rawvideo -pix_fmt bgr24 -", &out);
    frames->assign(out.begin(), out.end());
    return ok;
}

bool have_gstreamer() {
    static const bool found =
        std::system("command -v gst-launch-1.0 >/dev/null 2>&1 && command -v gst-discoverer-1.0 >/dev/null 2>&1") == 0;
    return found;
}

namespace {

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool gstreamer_decode(const std::string& path, int width, std::vector<uint8_t>* frames) {
    frames->clear();
    const std::string demux = ends_with(path, ".mp4") ? "qtdemux ! avdec_h264" : "avidemux";
    // The pixels go to a file beside the movie, which leaves the command's own output for
    // messages. With -q a good run prints nothing, so any text counts as a failure.
    const std::string raw = path + ".gst.raw";
    std::string out;
    const bool ok = run("gst-launch-1.0 -q filesrc location=" + quoted(path) + " ! " + demux +
                            " ! videoconvert ! video/x-raw,format=BGR ! filesink location=" + quoted(raw) + " 2>&1",
                        &out) &&
                    out.empty();
    // GStreamer's raw rows are padded to 4 bytes.
    const std::vector<uint8_t> padded = read_file(raw);
    std::remove(raw.c_str());
    // For width 10 a row has 30 bytes and the stride is 32, so the loop copies 30 bytes and steps
    // over 2.
    const size_t row = size_t(3 * width), stride = (row + 3) & ~size_t(3);
    for (size_t at = 0; at + row <= padded.size(); at += stride)
        frames->insert(frames->end(), padded.begin() + at, padded.begin() + at + row);
    // A size that is not a whole number of padded rows means the output was cut short or has
    // another width.
    return ok && padded.size() % stride == 0;
}

std::string gstreamer_summary(const std::string& path) {
    std::string out;
    if (!run("gst-discoverer-1.0 " + quoted(path) + " 2>&1", &out)) return out;
    // Returns the text behind the first "key: " up to the end of its line, or "?" when the key is
    // absent. On a last line without a line break, substr stops at the end of the text.
    auto value = [&](const std::string& key) {
        const size_t at = out.find(key + ": ");
        if (at == std::string::npos) return std::string("?");
        const size_t from = at + key.size() + 2;
        return out.substr(from, out.find('\n', from) - from);
    };
    // "H:MM:SS.nnnnnnnnn"
    const std::string d = value("Duration");
    int hours = 0, minutes = 0;
    double seconds = 0;
    if (std::sscanf(d.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds) != 3) return "duration " + d;
    // "0:00:00.200000000" gives 0 hours, 0 minutes and 0.2 seconds, so 200.
    const long long ms = std::llround(1000.0 * (3600.0 * hours + 60.0 * minutes + seconds));
    return value("Width") + "," + value("Height") + "," + value("Frame rate") + "," + std::to_string(ms);
}

bool become_unprivileged() {
    if (geteuid() != 0) return true;
    // The group has to change first, because after setuid the process no longer has the right to
    // change it. There is no way back to root afterwards, so this belongs in a child process.
    return setgid(65534) == 0 && setuid(65534) == 0;
}

int run_in_child(const std::function<int()>& body) {
    // Text still in the stdio buffers would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    // _exit skips exit handlers and static destructors, which belong to the parent. Just the low 8
    // bits of the body's result reach the parent.
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

namespace {

// The position of the traced process's descriptor `fd`.
uint64_t descriptor_position(pid_t pid, long fd) {
    // The kernel lists a descriptor's file offset there on a line that starts with "pos:". The
    // result stays 0 when no such line can be read.
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
    std::string key;
    uint64_t value = 0;
    while (info >> key) {
        if (key == "pos:") {
            info >> value;
            break;
        }
    }
    return value;
}

}  // namespace

int trace_writes(const std::function<int()>& body, int kill_at, std::vector<TracedWrite>* writes) {
    writes->clear();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        // Stops the child before the body runs, so that the parent can set its options before the
        // first call of interest.
        raise(SIGSTOP);
        _exit(body());
    }
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);  // the child's own stop
    // TRACESYSGOOD adds 0x80 to the signal of system call stops, which sets them apart from a real
    // SIGTRAP. EXITKILL ends the child if this process dies.
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    bool in_call = false;  // stops alternate between entering and leaving a call
    int signal_to_pass = 0;
    for (;;) {
        // Lets the child run to its next stop and delivers the signal held back at the last one,
        // if there was one.
        ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal_to_pass)));
        signal_to_pass = 0;
        if (waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            // The stop came from a signal sent to the child. It must be passed on at the next
            // resume or the child would never get it.
            signal_to_pass = WSTOPSIG(status);
            continue;
        }
        in_call = !in_call;
        // Recording on entry alone counts each call once and sees it before it has taken effect.
        if (!in_call) continue;
        user_regs_struct regs;
        ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
        const long call = long(regs.orig_rax);
        if (call != SYS_write && call != SYS_pwrite64 && call != SYS_writev) continue;
        TracedWrite w;
        // These are the x86-64 registers: orig_rax has the call number, rdi the descriptor, rsi
        // the buffer and r10 the offset given to pwrite64. The other calls write at the
        // descriptor's own position.
        w.position = call == SYS_pwrite64 ? regs.r10 : descriptor_position(pid, long(regs.rdi));
        w.bytes = regs.rdx;
        if (call != SYS_writev) {
            // PEEKDATA returns the word it read, so -1 may be data or an error, and errno, cleared
            // beforehand, tells them apart. The low half holds the first four bytes: "RIFF" gives
            // 0x46464952.
            errno = 0;
            const long word = ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(regs.rsi), nullptr);
            if (errno == 0) w.first_word = uint32_t(word);
        }
        writes->push_back(w);
        // The list has at least one element here, so a kill_at of 0 never matches and the child
        // runs to its end.
        if (int(writes->size()) == kill_at) {
            kill(pid, SIGKILL);
            // Waits until the child is really gone, so that it leaves no zombie and the caller can
            // read the file at once.
            while (waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
            }
            break;
        }
    }
    return int(writes->size());
}

// Each step needs the one before it: open the file, create the stream, wrap it in a compressed
// one, set the format, write. The first step that fails skips the rest, and the releases at the
// end still run, in the reverse order of creation.
int write_through_layer(const std::string& path, uint64_t segment_bytes, int width, int height, int count,
                        double checkpoint_seconds, volatile int* accepted) {
    avi_file_init();
    AviFile* file = nullptr;
    AviStream* video = nullptr;
    AviStream* compressed = nullptr;
    int written = 0;
    if (avi_file_open(&file, path.c_str(), AVI_OF_CREATE | AVI_OF_WRITE, segment_bytes, checkpoint_seconds) == AVI_OK) {
        AviStreamInfo info;
        info.fcc_type = FOURCC_VIDS;
        info.scale = 1;
        info.rate = 15;
        // All bits set, which reads as -1 in a signed field and asks for the default quality.
        info.quality = 0xFFFFFFFFu;
        info.frame = {0, 0, width, height};
        AviCompressOptions options;
        options.fcc_type = FOURCC_VIDS;
        options.key_frame_every = 1;
        options.flags = AVICOMPRESSF_KEYFRAMES | AVICOMPRESSF_VALID;
        BitmapInfoHeader format;
        format.width = width;
        format.height = height;
        format.bit_count = 24;
        format.size_image = uint32_t(((3 * width + 3) & ~3) * height);
        // 40 is the size in bytes of a BITMAPINFOHEADER.
        if (avi_file_create_stream(file, &video, &info) == AVI_OK &&
            avi_make_compressed_stream(&compressed, video, &options) == AVI_OK &&
            avi_stream_set_format(compressed, 0, &format, 40) == AVI_OK) {
            for (int i = 0; i < count; ++i) {
                const std::vector<uint8_t> frame = make_frame(width, height, i);
                if (avi_stream_write(compressed, i, 1, frame.data(), int64_t(frame.size()), 0, nullptr, nullptr) !=
                    AVI_OK)
                    break;
                ++written;
                // The volatile store is made after every accepted frame, so a count kept in shared
                // memory is still right when this process is killed in the loop.
                if (accepted != nullptr) *accepted = written;
            }
        }
    }
    avi_stream_release(compressed);
    avi_stream_release(video);
    avi_file_release(file);
    avi_file_exit();
    return written;
}
