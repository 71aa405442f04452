// Frame pacing: when the next frame is asked for, and the program's own
// loop held to the rate while not recording.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <chrono>

#include "app/frame_pacing.h"
#include "app_state/app_state.h"
#include "model/mesh_model.h"
#include "tests/app/app_window.h"
#include "tools/shape_generator.h"

namespace {

TEST(FramePacing, OnlyTimedPacingWaitsAndNeverWhileRecording) {
    const double period = 1.0 / paced_frames_per_second;
    struct Case {
        Pacing pacing;
        bool recording;
        double since_start;  // seconds from the frame's start to now
        double wait;
    } cases[] = {
        {Pacing::timed, false, 0.004, period - 0.004},
        {Pacing::timed, false, period, 0.0},
        {Pacing::timed, false, 0.5, 0.0},    // a slow frame: the next at once
        {Pacing::timed, true, 0.004, 0.0},   // a movie counts displayed frames
        {Pacing::swap_interval, false, 0.004, 0.0},  // the swap itself waits
        {Pacing::off, false, 0.004, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(seconds_until_next_frame(c.pacing, c.recording, 100.0, 100.0 + c.since_start), c.wait, 1e-9)
            << int(c.pacing) << " " << c.recording << " " << c.since_start;
}

TEST(FramePacing, TheWindowsLoopDrawsAtMostTheRateWhileNotRecording) {
    reset_still_panel();
    load_model_text("box.obj", box_obj(1, 1, 1, 0, 0, 0));
    ASSERT_NE(app.model, nullptr);
    // The test display offers no swap interval: the frames are held apart
    // by time.
    start_frame_pacing();
    glutSetWindow(app.main_window);
    glutPostRedisplay();
    // A window new to the display draws once it is shown, which on a
    // loaded machine may take seconds.
    const int shown = app.frame_counter;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (app.frame_counter == shown && std::chrono::steady_clock::now() < deadline) glutMainLoopEvent();
    ASSERT_GT(app.frame_counter, shown) << "the window draws";
    const int first = app.frame_counter;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) glutMainLoopEvent();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop_frame_pacing();
    const int frames = app.frame_counter - first;
    EXPECT_LE(frames, seconds * paced_frames_per_second + 2) << frames << " frames in " << seconds << " s";
    delete app.model;
    app.model = nullptr;
}

}  // namespace
