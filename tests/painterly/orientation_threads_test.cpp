// The orientation of many strokes is shared out among threads; a process
// that can start no more threads must still get every angle, unchanged.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <dlfcn.h>
#include <pthread.h>
#include <random>
#include <vector>

#include "painterly/frame_images.h"
#include "painterly/stroke_orientation.h"
#include "tests/painterly/float_bits.h"

namespace {
bool refuse_threads = false;
}

// Stands in front of the C library's pthread_create for this test binary,
// so that a thread limit can be simulated (root ignores RLIMIT_NPROC).
#ifndef __SANITIZE_ADDRESS__
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    if (refuse_threads) return EAGAIN;
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return real(thread, attr, start, arg);
}
#endif

namespace {

TEST(StrokeAngleThreads, NoThreadToBeHadStillGivesEveryAngle) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer runtime owns pthread_create";
#endif
    FrameImages images;
    images.width = 200;
    images.height = 150;
    const size_t n = static_cast<size_t>(images.width) * images.height;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> gradient(-200.0f, 200.0f);
    for (size_t i = 0; i < n; ++i) {
        images.gradient_x.push_back(gradient(random));
        images.gradient_y.push_back(gradient(random));
        images.edge_mask.push_back(random() % 3 == 0 ? 1 : 0);
    }
    OrientationField field;
    build_orientation_field(images, field);
    // Enough strokes for several threads.
    std::vector<int32_t> xs, ys;
    for (int k = 0; k < 20000; ++k) {
        xs.push_back(static_cast<int32_t>(random() % images.width));
        ys.push_back(static_cast<int32_t>(random() % images.height));
    }
    std::vector<float> angles(xs.size(), -1.0f);
    refuse_threads = true;
    stroke_angles_fast(field, xs.data(), ys.data(), xs.size(), angles.data());
    refuse_threads = false;
    for (size_t k = 0; k < xs.size(); ++k)
        ASSERT_EQ(float_bits(angles[k]), float_bits(stroke_angle_fast(field, xs[k], ys[k]))) << "stroke " << k;
}

}  // namespace
