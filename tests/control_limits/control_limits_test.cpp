// The one table of the panel's limits, initial values and drag speeds and of
// the window's initial size, against the values the program documents.
// Every other test reads them from the table rather than restating them.
#include "control_limits/control_limits.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlLimits, HoldTheDocumentedLimitsInitialValuesAndSpeeds) {
    const struct {
        const char* label;
        const ControlLimits& limits;
        ControlLimits documented;
    } rows[] = {
        {"AVI Framerate: ", avi_framerate_limits, {1, 30, 15, 1}},
        {"AVI Record Length (sec): ", avi_length_limits, {1, 30, 5, 1}},
        {"Rotation Speed (X)", rotation_speed_x_limits, {-10, 10, 0.2f, 0.5f}},
        {"Rotation Speed (Y)", rotation_speed_y_limits, {-10, 10, 1, 0.5f}},
        {"Rotation Speed (Z)", rotation_speed_z_limits, {-10, 10, 0, 0.5f}},
        {"Num Strokes", num_strokes_limits, {50, 20000, 1250, 1}},
        {"Base Stroke Size", base_stroke_size_limits, {0, 1, 0.15f, 0.5f}},
        {"Stroke Growth", stroke_growth_limits, {0, 2, 0.5f, 0.5f}},
        {"Gradient Threshold", gradient_threshold_limits, {0, 255, 5, 1}},
        {"XY Jitter", xy_jitter_limits, {0, 10, 0.02f, 0.5f}},
        {"Translate (Z), per extent", translate_z_per_extent, {0, 2, 1.25f, 0.5f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.limits.low, row.documented.low);
        EXPECT_EQ(row.limits.high, row.documented.high);
        EXPECT_EQ(row.limits.initial, row.documented.initial);
        EXPECT_EQ(row.limits.speed, row.documented.speed);
    }
    EXPECT_EQ(initial_window_width, 800);
    EXPECT_EQ(initial_window_height, 600);
    EXPECT_EQ(docked_panel_width, 300);
}

}  // namespace
