// The progress line and the closing line of brushlume-render.
#include <gtest/gtest.h>

#include "render_tool/progress_text.h"

namespace {

TEST(ProgressText, RateAndTimeLeftFollowTheFramesDone) {
    EXPECT_EQ(progress_line(0, 75, 0.0), "frame 0 of 75");
    EXPECT_EQ(progress_line(3, 75, 0.0), "frame 3 of 75");  // no time measured yet
    // 10 frames in 4 s make 2.5 fps, and the 65 still to come take 65 / 2.5 = 26 s.
    EXPECT_EQ(progress_line(10, 75, 4.0), "frame 10 of 75, 2.5 fps, 0:26 left");
    EXPECT_EQ(progress_line(75, 75, 30.0), "frame 75 of 75, 2.5 fps, 0:00 left");
    // 999999 s left is 277 h, 46 min and 39 s; the hours field appears only when needed.
    EXPECT_EQ(progress_line(1, 1000000, 1.0), "frame 1 of 1000000, 1.0 fps, 277:46:39 left");
    EXPECT_EQ(progress_line(30, 90, 60.0), "frame 30 of 90, 0.5 fps, 2:00 left");
}

TEST(ProgressText, ClosingLineSaysWhatWasWritten) {
    RenderOptions o = default_render_options();
    o.output_path = "out.avi";
    EXPECT_EQ(closing_line(o, 75), "wrote 75 frames of 500 x 600 at 15 fps to out.avi");
    o.output_kind = OutputKind::png_frames;
    o.output_path = "frames/f%04d.png";
    o.width = 501;
    o.height = 377;
    // Numbering starts at 0, so the last of 12 frames is 0011. This form carries no fps.
    EXPECT_EQ(closing_line(o, 12), "wrote 12 frames of 501 x 377 to frames/f0000.png ... frames/f0011.png");
    EXPECT_EQ(closing_line(o, 1), "wrote 1 frame of 501 x 377 to frames/f0000.png");
}

}  // namespace
