// The on-disk records of an AVI file with one video stream, field by field as
// Microsoft's AVI RIFF reference and the OpenDML AVI File Format Extensions
// 1.02 lay them out, and their little-endian serialisers.  A chunk is a
// FOURCC, a 32-bit size that excludes the 8-byte header and the pad byte, and
// the data, followed by one zero byte when the size is odd.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t make_fourcc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t FOURCC_VIDS = make_fourcc('v', 'i', 'd', 's');  // video stream type
constexpr uint32_t FOURCC_00DB = make_fourcc('0', '0', 'd', 'b');  // stream 0, uncompressed DIB

constexpr uint32_t AVIF_HASINDEX = 0x10;        // avih flags: an idx1 follows the movi list
constexpr uint32_t AVIF_MUSTUSEINDEX = 0x20;    // frames are found through the index only
constexpr uint32_t AVIF_ISINTERLEAVED = 0x100;
constexpr uint32_t AVIIF_KEYFRAME = 0x10;       // idx1 entry flag
constexpr uint32_t BI_RGB = 0;                  // uncompressed bitmap
constexpr uint8_t AVI_INDEX_OF_INDEXES = 0;     // bIndexType of 'indx'
constexpr uint8_t AVI_INDEX_OF_CHUNKS = 1;      // bIndexType of 'ix00'
constexpr uint32_t AVI_STD_INDEX_NOT_KEY = 0x80000000u;  // bit 31 of an ix00 dwSize

// 'avih', 56 bytes.
struct AviMainHeader {
    uint32_t micro_sec_per_frame = 0;    // dwMicroSecPerFrame
    uint32_t max_bytes_per_sec = 0;      // dwMaxBytesPerSec
    uint32_t padding_granularity = 0;    // dwPaddingGranularity
    uint32_t flags = 0;                  // dwFlags: AVIF_*
    uint32_t total_frames = 0;           // dwTotalFrames: frames of the first RIFF only
    uint32_t initial_frames = 0;         // dwInitialFrames
    uint32_t streams = 0;                // dwStreams
    uint32_t suggested_buffer_size = 0;  // dwSuggestedBufferSize
    uint32_t width = 0;                  // dwWidth, pixels
    uint32_t height = 0;                 // dwHeight, pixels
    uint32_t reserved[4] = {0, 0, 0, 0}; // dwReserved
};

// rcFrame of 'strh': four 16-bit values.
struct AviRect16 {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

// 'strh', 56 bytes.
struct AviStreamHeader {
    uint32_t fcc_type = 0;               // fccType: 'vids'
    uint32_t fcc_handler = 0;            // fccHandler: the compressor code
    uint32_t flags = 0;                  // dwFlags
    uint16_t priority = 0;               // wPriority
    uint16_t language = 0;               // wLanguage
    uint32_t initial_frames = 0;         // dwInitialFrames
    uint32_t scale = 0;                  // dwScale: rate / scale = frames per second
    uint32_t rate = 0;                   // dwRate
    uint32_t start = 0;                  // dwStart
    uint32_t length = 0;                 // dwLength: frames of the whole file
    uint32_t suggested_buffer_size = 0;  // dwSuggestedBufferSize
    uint32_t quality = 0;                // dwQuality, 0xFFFFFFFF = the default
    uint32_t sample_size = 0;            // dwSampleSize, 0 = samples vary in size
    AviRect16 frame;                     // rcFrame
};

// 'strf' of a video stream, 40 bytes.
struct BitmapInfoHeader {
    uint32_t size = 40;            // biSize
    int32_t width = 0;             // biWidth, pixels
    int32_t height = 0;            // biHeight, pixels; positive = bottom row first
    uint16_t planes = 1;           // biPlanes
    uint16_t bit_count = 0;        // biBitCount, bits per pixel
    uint32_t compression = BI_RGB; // biCompression
    uint32_t size_image = 0;       // biSizeImage, bytes of one frame
    int32_t x_pels_per_meter = 0;  // biXPelsPerMeter
    int32_t y_pels_per_meter = 0;  // biYPelsPerMeter
    uint32_t clr_used = 0;         // biClrUsed
    uint32_t clr_important = 0;    // biClrImportant
};

// One 16-byte entry of 'idx1'.
struct AviOldIndexEntry {
    uint32_t chunk_id = 0;  // dwChunkId: '00db'
    uint32_t flags = 0;     // dwFlags: AVIIF_KEYFRAME
    uint32_t offset = 0;    // dwOffset: chunk header, counted from the 'movi' FOURCC
    uint32_t size = 0;      // dwSize: chunk data bytes
};

// One 16-byte entry of the 'indx' super index.
struct AviSuperIndexEntry {
    uint64_t offset = 0;    // qwOffset: absolute position of an 'ix00' chunk
    uint32_t size = 0;      // dwSize: bytes of that chunk with its header
    uint32_t duration = 0;  // dwDuration: frames it indexes
};

// One 8-byte entry of an 'ix00' standard index.
struct AviStdIndexEntry {
    uint32_t offset = 0;  // dwOffset: chunk DATA, relative to qwBaseOffset
    uint32_t size = 0;    // dwSize: data bytes; AVI_STD_INDEX_NOT_KEY for non-key frames
};

// Little-endian serialisers: each appends the record's bytes to `out`.
void put_u16(std::vector<uint8_t>& out, uint16_t value);
void put_u32(std::vector<uint8_t>& out, uint32_t value);
void put_u64(std::vector<uint8_t>& out, uint64_t value);
void put_main_header(std::vector<uint8_t>& out, const AviMainHeader& h);     // 56 bytes
void put_stream_header(std::vector<uint8_t>& out, const AviStreamHeader& h); // 56 bytes
void put_bitmap_info(std::vector<uint8_t>& out, const BitmapInfoHeader& h);  // 40 bytes
void put_old_index_entry(std::vector<uint8_t>& out, const AviOldIndexEntry& e);
void put_super_index_entry(std::vector<uint8_t>& out, const AviSuperIndexEntry& e);
void put_std_index_entry(std::vector<uint8_t>& out, const AviStdIndexEntry& e);
