// A job larger than the memory the machine can give is refused before
// anything is made, with the line that says how much it needs.
#include <gtest/gtest.h>

#include "render_tool/job_memory.h"

namespace {

TEST(JobMemory, ALargeJobIsRefusedBeyondWhatIsAvailable) {
    RenderOptions o = default_render_options();
    o.painterly = true;
    o.style.strokes = max_render_strokes;
    o.width = 8192;
    o.height = 8192;
    const int64_t needed = job_memory_bytes(o);
    EXPECT_EQ(needed, (int64_t(128) << 20) + 64 * int64_t(8192) * 8192 + 1600 * int64_t(max_render_strokes));
    EXPECT_EQ(check_job_memory(o, needed), "");
    EXPECT_EQ(check_job_memory(o, -1), "");  // not known: not refused
    EXPECT_EQ(check_job_memory(o, needed - 1),
              "frames of 8192 x 8192 with 1000000 strokes need about 6.0 GB of memory, and 6.0 GB is available");
    EXPECT_EQ(check_job_memory(o, 2000000000),
              "frames of 8192 x 8192 with 1000000 strokes need about 6.0 GB of memory, and 2.0 GB is available");
    o.painterly = false;  // the plain view seeds no strokes it draws
    EXPECT_EQ(check_job_memory(o, 3000000000),
              "frames of 8192 x 8192 need about 4.4 GB of memory, and 3.0 GB is available");
    EXPECT_GT(available_memory_bytes(), 0);
}

}  // namespace
