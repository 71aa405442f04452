/*
 * Pins down, as plain functions of a renderer string, a width or a core count, the choices made
 * for software rendering; no GL context is opened.
 */
#include "software_gl/software_gl.h"

#include <gtest/gtest.h>

TEST(SoftwareGl, OnlyLlvmpipeIsTheSoftwareRasteriser) {
    EXPECT_TRUE(is_software_rasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    // This hardware renderer string also contains "LLVM", so matching on that word alone would
    // misclassify it.
    EXPECT_FALSE(is_software_rasteriser("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"));
    EXPECT_FALSE(is_software_rasteriser(""));
}

TEST(SoftwareGl, TheCpuPainterIsTheDefaultOnMesasSoftwareRasterisersOnly) {
    EXPECT_TRUE(cpu_painter_by_default("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(cpu_painter_by_default("softpipe"));
    EXPECT_FALSE(cpu_painter_by_default("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"));
    EXPECT_FALSE(cpu_painter_by_default(""));
}

// The width is rounded up to whole 64-pixel columns, then by one more column if the count is even:
// 65 needs two columns, so it gets three, 192.
TEST(SoftwareGl, SurfacesAreAnOddNumberOf64PixelColumnsWideOnlyOnTheSoftwareRasteriser) {
    const struct {
        int area, surface;
    } cases[] = {{1, 64}, {64, 64}, {65, 192}, {128, 192}, {192, 192}, {500, 576}, {503, 576},
                 {576, 576}, {577, 704}, {800, 832}, {8192, 8256}};
    for (const auto& c : cases) {
        EXPECT_EQ(offscreen_surface_width(c.area, true), c.surface) << c.area;
        EXPECT_EQ(offscreen_surface_width(c.area, false), c.area) << c.area;
    }
}

TEST(SoftwareGl, FramesOverlapOnlyOnTheSoftwareRasteriserWithEightCoresOrMore) {
    // Seven and eight cores straddle the threshold.
    const struct {
        int cores;
        bool software, overlap;
    } cases[] = {{1, true, false}, {7, true, false}, {8, true, true}, {64, true, true}, {64, false, false}};
    for (const auto& c : cases) EXPECT_EQ(overlap_frames(c.cores, c.software), c.overlap) << c.cores;
}
