#include "movie_test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "movie/avi_file.h"

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brushlume-movie-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // Permissions a test took away are given back so that everything goes.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

bool file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> make_frame(int width, int height, int seed) {
    const int row = (3 * width + 3) & ~3;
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
    for (int y = height - 1; y >= 0; --y)
        out.insert(out.end(), frame.begin() + size_t(y) * row, frame.begin() + size_t(y) * row + 3 * width);
    return out;
}

namespace {

bool run(const std::string& command, std::string* output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
    return pclose(pipe) == 0;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

bool have_ffmpeg() {
    static const bool found =
        std::system("command -v ffprobe >/dev/null 2>&1 && command -v ffmpeg >/dev/null 2>&1") == 0;
    return found;
}

std::string ffprobe_summary(const std::string& path) {
    std::string out;
    run("ffprobe -v error -count_frames -show_entries "
        "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames:format=nb_streams -of csv=p=0 " +
            quoted(path) + " 2>&1",
        &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

bool ffmpeg_decode(const std::string& path, std::vector<uint8_t>* frames) {
    std::string out;
    // -xerror: any decoding complaint fails the run instead of being skipped.
    const bool ok = run("ffmpeg -nostdin -v error -xerror -i " + quoted(path) + " -f rawvideo -pix_fmt bgr24 -", &out);
    frames->assign(out.begin(), out.end());
    return ok;
}

int run_in_child(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

int write_through_layer(const std::string& path, uint64_t segment_bytes, int width, int height, int count) {
    avi_file_init();
    AviFile* file = nullptr;
    AviStream* video = nullptr;
    AviStream* compressed = nullptr;
    int written = 0;
    if (avi_file_open(&file, path.c_str(), AVI_OF_CREATE | AVI_OF_WRITE, segment_bytes) == AVI_OK) {
        AviStreamInfo info;
        info.fcc_type = FOURCC_VIDS;
        info.scale = 1;
        info.rate = 15;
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
        if (avi_file_create_stream(file, &video, &info) == AVI_OK &&
            avi_make_compressed_stream(&compressed, video, &options) == AVI_OK &&
            avi_stream_set_format(compressed, 0, &format, 40) == AVI_OK) {
            for (int i = 0; i < count; ++i) {
                const std::vector<uint8_t> frame = make_frame(width, height, i);
                if (avi_stream_write(compressed, i, 1, frame.data(), int64_t(frame.size()), 0, nullptr, nullptr) !=
                    AVI_OK)
                    break;
                ++written;
            }
        }
    }
    avi_stream_release(compressed);
    avi_stream_release(video);
    avi_file_release(file);
    avi_file_exit();
    return written;
}
