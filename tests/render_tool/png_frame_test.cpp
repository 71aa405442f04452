// PNG frame files: the picture comes back as written (rows turned to the
// file's top-first order and back), and a refused write is an error that
// leaves no cut file.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render_tool/png_frame.h"

namespace {

struct PngFrame : ::testing::Test {
    std::string dir;
    void SetUp() override {
        ilInit();
        char name[] = "/tmp/brushlume-png-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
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
    ASSERT_TRUE(write_png_frame(path, 501, 7, picture.data(), error)) << error;
    int width = 0, height = 0;
    EXPECT_EQ(decode(path, &width, &height), picture);
    EXPECT_EQ(width, 501);
    EXPECT_EQ(height, 7);
    // A second write replaces the file.
    const std::vector<uint8_t> other(3 * 2 * 3, 200);
    ASSERT_TRUE(write_png_frame(path, 2, 3, other.data(), error)) << error;
    EXPECT_EQ(decode(path, &width, &height), other);
}

TEST_F(PngFrame, AMissingFolderIsTheSystemsReason) {
    const std::vector<uint8_t> picture = test_picture(4, 4);
    std::string error;
    EXPECT_FALSE(write_png_frame(dir + "/gone/f0.png", 4, 4, picture.data(), error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST_F(PngFrame, AFullDiskIsSeenAndLeavesNoCutFile) {
    // The disk of a child process holds 100 bytes: the file is created, then
    // the write is refused.
    const std::vector<uint8_t> picture = test_picture(64, 64);
    const std::string path = dir + "/f0.png";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = write_png_frame(path, 64, 64, picture.data(), error);
        _exit(!written && error == "File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PngFrame, ADeviceThatRefusesEveryByteIsAnError) {
    // The image library's own saving reports success here.
    const std::vector<uint8_t> picture = test_picture(4, 4);
    std::string error;
    EXPECT_FALSE(write_png_frame("/dev/full", 4, 4, picture.data(), error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

}  // namespace
