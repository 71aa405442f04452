/*
 * Turns the bytes of an AVI file into a tree of chunks and then into a flat ParsedMovie.
 * parse_riff settles where the RIFFs end and has parse_chunks build the tree, which holds offsets
 * into the bytes, not copies of them. parse_movie then looks up chunks in that tree in a fixed
 * order and lets the read_ functions go back to the bytes for the values. u16, u32 and u64 do no
 * bounds checks, so the sizes must be checked before they are called. The first failure leaves a
 * reason in *error and returns false up through the callers.
 */
#include "riff_reader.h"

#include <algorithm>

namespace {

// Packs the first character into the lowest byte, so the result equals what u32 reads from the
// file: "RIFF" gives 0x46464952. The uint8_t casts keep a negative char from setting the higher
// bits.
uint32_t fourcc(const char* s) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

uint16_t u16(const std::vector<uint8_t>& b, uint64_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
// The upper half is widened before the shift; as a promoted int, a value of 0x8000 or more would
// shift into the sign bit.
uint32_t u32(const std::vector<uint8_t>& b, uint64_t at) { return uint32_t(u16(b, at)) | uint32_t(u16(b, at + 2)) << 16; }
uint64_t u64(const std::vector<uint8_t>& b, uint64_t at) { return uint64_t(u32(b, at)) | uint64_t(u32(b, at + 4)) << 32; }

// Returns false so that a caller can record the reason and give up in one statement; error must
// not be null.
bool fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

// Parses the chunks of [begin, end) into *out.
bool parse_chunks(const std::vector<uint8_t>& b, uint64_t begin, uint64_t end, std::vector<RiffChunk>* out,
                  std::string* error) {
    uint64_t at = begin;
    while (at < end) {
        // at is below end here, so the subtraction cannot wrap, and with 8 bytes left both header
        // reads stay inside the range.
        if (end - at < 8) return fail(error, "chunk header cut at " + std::to_string(at));
        RiffChunk c;
        c.id = u32(b, at);
        c.size = u32(b, at + 4);
        c.offset = at;
        const uint64_t data = at + 8;
        // The sum is 64-bit, so a stated size near 4 GiB cannot wrap round and slip past the check
        // below.
        const uint64_t data_end = data + c.size;
        if (data_end > end) return fail(error, fourcc_text(c.id) + " at " + std::to_string(at) + " overruns its parent");
        uint64_t next = data_end;
        // The stated size leaves out the pad byte. A chunk at 12 with size 1 has its data at 20
        // and its pad at 21, and the next chunk starts at 22.
        if (c.size % 2 == 1) {
            if (next >= end) return fail(error, fourcc_text(c.id) + " at " + std::to_string(at) + " lacks its pad byte");
            if (b[next] != 0) return fail(error, "non-zero pad byte after " + fourcc_text(c.id));
            ++next;
        }
        if (c.id == fourcc("RIFF") || c.id == fourcc("LIST")) {
            if (c.size < 4) return fail(error, "list without a type at " + std::to_string(at));
            c.list_type = u32(b, data);
            // Children start after the 4-byte list type and stop at data_end, not next, so the
            // list's own pad byte is not taken for a child.
            if (!parse_chunks(b, data + 4, data_end, &c.children, error)) return false;
        }
        // Added only once its children are parsed, so after a failure *out holds just the complete
        // chunks before the bad one.
        out->push_back(std::move(c));
        at = next;
    }
    return true;
}

// Looks at this one level only and returns the first match, or null. Lists share the id LIST, so
// list_type is what tells them apart. The pointer is into the vector and lasts only as long as the
// tree is left alone.
const RiffChunk* find(const std::vector<RiffChunk>& chunks, const char* id, const char* list_type = nullptr) {
    for (const RiffChunk& c : chunks)
        if (c.id == fourcc(id) && (list_type == nullptr || c.list_type == fourcc(list_type))) return &c;
    return nullptr;
}

// Reads ten 32-bit values, the first 40 of the 56 bytes that parse_movie insists on.
void read_main_header(const std::vector<uint8_t>& b, uint64_t at, std::map<std::string, int64_t>& f) {
    const char* names[] = {"dwMicroSecPerFrame", "dwMaxBytesPerSec", "dwPaddingGranularity", "dwFlags",
                           "dwTotalFrames", "dwInitialFrames", "dwStreams", "dwSuggestedBufferSize",
                           "dwWidth", "dwHeight"};
    for (int i = 0; i < 10; ++i) f[std::string("avih.") + names[i]] = u32(b, at + 4 * i);
}

// Two 32-bit codes, flags and two 16-bit values fill bytes 0 to 15, eight 32-bit values bytes 16
// to 47 and four 16-bit ones bytes 48 to 55, which is why parse_movie requires 56 bytes.
void read_stream_header(const std::vector<uint8_t>& b, uint64_t at, std::map<std::string, int64_t>& f) {
    f["strh.fccType"] = u32(b, at);
    f["strh.fccHandler"] = u32(b, at + 4);
    f["strh.dwFlags"] = u32(b, at + 8);
    f["strh.wPriority"] = u16(b, at + 12);
    f["strh.wLanguage"] = u16(b, at + 14);
    const char* names[] = {"dwInitialFrames", "dwScale", "dwRate", "dwStart", "dwLength",
                           "dwSuggestedBufferSize", "dwQuality", "dwSampleSize"};
    for (int i = 0; i < 8; ++i) f[std::string("strh.") + names[i]] = u32(b, at + 16 + 4 * i);
    // Replaces the unsigned value the loop has just stored, so 0xFFFFFFFF reads as -1 and not
    // 4294967295.
    f["strh.dwQuality"] = int32_t(u32(b, at + 16 + 4 * 6));
    const char* rect[] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) f[std::string("strh.rcFrame.") + rect[i]] = int16_t(u16(b, at + 48 + 2 * i));
}

// Width, height and the two resolutions are signed: a stored height of 0xFFFFFFFE must come out as
// -2. The other values stay unsigned in the 64-bit map.
void read_bitmap_info(const std::vector<uint8_t>& b, uint64_t at, std::map<std::string, int64_t>& f) {
    f["strf.biSize"] = u32(b, at);
    f["strf.biWidth"] = int32_t(u32(b, at + 4));
    f["strf.biHeight"] = int32_t(u32(b, at + 8));
    f["strf.biPlanes"] = u16(b, at + 12);
    f["strf.biBitCount"] = u16(b, at + 14);
    f["strf.biCompression"] = u32(b, at + 16);
    f["strf.biSizeImage"] = u32(b, at + 20);
    f["strf.biXPelsPerMeter"] = int32_t(u32(b, at + 24));
    f["strf.biYPelsPerMeter"] = int32_t(u32(b, at + 28));
    f["strf.biClrUsed"] = u32(b, at + 32);
    f["strf.biClrImportant"] = u32(b, at + 36);
}

// The header both OpenDML indexes share: wLongsPerEntry, bIndexSubType 0,
// bIndexType, nEntriesInUse, dwChunkId '00db', then entries from byte 24.
bool read_index_header(const std::vector<uint8_t>& b, const RiffChunk& c, uint16_t longs_per_entry,
                       uint8_t index_type, uint32_t* in_use, std::string* error) {
    const std::string name = fourcc_text(c.id);
    const uint64_t at = c.offset + 8;
    // Must come before the reads below, since the tree only guarantees that the stated size fits
    // its parent, and that may be 0.
    if (c.size < 24) return fail(error, name + " too small");
    if (u16(b, at) != longs_per_entry || b[at + 2] != 0 || b[at + 3] != index_type)
        return fail(error, name + " is not the expected kind of index");
    *in_use = u32(b, at + 4);
    if (u32(b, at + 8) != fourcc("00db")) return fail(error, name + " names another chunk id");
    // Computed in 64 bits: 0x10000000 entries of 16 bytes would come to 0 in 32 bits. Room left
    // over after the used entries is accepted.
    if (24 + uint64_t(*in_use) * 4 * longs_per_entry > c.size) return fail(error, name + " entries overrun it");
    return true;
}

bool read_super_index(const std::vector<uint8_t>& b, const RiffChunk& c, ParsedMovie* m, std::string* error) {
    uint32_t in_use = 0;
    if (!read_index_header(b, c, 4, 0, &in_use, error)) return false;
    m->has_super_index = true;
    for (uint32_t i = 0; i < in_use; ++i) {
        // Entries are 16 bytes, after the 8-byte chunk header and the 24-byte index header: in a
        // chunk at 100, entry 1 starts at 148. The three vectors grow together, so one index fits
        // them all.
        const uint64_t e = c.offset + 8 + 24 + 16 * uint64_t(i);
        m->super_offsets.push_back(u64(b, e));
        m->super_sizes.push_back(u32(b, e + 8));
        m->super_durations.push_back(u32(b, e + 12));
    }
    return true;
}

bool read_std_index(const std::vector<uint8_t>& b, const RiffChunk& c, ParsedMovie* m, std::string* error) {
    uint32_t in_use = 0;
    if (!read_index_header(b, c, 2, 1, &in_use, error)) return false;
    StdIndex ix;
    ix.chunk_offset = c.offset;
    ix.chunk_bytes = c.size + 8;
    // These 8 bytes lie within the 24 that read_index_header has made sure of.
    ix.base_offset = u64(b, c.offset + 8 + 12);
    for (uint32_t i = 0; i < in_use; ++i) {
        const uint64_t e = c.offset + 8 + 24 + 8 * uint64_t(i);
        ix.offsets.push_back(u32(b, e));
        ix.sizes.push_back(u32(b, e + 4));
    }
    m->std_indexes.push_back(std::move(ix));
    return true;
}

// Adds to what *m already holds, so calling it in segment order keeps frames and indexes in file
// order.
bool read_movi(const std::vector<uint8_t>& b, const RiffChunk& movi, size_t segment, ParsedMovie* m,
               std::string* error) {
    for (const RiffChunk& c : movi.children) {
        if (c.id == fourcc("00db")) {
            m->frames.push_back({c.offset, c.size, segment});
        } else if (c.id == fourcc("ix00")) {
            if (!read_std_index(b, c, m, error)) return false;
        } else if (c.id != fourcc("JUNK")) {
            return fail(error, "unexpected " + fourcc_text(c.id) + " in movi");
        }
    }
    return true;
}

}  // namespace

// The reverse of fourcc: lowest byte first. Unprintable bytes go into the text as they are.
std::string fourcc_text(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
    return s;
}

bool parse_riff(const std::vector<uint8_t>& bytes, std::vector<RiffChunk>* riffs, std::string* error,
                bool allow_trailing, uint64_t* parsed_bytes) {
    riffs->clear();
    // A range that is not empty yields at least one chunk or an error, so parse_movie may use
    // riffs[0] after success.
    if (bytes.empty()) return fail(error, "empty file");
    uint64_t end = bytes.size();
    if (allow_trailing) {
        // The RIFFs that fit, one after the other; the rest is trailing.
        end = 0;
        while (end + 12 <= bytes.size() && u32(bytes, end) == fourcc("RIFF")) {
            const uint64_t next = end + 8 + u32(bytes, end + 4);
            if (next > bytes.size()) break;
            // end is even at the start of each round, so an odd next means an odd size and a pad
            // byte: a RIFF at 0 with size 13 ends at 21 and the next starts at 22.
            end = next + (next & 1);
        }
        if (end == 0) return fail(error, "no RIFF fits in the file");
        // If the last pad byte is missing, the rounding went one past the file; cut back,
        // parse_chunks reports the missing pad instead.
        end = std::min<uint64_t>(end, bytes.size());
    }
    // Set before the chunks are parsed, so it holds a value even if that parse then fails.
    if (parsed_bytes != nullptr) *parsed_bytes = end;
    if (!parse_chunks(bytes, 0, end, riffs, error)) return false;
    for (const RiffChunk& c : *riffs)
        if (c.id != fourcc("RIFF")) return fail(error, "top-level " + fourcc_text(c.id) + " is not a RIFF");
    return true;
}

bool parse_movie(const std::vector<uint8_t>& b, ParsedMovie* m, std::string* error, bool allow_trailing) {
    *m = ParsedMovie();
    std::vector<RiffChunk> riffs;
    if (!parse_riff(b, &riffs, error, allow_trailing)) return false;
    if (riffs[0].list_type != fourcc("AVI ")) return fail(error, "first RIFF is not 'AVI '");
    m->segments = riffs.size();
    const std::vector<RiffChunk>& top = riffs[0].children;
    const RiffChunk* hdrl = find(top, "LIST", "hdrl");
    // find returns a pointer into the same vector, so comparing addresses tests the position.
    // top[0] exists once something was found.
    if (hdrl == nullptr || &top[0] != hdrl) return fail(error, "hdrl is not the first chunk");
    const RiffChunk* avih = find(hdrl->children, "avih");
    if (avih == nullptr || avih->size != 56) return fail(error, "no 56-byte avih");
    read_main_header(b, avih->offset + 8, m->fields);
    const RiffChunk* strl = find(hdrl->children, "LIST", "strl");
    if (strl == nullptr) return fail(error, "no strl");
    const RiffChunk* strh = find(strl->children, "strh");
    const RiffChunk* strf = find(strl->children, "strf");
    if (strh == nullptr || strh->size != 56) return fail(error, "no 56-byte strh");
    if (strf == nullptr || strf->size != 40) return fail(error, "no 40-byte strf");
    // Two different chunks were found, so children[1] exists.
    if (&strl->children[0] != strh || &strl->children[1] != strf) return fail(error, "strl does not start strh, strf");
    read_stream_header(b, strh->offset + 8, m->fields);
    read_bitmap_info(b, strf->offset + 8, m->fields);
    if (const RiffChunk* strn = find(strl->children, "strn")) {
        // The string below is built up to the first zero, so one must lie inside the chunk.
        // Testing for size 0 first keeps the index from stepping back into the header.
        if (strn->size == 0 || b[strn->offset + 8 + strn->size - 1] != 0) return fail(error, "strn not terminated");
        m->stream_name = std::string(reinterpret_cast<const char*>(&b[strn->offset + 8]));
    }
    if (const RiffChunk* indx = find(strl->children, "indx"))
        if (!read_super_index(b, *indx, m, error)) return false;
    if (const RiffChunk* odml = find(hdrl->children, "LIST", "odml")) {
        const RiffChunk* dmlh = find(odml->children, "dmlh");
        if (dmlh == nullptr || dmlh->size < 4) return fail(error, "odml without dmlh");
        m->fields["dmlh.dwTotalFrames"] = u32(b, dmlh->offset + 8);
    }
    const RiffChunk* movi = find(top, "LIST", "movi");
    if (movi == nullptr) return fail(error, "no movi in the first RIFF");
    m->first_movi_type_offset = movi->offset + 8;
    if (!read_movi(b, *movi, 0, m, error)) return false;
    if (const RiffChunk* idx1 = find(top, "idx1")) {
        // Whole 16-byte entries keep the last round of the loop inside the chunk. Size 0 passes
        // and leaves has_idx1 set with empty vectors.
        if (idx1->size % 16 != 0) return fail(error, "idx1 size not a multiple of 16");
        m->has_idx1 = true;
        for (uint64_t at = idx1->offset + 8; at < idx1->offset + 8 + idx1->size; at += 16) {
            m->idx1_ids.push_back(u32(b, at));
            m->idx1_flags.push_back(u32(b, at + 4));
            m->idx1_offsets.push_back(u32(b, at + 8));
            m->idx1_sizes.push_back(u32(b, at + 12));
        }
    }
    for (size_t s = 1; s < riffs.size(); ++s) {
        if (riffs[s].list_type != fourcc("AVIX")) return fail(error, "a later RIFF is not 'AVIX'");
        const RiffChunk* later_movi = find(riffs[s].children, "LIST", "movi");
        // A movie still being written may have stretched its last RIFF over
        // chunks that its movi list does not hold yet.
        const bool extra_allowed = allow_trailing && s + 1 == riffs.size();
        // Even where extra chunks are allowed, movi must come first.
        if (later_movi == nullptr || &riffs[s].children[0] != later_movi ||
            (riffs[s].children.size() != 1 && !extra_allowed))
            return fail(error, "AVIX holds more than movi");
        if (!read_movi(b, *later_movi, s, m, error)) return false;
    }
    return true;
}
