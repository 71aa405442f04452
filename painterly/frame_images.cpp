#include "painterly/frame_images.h"

void release_frame_images(FrameImages& images) {
    // Swapping with empty vectors gives the memory back; clear() would not.
    std::vector<uint8_t>().swap(images.lit_image);
    std::vector<uint8_t>().swap(images.color_image);
    std::vector<uint8_t>().swap(images.smoothed_image);
    std::vector<float>().swap(images.luminance);
    std::vector<float>().swap(images.gradient_x);
    std::vector<float>().swap(images.gradient_y);
    std::vector<uint8_t>().swap(images.edge_mask);
    std::vector<float>().swap(images.depth);
}
