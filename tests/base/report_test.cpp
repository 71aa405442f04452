// The console path: lines written whole to their stream, seen by the
// observer, collected by a capture, and the fatal line before the exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/report.h"

namespace {

TEST(Report, CaptureCollectsEachLineWithItsLineFeedOnItsStream) {
    begin_report_capture();
    report_line("Found faces: %i", 12);
    report_error_line("File %s could not be opened!", "./a.obj");
    report_line("Appending frame failed!");
    const CapturedReport got = end_report_capture();
    EXPECT_EQ(got.out, "Found faces: 12\nAppending frame failed!\n");
    EXPECT_EQ(got.err, "File ./a.obj could not be opened!\n");
    // A new capture starts empty.
    begin_report_capture();
    EXPECT_EQ(end_report_capture().out, "");
}

TEST(Report, ObserverSeesEveryLineWithoutItsLineFeedAndWhetherItIsAFailure) {
    struct Seen {
        ReportStream stream;
        std::string text;
        bool failure;
    };
    std::vector<Seen> seen;
    set_report_observer(
        [&](ReportStream s, const std::string& text, bool failure) { seen.push_back({s, text, failure}); });
    begin_report_capture();
    report_line("Image %s loaded.", "brush1.tga");
    report_error_line("%s", "");
    // A line longer than any fixed buffer comes through whole.
    const std::string long_name(5000, 'x');
    report_failure_line("Could not load image %s!", long_name.c_str());
    const CapturedReport got = end_report_capture();
    set_report_observer(nullptr);
    testing::internal::CaptureStdout();
    report_line("unseen");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "unseen\n");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].stream, ReportStream::out);
    EXPECT_EQ(seen[0].text, "Image brush1.tga loaded.");
    EXPECT_FALSE(seen[0].failure);
    EXPECT_EQ(seen[1].stream, ReportStream::err);
    EXPECT_EQ(seen[1].text, "");
    EXPECT_TRUE(seen[1].failure) << "every line on standard error tells of an error";
    EXPECT_EQ(seen[2].stream, ReportStream::out);
    EXPECT_EQ(seen[2].text, "Could not load image " + long_name + "!");
    EXPECT_TRUE(seen[2].failure);
    // A failure line is written to standard output as any other line.
    EXPECT_EQ(got.out, "Image brush1.tga loaded.\nCould not load image " + long_name + "!\n");
}

TEST(Report, LinesReachTheRealStreamsWhenNotCaptured) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    report_line("Image %s loaded.", "a.tga");
    report_error_line("bad %d", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad 3\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Image a.tga loaded.\n");
}

void write_marker() { std::fputs("hook ran\n", stderr); }

TEST(ReportDeathTest, FatalWritesItsLineThenRunsTheHookThenExitsWithTheStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            set_before_fatal_exit(write_marker);
            // Even inside a capture: the process ends, so the line must be seen.
            begin_report_capture();
            report_fatal(10, "File %s could not be opened!", "./nowhere.obj");
        },
        ::testing::ExitedWithCode(10), "File \\./nowhere\\.obj could not be opened!\nhook ran\n");
}

}  // namespace
