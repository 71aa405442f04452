/*
 * Turns the AVI header and index records into the bytes stored on disk, field by field rather than
 * by copying the structs, so neither compiler padding nor the machine's byte order reaches the
 * file. The record functions build on put_u16, put_u32 and put_u64, which append to the end of the
 * vector, so the order of the calls is the layout on disk. Chunk headers and pad bytes are not
 * added here.
 */
#include "movie/avi_format.h"

void put_u16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    // Low byte first, which also makes a make_fourcc code come out as readable text: FOURCC_00DB
    // is appended as '0', '0', 'd', 'b'.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

void put_u64(std::vector<uint8_t>& out, uint64_t value) {
    put_u32(out, uint32_t(value));
    put_u32(out, uint32_t(value >> 32));
}

void put_main_header(std::vector<uint8_t>& out, const AviMainHeader& h) {
    for (uint32_t v : {h.micro_sec_per_frame, h.max_bytes_per_sec, h.padding_granularity, h.flags,
                       h.total_frames, h.initial_frames, h.streams, h.suggested_buffer_size, h.width,
                       h.height, h.reserved[0], h.reserved[1], h.reserved[2], h.reserved[3]})
        put_u32(out, v);
}

void put_stream_header(std::vector<uint8_t>& out, const AviStreamHeader& h) {
    put_u32(out, h.fcc_type);
    put_u32(out, h.fcc_handler);
    put_u32(out, h.flags);
    put_u16(out, h.priority);
    put_u16(out, h.language);
    for (uint32_t v : {h.initial_frames, h.scale, h.rate, h.start, h.length, h.suggested_buffer_size,
                       h.quality, h.sample_size})
        put_u32(out, v);
    // The cast keeps the bit pattern of a negative edge: -1 is stored as FF FF.
    for (int16_t v : {h.frame.left, h.frame.top, h.frame.right, h.frame.bottom}) put_u16(out, uint16_t(v));
}

void put_bitmap_info(std::vector<uint8_t>& out, const BitmapInfoHeader& h) {
    put_u32(out, h.size);
    put_u32(out, uint32_t(h.width));
    put_u32(out, uint32_t(h.height));
    put_u16(out, h.planes);
    put_u16(out, h.bit_count);
    put_u32(out, h.compression);
    put_u32(out, h.size_image);
    put_u32(out, uint32_t(h.x_pels_per_meter));
    put_u32(out, uint32_t(h.y_pels_per_meter));
    put_u32(out, h.clr_used);
    put_u32(out, h.clr_important);
}

void put_old_index_entry(std::vector<uint8_t>& out, const AviOldIndexEntry& e) {
    for (uint32_t v : {e.chunk_id, e.flags, e.offset, e.size}) put_u32(out, v);
}

void put_super_index_entry(std::vector<uint8_t>& out, const AviSuperIndexEntry& e) {
    put_u64(out, e.offset);
    put_u32(out, e.size);
    put_u32(out, e.duration);
}

void put_std_index_entry(std::vector<uint8_t>& out, const AviStdIndexEntry& e) {
    put_u32(out, e.offset);
    put_u32(out, e.size);
}
