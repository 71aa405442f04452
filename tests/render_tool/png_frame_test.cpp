// PNG frame files: the picture comes back as written (rows turned to the
// file's top-first order and back), and a refused write is an error that
// leaves no cut file, neither under the frame's name nor under a temporary
// one, and an older frame of that name as it was.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "movie_test_support.h"
#include "render_tool/png_frame.h"

namespace {

struct PngFrame : ::testing::Test {
    ScratchDir scratch;
    const std::string dir = scratch.path();
    void SetUp() override { ilInit(); }
};

// Bytes that differ at every position, so a turned or shifted row shows.
std::vector<uint8_t> test_picture(int width, int height) {
    std::vector<uint8_t> rgb(3 * static_cast<size_t>(width) * height);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return rgb;
}

// The file decoded by the image library, bottom row first.
std::vector<uint8_t> decode(const std::string& path, int* width, int* height) {
    std::vector<uint8_t> rgb;
    read_png_frame(path, width, height, rgb);
    return rgb;
}

TEST_F(PngFrame, ComesBackAsWrittenAtAnOddWidth) {
    const std::vector<uint8_t> picture = test_picture(501, 7);
    std::string error;
    const std::string path = dir + "/f0.png";
    ASSERT_TRUE(write_png_frame(path, 501, 7, picture.data(), true, error)) << error;
    int width = 0, height = 0;
    EXPECT_EQ(decode(path, &width, &height), picture);
    EXPECT_EQ(width, 501);
    EXPECT_EQ(height, 7);
    // A second write replaces the file.
    const std::vector<uint8_t> other(3 * 2 * 3, 200);
    ASSERT_TRUE(write_png_frame(path, 2, 3, other.data(), true, error)) << error;
    EXPECT_EQ(decode(path, &width, &height), other);
}

TEST_F(PngFrame, AMissingFolderIsTheSystemsReason) {
    const std::vector<uint8_t> picture = test_picture(4, 4);
    std::string error;
    EXPECT_FALSE(write_png_frame(dir + "/gone/f0.png", 4, 4, picture.data(), true, error));
    EXPECT_EQ(error, "No such file or directory");
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A child whose disk holds 100 bytes writes a 64 x 64 frame: the file is
// created, then the write is refused.  True when it said "File too large".
bool refused_by_a_full_disk(const std::string& path) {
    const std::vector<uint8_t> picture = test_picture(64, 64);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = write_png_frame(path, 64, 64, picture.data(), true, error);
        _exit(!written && error == "File too large" ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PngFrame, AFullDiskIsSeenAndLeavesNoCutFile) {
    EXPECT_TRUE(refused_by_a_full_disk(dir + "/f0.png"));
    EXPECT_EQ(names_in(dir), std::vector<std::string>()) << "no frame and no temporary";
}

// A frame written again over the one of a run before: until the new one is
// whole the old one stands, so a refused write leaves it.
TEST_F(PngFrame, CutFrameUnderItsFinalName) {
    const std::string path = dir + "/f0.png";
    const std::vector<uint8_t> old_picture(3 * 2 * 2, 90);
    std::string error;
    ASSERT_TRUE(write_png_frame(path, 2, 2, old_picture.data(), true, error)) << error;
    const std::string old_file = file_text(path);
    EXPECT_TRUE(refused_by_a_full_disk(path));
    EXPECT_EQ(file_text(path), old_file);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"f0.png"});
}

// A SIGKILL while a frame was written left it cut or empty under its final
// name.  A child is killed as it enters each write system call of a frame
// written over the frame of a run before: the name holds the old frame or
// the new one, whole.
TEST_F(PngFrame, CutFrameUnderItsFinalNameWhenKilled) {
    const std::string path = dir + "/f0.png";
    const std::vector<uint8_t> old_picture(3 * 2 * 2, 90), picture = test_picture(300, 200);
    std::string error;
    ASSERT_TRUE(write_png_frame(path, 2, 2, old_picture.data(), true, error)) << error;
    const std::string old_file = file_text(path);
    const auto write_frame = [&] {
        std::string why;
        return write_png_frame(path, 300, 200, picture.data(), true, why) ? 0 : 1;
    };
    std::vector<TracedWrite> writes;
    trace_writes(write_frame, 0, &writes);
    ASSERT_GE(writes.size(), 1u);
    const std::string new_file = file_text(path);
    for (int kill_at = 1; kill_at <= int(writes.size()); ++kill_at) {
        SCOPED_TRACE("killed at write " + std::to_string(kill_at) + " of " + std::to_string(writes.size()));
        ASSERT_TRUE(write_png_frame(path, 2, 2, old_picture.data(), true, error)) << error;
        std::vector<TracedWrite> seen;
        trace_writes(write_frame, kill_at, &seen);
        const std::string now = file_text(path);
        EXPECT_TRUE(now == old_file || now == new_file) << now.size() << " bytes under the frame's name";
        int width = 0, height = 0;
        EXPECT_FALSE(decode(path, &width, &height).empty()) << "a whole PNG";
    }
}

// The temporary beside the frame while it is written, as a killed writer
// leaves it: the next frame written into that folder with the sweep on
// removes it, one without the sweep does not.
TEST_F(PngFrame, ADeadWritersTemporaryGoesAtTheFolderSweep) {
    const std::string left = dir + "/.f0.png.brushlume-partial.Ab3dE9fQ";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // What a writer holds while it writes; then it dies without a word.
        const int fd = open(left.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        flock(fd, LOCK_EX);
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::vector<uint8_t> picture = test_picture(4, 4);
    std::string error;
    ASSERT_TRUE(write_png_frame(dir + "/f1.png", 4, 4, picture.data(), false, error)) << error;
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{".f0.png.brushlume-partial.Ab3dE9fQ", "f1.png"}));
    ASSERT_TRUE(write_png_frame(dir + "/f2.png", 4, 4, picture.data(), true, error)) << error;
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"f1.png", "f2.png"}));
}

TEST_F(PngFrame, ADeviceThatRefusesEveryByteIsAnError) {
    // The image library's own saving reports success here.
    const std::vector<uint8_t> picture = test_picture(4, 4);
    std::string error;
    EXPECT_FALSE(write_png_frame("/dev/full", 4, 4, picture.data(), true, error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

}  // namespace
