#include "movie/mp4_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "movie/frame_layout.h"
#include "movie/replacing_file.h"

struct EncodedMovie {
    int fd = -1;
    ReplacingFile disk;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    std::vector<uint8_t> even_frame;  // the frame at even size, top row first
    int32_t width = 0, height = 0, frame_rate = 0;
    int64_t next_pts = 0;
    bool header_written = false;
    bool failed = false;          // the file refused bytes: nothing more is written
    int system_error = 0;         // errno of that refusal; 0 for the encoder's own failures
    int64_t packets_written = 0;
    off_t complete_end = 0;       // end of the last whole fragment
};

namespace {

constexpr int IO_BUFFER_BYTES = 1 << 16;

int write_to_file(void* opaque, uint8_t* bytes, int count) {
    auto* m = static_cast<EncodedMovie*>(opaque);
    if (m->failed) return AVERROR(EIO);
    for (int done = 0; done < count;) {
        const ssize_t n = write(m->fd, bytes + done, size_t(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m->failed = true;
            m->system_error = n < 0 ? errno : EIO;
            return AVERROR(EIO);
        }
        done += int(n);
    }
    return count;
}

int64_t seek_in_file(void* opaque, int64_t offset, int whence) {
    auto* m = static_cast<EncodedMovie*>(opaque);
    if (whence == AVSEEK_SIZE) {
        struct stat st;
        return fstat(m->fd, &st) == 0 ? int64_t(st.st_size) : -1;
    }
    return int64_t(lseek(m->fd, off_t(offset), whence & ~AVSEEK_FORCE));
}

int32_t open_file(EncodedMovie** movie, const char* name) {
    // The program's console holds its own lines only; failures come back
    // as statuses.
    av_log_set_level(AV_LOG_QUIET);
    auto* m = new EncodedMovie;
    *movie = m;
    ReplacingOptions options;
    options.write_in_place_if_needed = true;
    m->fd = open_replacing_file(name, &m->disk, options);
    if (m->fd < 0) return -1;
    // What the allocations below fail for.
    const auto out_of_memory = [] {
        errno = ENOMEM;
        return -1;
    };
    if (avformat_alloc_output_context2(&m->format, nullptr, "mp4", nullptr) < 0) return out_of_memory();
    auto* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_BYTES));
    if (buffer == nullptr) return out_of_memory();
    m->io = avio_alloc_context(buffer, IO_BUFFER_BYTES, 1, m, nullptr, write_to_file, seek_in_file);
    if (m->io == nullptr) {
        av_free(buffer);
        return out_of_memory();
    }
    m->format->pb = m->io;
    // Every packet goes to the file as it is written.
    m->format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_FLUSH_PACKETS;
    return 0;
}

int32_t create_stream(EncodedMovie* m, int32_t width, int32_t height, int32_t frame_rate) {
    if (frame_rate <= 0) return -1;
    m->stream = avformat_new_stream(m->format, nullptr);
    if (m->stream == nullptr) return -1;
    m->width = width;
    m->height = height;
    m->frame_rate = frame_rate;
    return 0;
}

int32_t open_compressor(EncodedMovie* m) {
    const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
    if (x264 == nullptr) return -1;
    m->codec = avcodec_alloc_context3(x264);
    if (m->codec == nullptr) return -1;
    // zerolatency: no frame waits in the encoder (no lookahead, no B-frames),
    // so each one is in the file when its write returns.
    AVCodecContext* c = m->codec;
    if (av_opt_set(c->priv_data, "preset", "medium", 0) < 0 || av_opt_set(c->priv_data, "tune", "zerolatency", 0) < 0 ||
        av_opt_set(c->priv_data, "crf", "18", 0) < 0)
        return -1;
    return 0;
}

// The frame format fixes the encoder's picture; the encoder is opened and
// the file's headers are written.
int32_t set_format(EncodedMovie* m, int32_t bits_per_pixel) {
    if (bits_per_pixel != 24 || m->width <= 0 || m->height <= 0 || m->width > 16384 || m->height > 16384) return -1;
    AVCodecContext* c = m->codec;
    c->width = even_up(m->width);
    c->height = even_up(m->height);
    c->time_base = {1, m->frame_rate};
    c->framerate = {m->frame_rate, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // The matrix the frames are converted with, stated so that players
    // convert back alike.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_SMPTE170M;
    if (m->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, c->codec, nullptr) < 0) return -1;
    if (avcodec_parameters_from_context(m->stream->codecpar, c) < 0) return -1;
    m->stream->time_base = c->time_base;
    m->stream->avg_frame_rate = c->framerate;

    const int w = c->width, h = c->height;
    m->scaler = sws_getContext(w, h, AV_PIX_FMT_BGR24, w, h, AV_PIX_FMT_YUV420P,
                               SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
    m->picture = av_frame_alloc();
    m->packet = av_packet_alloc();
    if (m->scaler == nullptr || m->picture == nullptr || m->packet == nullptr) return -1;
    m->picture->format = AV_PIX_FMT_YUV420P;
    m->picture->width = w;
    m->picture->height = h;
    if (av_frame_get_buffer(m->picture, 0) < 0) return -1;
    m->even_frame.resize(size_t(3) * size_t(w) * size_t(h));
    // A fragment per frame, cut by the writer itself after each frame, with
    // an empty moov first: every fragment that reached the file plays.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "frag_custom+empty_moov+default_base_moof", 0);
    // A file written in place is emptied here, at its first write, not before.
    if (!start_replacing_file(&m->disk, m->fd)) {
        av_dict_free(&options);
        m->failed = true;
        m->system_error = errno;
        return -1;
    }
    const int status = avformat_write_header(m->format, &options);
    av_dict_free(&options);
    if (status < 0 || m->failed) return -1;
    m->header_written = true;
    m->complete_end = lseek(m->fd, 0, SEEK_CUR);
    return 0;
}

// Hands the encoder's packets to the muxer, each cut into a fragment of its own.
bool write_packets(EncodedMovie* m) {
    for (;;) {
        const int got = avcodec_receive_packet(m->codec, m->packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        av_packet_rescale_ts(m->packet, m->codec->time_base, m->stream->time_base);
        m->packet->stream_index = m->stream->index;
        const int written = av_write_frame(m->format, m->packet);
        av_packet_unref(m->packet);
        if (written < 0 || av_write_frame(m->format, nullptr) < 0 || m->failed) return false;
        ++m->packets_written;
        m->complete_end = lseek(m->fd, 0, SEEK_CUR);
    }
}

// Frames written into a file that was removed (its folder deleted) would be
// lost at the end without a word: that is a failure at the first of them.
bool file_is_gone(EncodedMovie* m) {
    struct stat st;
    if (fstat(m->fd, &st) != 0 || st.st_nlink > 0) return false;
    m->failed = true;
    m->system_error = ENOENT;
    return true;
}

int32_t refuse(EncodedMovie* m) {
    errno = m->system_error;
    return -1;
}

int32_t write_frame(EncodedMovie* m, const uint8_t* frame) {
    if (m->failed || !m->header_written || file_is_gone(m)) return refuse(m);
    to_even_top_down(frame, m->width, m->height, m->even_frame.data());
    if (av_frame_make_writable(m->picture) < 0) return -1;
    const uint8_t* planes[1] = {m->even_frame.data()};
    const int strides[1] = {3 * m->codec->width};
    sws_scale(m->scaler, planes, strides, 0, m->codec->height, m->picture->data, m->picture->linesize);
    m->picture->pts = m->next_pts++;
    if (avcodec_send_frame(m->codec, m->picture) < 0 || !write_packets(m)) {
        m->failed = true;
        return refuse(m);
    }
    // The movie replaces the file of its name once it holds a frame.
    if (m->packets_written > 0 && !publish_replacing_file(&m->disk)) {
        m->failed = true;
        m->system_error = errno;
        return refuse(m);
    }
    return 0;
}

int64_t file_bytes(const EncodedMovie* m) { return int64_t(m->complete_end); }

void release(EncodedMovie* m, FinishedMovie* finished) {
    if (m == nullptr) return;
    if (m->header_written && !m->failed) {
        // Whatever the encoder still holds, then the trailer.
        if (avcodec_send_frame(m->codec, nullptr) < 0 || !write_packets(m) || av_write_trailer(m->format) < 0 ||
            m->failed)
            m->failed = true;
        else
            m->complete_end = lseek(m->fd, 0, SEEK_CUR);
    }
    // After a failure the file ends with its last whole fragment.
    if (m->failed && m->fd >= 0) {
        const int cut = ftruncate(m->fd, m->complete_end);
        (void)cut;  // should it fail, the bytes after it are a fragment cut short, which readers drop
    }
    if (m->io != nullptr) {
        av_freep(&m->io->buffer);
        avio_context_free(&m->io);
    }
    if (m->format != nullptr) avformat_free_context(m->format);
    avcodec_free_context(&m->codec);
    sws_freeContext(m->scaler);
    av_frame_free(&m->picture);
    av_packet_free(&m->packet);
    struct stat st;
    const bool linked = m->fd >= 0 && fstat(m->fd, &st) == 0 && st.st_nlink > 0;
    if (m->fd >= 0) close(m->fd);
    close_replacing_file(&m->disk, m->packets_written > 0);
    if (finished != nullptr) {
        finished->frames = int32_t(m->packets_written);
        finished->on_disk = linked && m->packets_written > 0 && m->disk.published;
        finished->bytes = linked ? int64_t(st.st_size) : 0;
    }
    delete m;
}

const MovieEncoder MP4_ENCODER = {open_file,   create_stream, open_compressor, set_format,
                                  write_frame, file_bytes,    release};

}  // namespace

const MovieEncoder* mp4_encoder() { return &MP4_ENCODER; }

bool names_an_mp4_movie(const char* file_name) {
    const size_t n = file_name != nullptr ? std::strlen(file_name) : 0;
    return n >= 4 && strcasecmp(file_name + n - 4, ".mp4") == 0;
}
