/*
 * Takes raw frames one at a time and writes them as a movie, either through the AVI service or
 * through a MovieEncoder when one is given. append_frame dispatches on state_: the first frame
 * opens the scratch heap, the file and the stream, later frames go straight to writing, and after
 * release each frame is refused. An opening step that fails returns with its handles still held,
 * and append_first then calls release. A failed write goes through fail_write, which also
 * releases, so one failure ends the movie for good.
 */
#include "movie/movie_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "movie/frame_layout.h"

MovieWriter::MovieWriter(const char* file_name, uint32_t compressor_code, int32_t frame_rate,
                         const MovieEncoder* encoder)
    : frame_rate_(frame_rate), compressor_code_(compressor_code), encoder_(encoder) {
    avi_file_init();
    const char* name = file_name != nullptr ? file_name : "";
    // Checked against the whole name, because the copy below keeps at most 259 characters and
    // would hide the loss. The array starts zeroed, so its last byte stays the terminator.
    file_name_fits_ = std::strlen(name) < sizeof file_name_;
    std::strncpy(file_name_, name, sizeof file_name_ - 1);
    set_last_error("Method Succeeded");
}

MovieWriter::~MovieWriter() {
    // Must come before avi_file_exit, since finishing an AVI movie still calls the service.
    release();
    avi_file_exit();
}

int32_t MovieWriter::append_frame(int32_t width, int32_t height, const void* bits, int32_t bits_per_pixel) {
    const int before = errno;
    // The handler may change state_ itself: 1 to 2 after a successful opening, or to 0 on failure.
    // On failure errno is not put back.
    const int32_t status = (this->*append_handlers_[state_])(width, height, bits, bits_per_pixel);
    if (status == S_OK) errno = before;
    return status;
}

// Leaves last_error_ and system_error_ alone, so the reason that ended the movie stays readable
// however many frames follow.
int32_t MovieWriter::append_when_released(int32_t, int32_t, const void*, int32_t) { return E_FAIL; }

int32_t MovieWriter::append_first(int32_t width, int32_t height, const void* bits, int32_t bits_per_pixel) {
    if (open_stream(width, height, bits_per_pixel) != S_OK) {
        release();
        return E_FAIL;
    }
    // Set before the frame is written, so that a failing write, which releases, leaves the state
    // at 0 and not at 2.
    state_ = 2;
    return append_next(width, height, bits, bits_per_pixel);
}

int32_t MovieWriter::append_next(int32_t width, int32_t height, const void* bits, int32_t bits_per_pixel) {
    const int32_t sample = next_sample_++;
    BitmapInfoHeader format;
    if (encoder_ != nullptr) {
        format.width = encoded_width_;
        format.height = encoded_height_;
        // The set_format step already accepted this depth. The AVI branch reads its format back
        // from the stream instead, so both branches compare against what was fixed at the first
        // frame.
        format.bit_count = uint16_t(encoded_bits_);
    } else if (avi_stream_read_format(compressed_stream_, &format) != AVI_OK) {
        return fail_write(0);
    }
    const void* data = bits;
    int64_t bytes = frame_bytes(width, height, bits_per_pixel);
    // A frame of another size than the first (the window was resized) would
    // make the stream undecodable from there on; it is fitted to the first
    // frame's size instead.  Another depth cannot be fitted.
    std::vector<uint8_t> fitted;
    if (width != format.width || height != format.height || bits_per_pixel != format.bit_count) {
        // fit_frame moves whole bytes per pixel, so depths such as 4 bits cannot be shifted
        // sideways.
        if (bits_per_pixel != format.bit_count || bits_per_pixel % 8 != 0) return fail_write(0);
        // A null pointer passes only for a frame without pixels (bytes is 0), which then becomes
        // an all-zero picture.
        if (bits == nullptr && bytes > 0) return fail_write(0);
        fitted.resize(size_t(frame_bytes(format.width, format.height, bits_per_pixel)));
        // For example, a 640 pixel wide frame in an 800 wide movie lands on columns 80 to 719,
        // with zeros on both sides.
        fit_frame(static_cast<const uint8_t*>(bits), width, height, fitted.data(), format.width, format.height,
                  bits_per_pixel);
        data = fitted.data();
        bytes = int64_t(fitted.size());
    }
    if (encoder_ != nullptr) {
        if (data == nullptr) return fail_write(0);
        // errno is read here, as the argument, before fail_write releases the movie and its file
        // work can change it.
        if (encoder_->write_frame(encoded_movie_, static_cast<const uint8_t*>(data)) < 0) return fail_write(errno);
        return S_OK;
    }
    const int32_t status = avi_stream_write(compressed_stream_, sample, 1, data, bytes, 0, nullptr, nullptr);
    // Only a file write failure has a system reason; for other statuses errno could be left over
    // from something else, so 0 is stored.
    if (status < 0) return fail_write(status == AVI_ERR_FILE_WRITE ? errno : 0);
    return S_OK;
}

int64_t MovieWriter::file_bytes_written() const {
    if (encoder_ != nullptr) return encoded_movie_ != nullptr ? encoder_->file_bytes(encoded_movie_) : 0;
    return int64_t(avi_file_bytes(movie_file_));
}

// Message and reason are stored first; release does not touch either, so they outlive the handles.
int32_t MovieWriter::fail_write(int system_error) {
    set_last_error("Unable to Write Video Stream to the output Movie File");
    system_error_ = system_error;
    release();
    return E_FAIL;
}

int32_t MovieWriter::open_stream(int32_t width, int32_t height, int32_t bits_per_pixel) {
    int screen_width = 0, screen_height = 0;
    get_screen_size(&screen_width, &screen_height);

    device_context_ = create_compatible_dc();
    if (device_context_ == nullptr) {
        set_last_error("Unable to Create Compatible DC");
        return E_FAIL;
    }

    // The larger of the screen and the frame in each direction, 4 bytes a pixel.
    const uint64_t scratch_bytes = uint64_t(std::max(screen_width, width)) *
                                   uint64_t(std::max(screen_height, height)) * 4;
    heap_ = heap_create(scratch_bytes);
    if (heap_ == nullptr) {
        set_last_error("Unable to Create Heap");
        return E_FAIL;
    }
    scratch_buffer_ = static_cast<uint8_t*>(heap_alloc_zeroed(heap_, scratch_bytes));
    if (scratch_buffer_ == nullptr) {
        set_last_error("Unable to Allocate Memory on Heap");
        return E_FAIL;
    }

    if (encoder_ != nullptr) return open_encoded_stream(width, height, bits_per_pixel);
    // A name that did not fit skips the open call, so errno says nothing about it and ENAMETOOLONG
    // is reported instead.
    if (!file_name_fits_ || avi_file_open(&movie_file_, file_name_, AVI_OF_CREATE | AVI_OF_WRITE) < 0) {
        set_last_error("Unable to Create the Movie File");
        system_error_ = file_name_fits_ ? errno : ENAMETOOLONG;
        return E_FAIL;
    }

    stream_info_ = AviStreamInfo();
    stream_info_.fcc_type = FOURCC_VIDS;
    stream_info_.fcc_handler = compressor_code_;
    // Frames a second are rate / scale, so a scale of 1 lets rate hold the frame rate directly.
    stream_info_.scale = 1;
    stream_info_.rate = uint32_t(frame_rate_);
    stream_info_.suggested_buffer_size = uint32_t(std::min<uint64_t>(scratch_bytes, 0xFFFFFFFFu));
    stream_info_.quality = 0xFFFFFFFFu;  // -1: the service's default
    stream_info_.frame = {0, 0, width, height};
    std::strncpy(stream_info_.name, "Video Stream", sizeof stream_info_.name - 1);
    if (avi_file_create_stream(movie_file_, &video_stream_, &stream_info_) < 0) {
        set_last_error("Unable to Create Video Stream in the Movie File");
        return E_FAIL;
    }

    compress_options_ = AviCompressOptions();
    compress_options_.fcc_type = FOURCC_VIDS;
    compress_options_.fcc_handler = stream_info_.fcc_handler;
    compress_options_.key_frame_every = 1;
    compress_options_.flags = AVICOMPRESSF_KEYFRAMES | AVICOMPRESSF_VALID;
    if (avi_make_compressed_stream(&compressed_stream_, video_stream_, &compress_options_) < 0) {
        set_last_error("Unable to Create Compressed Stream: Check your CODEC options");
        return E_FAIL;
    }

    BitmapInfoHeader format;
    format.size = 40;
    format.width = width;
    format.height = height;  // positive: rows run bottom-up
    format.planes = 1;
    // The cast keeps the low 16 bits, so 65560 would turn into 24; the range test below refuses
    // such a depth before the format is set.
    format.bit_count = uint16_t(bits_per_pixel);
    format.compression = BI_RGB;
    // Row filler counts: 1366 x 768 at 24 bits has rows of 4100 bytes, 3148800 in all. Sizes
    // beyond 32 bits are capped, not wrapped.
    format.size_image = uint32_t(std::min<int64_t>(frame_bytes(width, height, bits_per_pixel), 0xFFFFFFFF));
    // A depth outside 16 bits would be stored as another depth.
    if (bits_per_pixel <= 0 || bits_per_pixel > 0xFFFF ||
        avi_stream_set_format(compressed_stream_, 0, &format, 40) < 0) {
        set_last_error("Unable to Set Video Stream Format");
        return E_FAIL;
    }
    return S_OK;
}

// The steps after the scratch buffer, through the encoder.
int32_t MovieWriter::open_encoded_stream(int32_t width, int32_t height, int32_t bits_per_pixel) {
    // A failed open may still have set encoded_movie_; release passes it back to the encoder to be
    // freed.
    if (!file_name_fits_ || encoder_->open_file(&encoded_movie_, file_name_) < 0) {
        set_last_error("Unable to Create the Movie File");
        system_error_ = file_name_fits_ ? errno : ENAMETOOLONG;
        return E_FAIL;
    }
    if (encoder_->create_stream(encoded_movie_, width, height, frame_rate_) < 0) {
        set_last_error("Unable to Create Video Stream in the Movie File");
        return E_FAIL;
    }
    if (encoder_->open_compressor(encoded_movie_) < 0) {
        set_last_error("Unable to Create Compressed Stream: Check your CODEC options");
        return E_FAIL;
    }
    if (encoder_->set_format(encoded_movie_, bits_per_pixel) < 0) {
        set_last_error("Unable to Set Video Stream Format");
        return E_FAIL;
    }
    // Recorded only once all steps succeeded; append_next fits later frames to this size.
    encoded_width_ = width;
    encoded_height_ = height;
    encoded_bits_ = bits_per_pixel;
    return S_OK;
}

// Each pointer is cleared once freed, so a repeated call does nothing and finished_ keeps the
// result of the first. The compressed stream goes before the stream it was made from, and both
// before the file.
void MovieWriter::release() {
    state_ = 0;
    if (encoded_movie_ != nullptr) {
        encoder_->release(encoded_movie_, &finished_);
        encoded_movie_ = nullptr;
    }
    if (device_context_ != nullptr) {
        delete_dc(device_context_);
        device_context_ = nullptr;
    }
    if (compressed_stream_ != nullptr) {
        avi_stream_release(compressed_stream_);
        compressed_stream_ = nullptr;
    }
    if (video_stream_ != nullptr) {
        avi_stream_release(video_stream_);
        video_stream_ = nullptr;
    }
    if (movie_file_ != nullptr) {
        avi_file_release(movie_file_, &finished_);
        movie_file_ = nullptr;
    }
    // The buffer was allocated from heap_, so it is returned before the heap is destroyed.
    if (scratch_buffer_ != nullptr) {
        heap_free(heap_, scratch_buffer_);
        scratch_buffer_ = nullptr;
    }
    if (heap_ != nullptr) {
        heap_destroy(heap_);
        heap_ = nullptr;
    }
}

const char* MovieWriter::last_error() const { return last_error_; }

int MovieWriter::last_system_error() const { return system_error_; }

const FinishedMovie& MovieWriter::finished() const { return finished_; }

void MovieWriter::set_last_error(const char* message) {
    std::strncpy(last_error_, message, sizeof last_error_ - 1);
    // strncpy adds no terminator when the message fills the space it is given.
    last_error_[sizeof last_error_ - 1] = '\0';
}
