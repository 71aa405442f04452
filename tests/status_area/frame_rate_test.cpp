// The frame rate on a synthetic clock: whatever the timetable, the average
// covers about a second of displayed frames.
#include <gtest/gtest.h>

#include "status_area/frame_rate.h"

namespace {

// Feeds frames ending at start, start + step, ... for `count` frames.
void run_frames(FrameRate& rate, double start, double step, int count, double frame_ms) {
    for (int i = 0; i < count; ++i) note_frame(rate, start + i * step, frame_ms);
}

TEST(FrameRate, NothingIsMeasuredBeforeASecondHasPassed) {
    FrameRate rate;
    run_frames(rate, 100.0, 0.1, 10, 12.5);  // 0.9 s from the first frame to the last
    EXPECT_FALSE(rate.measured);
    EXPECT_EQ(rate.per_second, 0.0);
    EXPECT_EQ(rate.last_frame_ms, 12.5) << "the last frame's time is known at once";
}

TEST(FrameRate, SteadyFramesGiveTheirRate) {
    struct Case {
        double step;  // seconds between frames
        double fps;
    } cases[] = {{0.1, 10.0}, {1.0 / 60.0, 60.0}, {0.085, 1.0 / 0.085}, {2.5, 0.4}};
    for (const Case& c : cases) {
        FrameRate rate;
        run_frames(rate, 5.0, c.step, 200, 1.0);
        EXPECT_TRUE(rate.measured) << c.step;
        EXPECT_NEAR(rate.per_second, c.fps, 1e-6 * c.fps) << c.step;
    }
}

TEST(FrameRate, TheAverageFollowsTheLastSecondNotTheWholeRun) {
    FrameRate rate;
    run_frames(rate, 0.0, 0.01, 500, 1.0);  // 5 s at 100 fps
    EXPECT_NEAR(rate.per_second, 100.0, 1e-6);
    // Then slow frames: after two seconds of them only they count.
    run_frames(rate, 5.0, 0.25, 9, 250.0);
    EXPECT_NEAR(rate.per_second, 4.0, 1e-9);
    EXPECT_EQ(rate.last_frame_ms, 250.0);
}

TEST(FrameRate, AnUnevenSecondIsFramesOverElapsedTime) {
    FrameRate rate;
    note_frame(rate, 10.0, 1.0);
    note_frame(rate, 10.1, 1.0);
    note_frame(rate, 10.9, 1.0);
    EXPECT_FALSE(rate.measured);
    note_frame(rate, 11.25, 1.0);  // three frames in 1.25 s
    EXPECT_TRUE(rate.measured);
    EXPECT_NEAR(rate.per_second, 3.0 / 1.25, 1e-9);
}

}  // namespace
