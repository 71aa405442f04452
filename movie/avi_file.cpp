// Layout of the files written here:
//
//   RIFF 'AVI '
//     LIST 'hdrl'
//       avih
//       LIST 'strl'  strh, strf, indx (a JUNK once finished in one segment), strn
//       JUNK (room for LIST 'odml' { dmlh })
//     LIST 'movi'  00db ... ix00 00db ... ix00 ...
//     idx1
//   RIFF 'AVIX'                       (only past the segment size)
//     LIST 'movi'  00db ... ix00 ...
//
// The file is a valid movie at every moment, so that a process killed while
// recording leaves one.  Frames are appended beyond what the sizes and
// indexes claim; a checkpoint then makes them part of the movie: an 'ix00'
// standard index for the frames not yet indexed is appended inside the movi
// list, the movi and RIFF sizes are stretched over it, its entry is added to
// the 'indx' super index (the entry first, then the count that makes it
// visible) and the frame counts are brought up to date.  Each of those is
// one small write that leaves a consistent file whether or not the next one
// happens.  Checkpoints run after the first frame, then no later than a
// checkpoint interval after a frame was written (on a thread of the file's
// own, so that a long frame does not leave the previous ones unindexed), and
// whenever a segment closes.  Finished in one segment, the file turns back
// into plain AVI 1.0: idx1 is written and the OpenDML chunks become JUNK.  A
// frame counts as written once its chunk is flushed; a failed write is cut
// off again, so the file always ends at a chunk boundary.

#include "movie/avi_file.h"

#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdio_ext.h>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/signals.h"
#include "movie/replacing_file.h"

namespace {

using Clock = std::chrono::steady_clock;

int init_count = 0;

// 'indx' reserve: the header (24 bytes) and its entries.
constexpr uint32_t SUPER_INDEX_DATA_BYTES = 24 + 16 * AVI_SUPER_INDEX_ENTRIES;
// Entries kept back from checkpoints for the segments' closing indexes.
constexpr uint32_t CHECKPOINT_ENTRIES = AVI_SUPER_INDEX_ENTRIES - AVI_MAX_SEGMENTS;
// 'odml' reserve: the list type, then 'dmlh' with its 248 bytes.
constexpr uint32_t DMLH_DATA_BYTES = 248;
constexpr uint32_t ODML_LIST_DATA_BYTES = 4 + 8 + DMLH_DATA_BYTES;
// A RIFF states its size in 32 bits.
constexpr uint64_t RIFF_LIMIT = uint64_t(0xFFFFFFFFu) + 8;
// The largest sample: leaves a first RIFF room for its headers and indexes.
constexpr int64_t MAX_SAMPLE_BYTES = int64_t(0xFFFFFFFFu) - (int64_t(1) << 20);

constexpr uint32_t FOURCC_RIFF = make_fourcc('R', 'I', 'F', 'F');
constexpr uint32_t FOURCC_LIST = make_fourcc('L', 'I', 'S', 'T');
constexpr uint32_t FOURCC_JUNK = make_fourcc('J', 'U', 'N', 'K');
constexpr uint32_t FOURCC_INDX = make_fourcc('i', 'n', 'd', 'x');
constexpr uint32_t FOURCC_IX00 = make_fourcc('i', 'x', '0', '0');

}  // namespace

struct AviFrameEntry {
    uint64_t offset;  // absolute position of the chunk header
    uint32_t size;    // data bytes
    uint32_t flags;   // AVIIF_KEYFRAME or 0
};

// One RIFF of the file.
struct AviSegment {
    uint64_t riff_start = 0;    // position of its 'RIFF'
    uint64_t movi_start = 0;    // position of its LIST 'movi', the ix00 base offset
    uint32_t first_frame = 0;   // index of its first frame in AviFile::frames
    uint32_t frame_count = 0;
    uint32_t indexed_count = 0; // its first frames that the super index reaches
    bool closed = false;        // sizes and indexes written
};

struct AviFile {
    FILE* fp = nullptr;
    ReplacingFile disk;
    uint32_t refs = 1;
    uint64_t segment_bytes = AVI_DEFAULT_SEGMENT_BYTES;
    double checkpoint_seconds = AVI_DEFAULT_CHECKPOINT_SECONDS;
    uint64_t end = 0;             // bytes in the file
    uint64_t committed_end = 0;   // end of the last complete frame or index
    bool failed = false;          // a write failed; the file takes nothing more
    int system_error = 0;         // errno of that failure

    bool has_stream = false;
    AviStreamInfo info;
    bool has_format = false;
    BitmapInfoHeader format;

    bool headers_written = false;
    uint64_t avih_at = 0;  // positions of chunk headers patched later
    uint64_t strh_at = 0;
    uint64_t indx_at = 0;
    uint64_t odml_at = 0;
    uint32_t strl_bytes = 0;  // size of LIST 'strl'
    uint64_t idx1_at = 0;
    bool has_legacy_index = false;
    bool has_odml = false;

    std::vector<AviSegment> segments;
    std::vector<AviFrameEntry> frames;
    uint32_t largest_sample = 0;
    std::vector<AviSuperIndexEntry> super_index;  // the entries in use, as on disk
    std::vector<uint64_t> std_index_at;           // every ix00 written

    // The checkpoint thread and what it shares with the writing thread.
    std::mutex lock;
    std::condition_variable wake;
    std::thread checkpointer;
    bool stopping = false;
    bool unindexed = false;            // frames wait for a checkpoint
    Clock::time_point unindexed_since; // when the first of them was written
};

struct AviStream {
    AviFile* file = nullptr;
    AviStream* source = nullptr;  // for a compressing stream: the stream it feeds
    uint32_t refs = 1;
};

namespace {

void put_fourcc_size(std::vector<uint8_t>& out, uint32_t fourcc, uint32_t size) {
    put_u32(out, fourcc);
    put_u32(out, size);
}

// Appends a RIFF or LIST header with the size of an empty list and its type;
// returns where it starts, so that the size can be set once the contents
// are known.
size_t put_list(std::vector<uint8_t>& out, uint32_t fourcc, uint32_t type) {
    const size_t at = out.size();
    put_fourcc_size(out, fourcc, 4);
    put_u32(out, type);
    return at;
}

void patch_u32_at(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

bool file_is_gone(FILE* fp) {
    struct stat st;
    return fstat(fileno(fp), &st) == 0 && st.st_nlink == 0;
}

// Cuts the file back to `pos`, dropping whatever stdio still holds for it.
void rollback_to(AviFile* f, uint64_t pos) {
    __fpurge(f->fp);
    clearerr(f->fp);
    // Should the cut fail, the bytes past pos stay, counted by no size or index.
    const int cut = ftruncate(fileno(f->fp), off_t(pos));
    (void)cut;
    fseeko(f->fp, off_t(pos), SEEK_SET);
    f->end = pos;
}

// Flushed to the file itself, not only to stdio's buffer: what a killed
// process has written stays.
bool flush_ok(AviFile* f) { return std::fflush(f->fp) == 0 && !std::ferror(f->fp); }

// Appends and flushes; on failure the file is cut back to where it was.
bool try_append(AviFile* f, const void* data, size_t bytes) {
    const uint64_t start = f->end;
    if (bytes > 0 && std::fwrite(data, 1, bytes, f->fp) != bytes) {
        rollback_to(f, start);
        return false;
    }
    if (!flush_ok(f)) {
        rollback_to(f, start);
        return false;
    }
    f->end = start + bytes;
    return true;
}

bool try_append(AviFile* f, const std::vector<uint8_t>& bytes) { return try_append(f, bytes.data(), bytes.size()); }

// Overwrites bytes inside the file (one write) and returns to its end.
bool patch(AviFile* f, uint64_t at, const std::vector<uint8_t>& bytes) {
    bool ok = fseeko(f->fp, off_t(at), SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), f->fp) == bytes.size();
    ok = flush_ok(f) && ok;
    if (fseeko(f->fp, off_t(f->end), SEEK_SET) != 0) ok = false;
    if (!ok) {
        __fpurge(f->fp);
        clearerr(f->fp);
        fseeko(f->fp, off_t(f->end), SEEK_SET);
    }
    return ok;
}

bool patch_u32(AviFile* f, uint64_t at, uint32_t value) {
    std::vector<uint8_t> bytes;
    put_u32(bytes, value);
    return patch(f, at, bytes);
}

uint32_t clamp_u32(uint64_t v) { return uint32_t(std::min<uint64_t>(v, 0xFFFFFFFFu)); }

int16_t clamp_i16(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

uint32_t suggested_buffer(const AviFile* f) {
    return f->info.suggested_buffer_size != 0 ? f->info.suggested_buffer_size : f->largest_sample;
}

// Frames a reader is told about: those the indexes reach while recording,
// every frame once the file is finished.
uint32_t counted_frames(const AviFile* f, bool finished) {
    if (finished) return uint32_t(f->frames.size());
    uint32_t n = 0;
    for (const AviSegment& s : f->segments) n += s.indexed_count;
    return n;
}

AviMainHeader main_header(const AviFile* f, bool finished) {
    AviMainHeader h;
    const double seconds_per_frame = double(f->info.scale) / double(f->info.rate);
    h.micro_sec_per_frame = clamp_u32(uint64_t(std::llround(1e6 * seconds_per_frame)));
    h.max_bytes_per_sec = clamp_u32(uint64_t(std::ceil(double(f->largest_sample) / seconds_per_frame)));
    // While recording, chunks lie beyond the indexes (frames after the last
    // checkpoint, one cut short): readers that would scan the file in order
    // are told to go by the indexes, so that every reader sees the same frames.
    h.flags = AVIF_ISINTERLEAVED | (f->has_legacy_index ? AVIF_HASINDEX : 0) | (finished ? 0 : AVIF_MUSTUSEINDEX);
    if (!f->segments.empty()) {
        const AviSegment& first = f->segments.front();
        h.total_frames = finished ? first.frame_count : first.indexed_count;
    }
    h.streams = 1;
    h.suggested_buffer_size = suggested_buffer(f);
    h.width = uint32_t(f->format.width);
    h.height = uint32_t(std::abs(int64_t{f->format.height}));
    return h;
}

AviStreamHeader stream_header(const AviFile* f, bool finished) {
    AviStreamHeader h;
    h.fcc_type = f->info.fcc_type;
    h.fcc_handler = f->info.fcc_handler;
    h.flags = f->info.flags;
    h.priority = f->info.priority;
    h.language = f->info.language;
    h.initial_frames = f->info.initial_frames;
    h.scale = f->info.scale;
    h.rate = f->info.rate;
    h.start = f->info.start;
    h.length = counted_frames(f, finished);
    h.suggested_buffer_size = suggested_buffer(f);
    h.quality = f->info.quality;
    h.sample_size = f->info.sample_size;
    h.frame = {clamp_i16(f->info.frame.left), clamp_i16(f->info.frame.top), clamp_i16(f->info.frame.right),
               clamp_i16(f->info.frame.bottom)};
    return h;
}

// The super index's header with `in_use` entries; the entries follow it.
void put_super_index_header(std::vector<uint8_t>& out, uint32_t in_use) {
    put_fourcc_size(out, FOURCC_INDX, SUPER_INDEX_DATA_BYTES);
    put_u16(out, 4);  // wLongsPerEntry
    out.push_back(0);  // bIndexSubType
    out.push_back(AVI_INDEX_OF_INDEXES);
    put_u32(out, in_use);
    put_u32(out, FOURCC_00DB);
    for (int i = 0; i < 3; ++i) put_u32(out, 0);
}

// Writes everything up to the first movi list's type; no frame is counted
// yet, and the super index is there, empty.  Every field patched later sits
// at a multiple of 4, so that no patch of a count straddles two pages of the
// file (a write within one page is never cut short by the process's death).
bool write_headers(AviFile* f) {
    std::vector<uint8_t> h;
    put_list(h, FOURCC_RIFF, make_fourcc('A', 'V', 'I', ' '));
    const size_t hdrl = put_list(h, FOURCC_LIST, make_fourcc('h', 'd', 'r', 'l'));
    f->avih_at = h.size();
    put_fourcc_size(h, make_fourcc('a', 'v', 'i', 'h'), 56);
    put_main_header(h, main_header(f, false));

    const size_t strl = put_list(h, FOURCC_LIST, make_fourcc('s', 't', 'r', 'l'));
    f->strh_at = h.size();
    put_fourcc_size(h, make_fourcc('s', 't', 'r', 'h'), 56);
    put_stream_header(h, stream_header(f, false));
    put_fourcc_size(h, make_fourcc('s', 't', 'r', 'f'), 40);
    put_bitmap_info(h, f->format);
    f->indx_at = h.size();
    put_super_index_header(h, 0);
    h.resize(f->indx_at + 8 + SUPER_INDEX_DATA_BYTES, 0);
    const size_t name_bytes = strnlen(f->info.name, sizeof f->info.name - 1);
    if (name_bytes > 0) {
        // NUL-terminated, then NULs up to a multiple of 4.
        const uint32_t stored = uint32_t((name_bytes + 4) & ~size_t(3));
        put_fourcc_size(h, make_fourcc('s', 't', 'r', 'n'), stored);
        h.insert(h.end(), f->info.name, f->info.name + name_bytes);
        h.resize(h.size() + (stored - name_bytes), 0);
    }
    f->strl_bytes = uint32_t(h.size() - strl - 8);
    patch_u32_at(h, strl + 4, f->strl_bytes);

    f->odml_at = h.size();
    put_fourcc_size(h, FOURCC_JUNK, ODML_LIST_DATA_BYTES);
    h.resize(h.size() + ODML_LIST_DATA_BYTES, 0);
    patch_u32_at(h, hdrl + 4, uint32_t(h.size() - hdrl - 8));

    AviSegment first;
    first.riff_start = 0;
    first.movi_start = put_list(h, FOURCC_LIST, make_fourcc('m', 'o', 'v', 'i'));
    patch_u32_at(h, 4, uint32_t(h.size() - 8));
    // A file written in place is emptied here, at its first write, not before.
    if (!start_replacing_file(&f->disk, fileno(f->fp)) || !try_append(f, h)) return false;
    f->segments.assign(1, first);
    f->headers_written = true;
    f->committed_end = f->end;
    return true;
}

// Rewrites avih, the strl list header and strh in one write: all lie in the
// first 200 bytes of the file, so no reader sees one count without the other.
bool patch_counts(AviFile* f, bool finished) {
    std::vector<uint8_t> bytes;
    put_main_header(bytes, main_header(f, finished));
    put_fourcc_size(bytes, FOURCC_LIST, f->strl_bytes);
    put_u32(bytes, make_fourcc('s', 't', 'r', 'l'));
    put_fourcc_size(bytes, make_fourcc('s', 't', 'r', 'h'), 56);
    put_stream_header(bytes, stream_header(f, finished));
    bool ok = patch(f, f->avih_at + 8, bytes);
    if (f->has_odml) ok = patch_u32(f, f->odml_at + 20, counted_frames(f, finished)) && ok;  // dmlh dwTotalFrames
    return ok;
}

// Stretches the last segment's movi list (unless idx1 follows it already)
// and its RIFF over everything written.  A list never reaches past its RIFF:
// growing, the RIFF goes first (the chunks between the two ends are then
// top-level chunks of the RIFF, which readers pass over); after a cut
// (`shrinking`), the list.  In an 'AVIX' both sizes are 12 bytes apart and
// go in one write.
bool patch_sizes(AviFile* f, bool shrinking = false) {
    const AviSegment& s = f->segments.back();
    if (s.riff_start != 0) {
        std::vector<uint8_t> sizes;
        put_u32(sizes, uint32_t(f->end - s.riff_start - 8));
        put_u32(sizes, make_fourcc('A', 'V', 'I', 'X'));
        put_fourcc_size(sizes, FOURCC_LIST, uint32_t(f->end - s.movi_start - 8));
        return patch(f, s.riff_start + 4, sizes);
    }
    const bool idx1_follows = f->has_legacy_index;
    auto movi = [&] { return idx1_follows || patch_u32(f, s.movi_start + 4, uint32_t(f->end - s.movi_start - 8)); };
    auto riff = [&] { return patch_u32(f, 4, uint32_t(f->end - 8)); };
    return shrinking ? movi() && riff() : riff() && movi();
}

// Bytes a segment would take with one more chunk of `chunk_bytes` and the
// indexes still to come: an ix00 for its frames not yet indexed (with room
// for an aligning JUNK) and, in the first segment, idx1.
uint64_t projected_segment_bytes(const AviFile* f, const AviSegment& s, uint64_t chunk_bytes) {
    const uint64_t unindexed = uint64_t(s.frame_count - s.indexed_count) + 1;
    uint64_t bytes = f->end - s.riff_start + chunk_bytes + 10 + 8 + 24 + 8 * unindexed;
    if (s.riff_start == 0) bytes += 8 + 16 * (uint64_t(s.frame_count) + 1);
    return bytes;
}

// After a failed write was cut off: the super index count, the sizes and
// the counts back in line with what stayed.
void repair_after_rollback(AviFile* f) {
    if (!f->headers_written) return;
    patch_u32(f, f->indx_at + 8 + 4, uint32_t(f->super_index.size()));
    patch_sizes(f, true);
    patch_counts(f, false);
}

// Adds one entry to the super index: the entry first, where no reader looks
// yet, then the count that shows it.
bool add_super_index_entry(AviFile* f, const AviSuperIndexEntry& entry) {
    const uint32_t k = uint32_t(f->super_index.size());
    std::vector<uint8_t> bytes;
    put_super_index_entry(bytes, entry);
    if (!patch(f, f->indx_at + 8 + 24 + 16 * uint64_t(k), bytes)) return false;
    if (!patch_u32(f, f->indx_at + 8 + 4, k + 1)) return false;
    f->super_index.push_back(entry);
    return true;
}

// Appends an ix00 for the last segment's frames that no index reaches yet.
// Returns false when nothing could be written; *entry is its super index entry.
bool write_standard_index(AviFile* f, AviSuperIndexEntry* entry) {
    AviSegment& s = f->segments.back();
    const uint32_t first = s.indexed_count, count = s.frame_count - s.indexed_count;
    std::vector<uint8_t> ix;
    // A segment's sizes sit at multiples of 4 (see write_headers); a JUNK
    // of 2 bytes puts an odd-sized sample's successors back there.
    if (f->end % 4 == 2) {
        put_fourcc_size(ix, FOURCC_JUNK, 2);
        put_u16(ix, 0);
    }
    const uint64_t at = f->end + ix.size();
    put_fourcc_size(ix, FOURCC_IX00, 24 + 8 * count);
    put_u16(ix, 2);  // wLongsPerEntry
    ix.push_back(0);  // bIndexSubType
    ix.push_back(AVI_INDEX_OF_CHUNKS);
    put_u32(ix, count);
    put_u32(ix, FOURCC_00DB);
    put_u64(ix, s.movi_start);  // qwBaseOffset
    put_u32(ix, 0);
    for (uint32_t i = 0; i < count; ++i) {
        const AviFrameEntry& e = f->frames[s.first_frame + first + i];
        AviStdIndexEntry std_entry;
        std_entry.offset = uint32_t(e.offset + 8 - s.movi_start);
        std_entry.size = e.size | ((e.flags & AVIIF_KEYFRAME) ? 0 : AVI_STD_INDEX_NOT_KEY);
        put_std_index_entry(ix, std_entry);
    }
    if (!try_append(f, ix)) return false;
    f->committed_end = f->end;
    f->std_index_at.push_back(at);
    *entry = {at, uint32_t(f->end - at), count};
    return true;
}

// Makes every frame written so far part of the movie, as described at the
// top.  A failure leaves the file as consistent as before: whatever was
// appended lies beyond the sizes, or inside them but unreferenced.
bool checkpoint(AviFile* f) {
    AviSegment& s = f->segments.back();
    f->unindexed = false;
    if (s.indexed_count == s.frame_count) return true;
    if (f->super_index.size() >= CHECKPOINT_ENTRIES) return false;  // left to the segment's close
    AviSuperIndexEntry entry;
    if (!write_standard_index(f, &entry)) return false;
    if (!patch_sizes(f) || !add_super_index_entry(f, entry)) return false;
    s.indexed_count = s.frame_count;
    return patch_counts(f, false);
}

bool write_legacy_index(AviFile* f, const AviSegment& s) {
    f->idx1_at = f->end;
    std::vector<uint8_t> idx;
    put_fourcc_size(idx, make_fourcc('i', 'd', 'x', '1'), 16 * s.frame_count);
    for (uint32_t i = 0; i < s.frame_count; ++i) {
        const AviFrameEntry& e = f->frames[s.first_frame + i];
        // Counted from the 'movi' type FOURCC, 8 bytes into the list.
        put_old_index_entry(idx, {FOURCC_00DB, e.flags, uint32_t(e.offset - (s.movi_start + 8)), e.size});
    }
    return try_append(f, idx);
}

// Closes the last segment: an ix00 for its frames not yet indexed (when
// `standard_index`), the movi size, idx1 for the first segment, the RIFF
// size, the counts.  With
// `keep_going` an index that does not fit is left out and the rest still
// written (the file's end); otherwise the first failure stops it.
bool close_segment(AviFile* f, bool standard_index, bool keep_going) {
    AviSegment& s = f->segments.back();
    AviSuperIndexEntry entry;
    const bool needs_index = standard_index && s.indexed_count < s.frame_count;
    const bool indexed = needs_index && write_standard_index(f, &entry);
    if (needs_index && !indexed && !keep_going) return false;
    if (!patch_sizes(f) && !keep_going) return false;
    if (indexed) {
        if (!add_super_index_entry(f, entry) && !keep_going) return false;
        s.indexed_count = s.frame_count;
    }
    if (s.riff_start == 0) {
        f->has_legacy_index = write_legacy_index(f, s);
        if (!f->has_legacy_index && !keep_going) return false;
        if (f->has_legacy_index) f->committed_end = f->end;
        if (!patch_u32(f, s.riff_start + 4, uint32_t(f->end - s.riff_start - 8)) && !keep_going) return false;
    }
    if (!patch_counts(f, false) && !keep_going) return false;
    s.closed = true;
    return true;
}

void put_odml_list(std::vector<uint8_t>& odml, uint32_t total_frames) {
    put_fourcc_size(odml, FOURCC_LIST, ODML_LIST_DATA_BYTES);
    put_u32(odml, make_fourcc('o', 'd', 'm', 'l'));
    put_fourcc_size(odml, make_fourcc('d', 'm', 'l', 'h'), DMLH_DATA_BYTES);
    put_u32(odml, total_frames);  // dwTotalFrames of the whole file
    odml.resize(8 + ODML_LIST_DATA_BYTES, 0);
}

bool start_segment(AviFile* f) {
    if (!close_segment(f, true, false)) return false;
    if (!f->has_odml) {
        std::vector<uint8_t> odml;
        put_odml_list(odml, counted_frames(f, false));
        if (!patch(f, f->odml_at, odml)) return false;
        f->has_odml = true;
    }
    AviSegment next;
    next.riff_start = f->end;
    next.movi_start = f->end + 12;
    next.first_frame = uint32_t(f->frames.size());
    // An empty segment, sizes included: frames join it at checkpoints.
    std::vector<uint8_t> h;
    put_list(h, FOURCC_RIFF, make_fourcc('A', 'V', 'I', 'X'));
    put_list(h, FOURCC_LIST, make_fourcc('m', 'o', 'v', 'i'));
    patch_u32_at(h, 4, 4 + 12);
    if (!try_append(f, h)) return false;
    f->committed_end = f->end;
    f->segments.push_back(next);
    return true;
}

// A file finished in one segment needs no OpenDML chunk: idx1 indexes it,
// as AVI 1.0 readers expect.  The super index goes first (idx1 is there
// already), then the standard indexes, each one FOURCC.
void make_plain_avi(AviFile* f) {
    if (!patch_u32(f, f->indx_at, FOURCC_JUNK)) return;
    for (uint64_t at : f->std_index_at) patch_u32(f, at, FOURCC_JUNK);
}

// A file of several segments whose last index did not fit (a full disk):
// readers that find an index believe it and miss the frames it lacks,
// while without one they all scan the file and find every frame.
void drop_indexes(AviFile* f) {
    if (!patch_u32(f, f->indx_at, FOURCC_JUNK)) return;
    if (f->has_legacy_index && patch_u32(f, f->idx1_at, FOURCC_JUNK)) f->has_legacy_index = false;
}

bool every_frame_indexed(const AviFile* f) {
    for (const AviSegment& s : f->segments)
        if (s.indexed_count != s.frame_count) return false;
    return true;
}

void stop_checkpointer(AviFile* f) {
    if (!f->checkpointer.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(f->lock);
        f->stopping = true;
    }
    f->wake.notify_all();
    f->checkpointer.join();
}

// Runs checkpoints no later than checkpoint_seconds after a frame was written.
void checkpoint_loop(AviFile* f) {
    std::unique_lock<std::mutex> hold(f->lock);
    while (!f->stopping) {
        if (!f->unindexed) {
            f->wake.wait(hold);
            continue;
        }
        const auto due = f->unindexed_since + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(f->checkpoint_seconds));
        if (f->wake.wait_until(hold, due) == std::cv_status::timeout && f->unindexed && !f->failed)
            checkpoint(f);
    }
}

// Makes the file a finished movie of the frames written, closes it and
// tells what it left on disk.
void finish(AviFile* f, FinishedMovie* finished) {
    stop_checkpointer(f);
    if (f->failed) {
        rollback_to(f, f->committed_end);
        repair_after_rollback(f);
    }
    // A movie of no frames is written where no file stood; a file written in
    // place is one that stands there, and it is left as it was.
    if (!f->headers_written && f->has_format && !f->disk.in_place) write_headers(f);
    if (f->headers_written) {
        // A file of one segment ends as plain AVI, whose idx1 needs no ix00.
        if (!f->segments.back().closed) close_segment(f, f->segments.size() > 1, true);
        if (f->segments.size() == 1)
            make_plain_avi(f);
        else if (!every_frame_indexed(f))
            drop_indexes(f);
        patch_counts(f, true);
    }
    std::fflush(f->fp);
    struct stat st;
    const bool linked = fstat(fileno(f->fp), &st) == 0 && st.st_nlink > 0;
    std::fclose(f->fp);
    f->fp = nullptr;
    close_replacing_file(&f->disk, !f->frames.empty());
    if (finished != nullptr) {
        finished->frames = int32_t(f->frames.size());
        finished->on_disk = linked && !f->frames.empty() && f->disk.published;
        finished->bytes = linked ? int64_t(st.st_size) : 0;
    }
}

int32_t write_sample(AviFile* f, const void* data, int64_t bytes, uint32_t flags) {
    if (f->failed) return AVI_ERR_FILE_WRITE;
    if (bytes < 0 || bytes > MAX_SAMPLE_BYTES) return AVI_ERR_BAD_SIZE;
    if (bytes > 0 && data == nullptr) return AVI_ERR_BAD_PARAM;
    // Frames written into a file that was deleted (its folder removed) would be
    // lost at the end without a word: report it at the first one.
    if (file_is_gone(f->fp)) {
        f->failed = true;
        f->system_error = ENOENT;
        return AVI_ERR_FILE_WRITE;
    }
    const uint64_t chunk_bytes = 8 + uint64_t(bytes) + (bytes & 1);
    // What a failure returns to: the file as it was after the last frame.
    const bool had_headers = f->headers_written;
    const bool had_legacy_index = f->has_legacy_index;
    const std::vector<AviSegment> segments = f->segments;
    const size_t super_entries = f->super_index.size();
    const size_t std_indexes = f->std_index_at.size();
    const uint64_t committed_end = f->committed_end;
    auto fail = [&]() {
        // The reason first (every way here sets it): the repairs below make
        // system calls of their own.
        f->system_error = errno != 0 ? errno : EIO;
        rollback_to(f, committed_end);
        f->std_index_at.resize(std_indexes);
        f->committed_end = committed_end;
        f->segments = segments;
        f->headers_written = had_headers;
        f->has_legacy_index = had_legacy_index;
        f->super_index.resize(super_entries);
        repair_after_rollback(f);
        f->failed = true;
        return AVI_ERR_FILE_WRITE;
    };

    if (!f->headers_written && !write_headers(f)) return fail();
    const AviSegment& current = f->segments.back();
    if (current.frame_count > 0 && projected_segment_bytes(f, current, chunk_bytes) >
                                       std::min(f->segment_bytes, RIFF_LIMIT)) {
        if (f->segments.size() == AVI_MAX_SEGMENTS) {
            errno = EFBIG;
            return fail();
        }
        if (!start_segment(f)) return fail();
    }
    std::vector<uint8_t> header;
    put_fourcc_size(header, FOURCC_00DB, uint32_t(bytes));
    const uint64_t at = f->end;
    const uint8_t pad = 0;
    // Written in pieces so that the frame is not copied; flushed at the end.
    if (std::fwrite(header.data(), 1, header.size(), f->fp) != header.size() ||
        (bytes > 0 && std::fwrite(data, 1, size_t(bytes), f->fp) != size_t(bytes)) ||
        ((bytes & 1) && std::fwrite(&pad, 1, 1, f->fp) != 1) || !flush_ok(f))
        return fail();
    f->end = at + chunk_bytes;
    f->committed_end = f->end;
    f->frames.push_back({at, uint32_t(bytes), flags & AVIIF_KEYFRAME});
    f->segments.back().frame_count++;
    f->largest_sample = std::max(f->largest_sample, uint32_t(bytes));

    if (f->frames.size() == 1 || f->checkpoint_seconds <= 0) {
        // The first frame is made part of the movie at once, and only then
        // does the movie replace the file it is named after.
        checkpoint(f);
        if (!publish_replacing_file(&f->disk)) {
            f->frames.pop_back();
            return fail();
        }
    } else if (!f->unindexed) {
        f->unindexed = true;
        f->unindexed_since = Clock::now();
        if (std::isfinite(f->checkpoint_seconds) && !f->checkpointer.joinable()) {
            try {
                f->checkpointer = std::thread(checkpoint_loop, f);
            } catch (const std::system_error&) {
                // A process that can start no thread checkpoints every frame itself.
                f->checkpoint_seconds = 0;
                checkpoint(f);
            }
        }
        f->wake.notify_all();
    }
    return AVI_OK;
}

}  // namespace

void avi_file_init() {
    if (init_count++ == 0) let_file_size_limit_fail_writes();
}

void avi_file_exit() {
    if (init_count > 0) --init_count;
}

int32_t avi_file_open(AviFile** file, const char* name, uint32_t mode, uint64_t segment_bytes,
                      double checkpoint_seconds) {
    if (file == nullptr) return AVI_ERR_BAD_PARAM;
    *file = nullptr;
    if (init_count == 0) return AVI_ERR_NOT_INITIALISED;
    if (name == nullptr) return AVI_ERR_BAD_PARAM;
    if ((mode & (AVI_OF_WRITE | AVI_OF_CREATE)) != (AVI_OF_WRITE | AVI_OF_CREATE)) return AVI_ERR_UNSUPPORTED;
    if (std::isnan(checkpoint_seconds)) return AVI_ERR_BAD_PARAM;
    ReplacingFile disk;
    ReplacingOptions options;
    options.write_in_place_if_needed = true;
    const int fd = open_replacing_file(name, &disk, options);
    if (fd < 0) return AVI_ERR_FILE_OPEN;
    FILE* fp = fdopen(fd, "wb");
    if (fp == nullptr) {
        const int reason = errno;
        close(fd);
        close_replacing_file(&disk, false);
        errno = reason;
        return AVI_ERR_FILE_OPEN;
    }
    std::setvbuf(fp, nullptr, _IOFBF, 1 << 16);
    AviFile* f = new AviFile;
    f->fp = fp;
    f->disk = disk;
    f->segment_bytes = std::min(segment_bytes, RIFF_LIMIT);
    f->checkpoint_seconds = checkpoint_seconds;
    *file = f;
    return AVI_OK;
}

int32_t avi_file_create_stream(AviFile* file, AviStream** stream, const AviStreamInfo* info) {
    if (stream == nullptr) return AVI_ERR_BAD_PARAM;
    *stream = nullptr;
    if (file == nullptr) return AVI_ERR_BAD_HANDLE;
    if (info == nullptr || info->scale == 0 || info->rate == 0) return AVI_ERR_BAD_PARAM;
    if (info->fcc_type != FOURCC_VIDS || file->has_stream) return AVI_ERR_UNSUPPORTED;
    file->has_stream = true;
    file->info = *info;
    file->info.name[sizeof file->info.name - 1] = '\0';
    file->refs++;
    *stream = new AviStream{file, nullptr, 1};
    return AVI_OK;
}

int32_t avi_make_compressed_stream(AviStream** compressed, AviStream* source, const AviCompressOptions* options) {
    if (compressed == nullptr) return AVI_ERR_BAD_PARAM;
    *compressed = nullptr;
    if (source == nullptr) return AVI_ERR_BAD_HANDLE;
    if (options == nullptr) return AVI_ERR_BAD_PARAM;
    if (options->fcc_type != FOURCC_VIDS) return AVI_ERR_UNSUPPORTED;
    if (options->fcc_handler != 0) return AVI_ERR_NO_COMPRESSOR;
    source->refs++;
    *compressed = new AviStream{source->file, source, 1};
    return AVI_OK;
}

int32_t avi_stream_set_format(AviStream* stream, int32_t position, const BitmapInfoHeader* format,
                              int32_t format_bytes) {
    if (stream == nullptr) return AVI_ERR_BAD_HANDLE;
    if (format == nullptr || format_bytes != 40 || position != 0) return AVI_ERR_BAD_PARAM;
    if (format->size != 40 || format->width <= 0 || format->height == 0 || format->planes != 1 ||
        format->bit_count == 0)
        return AVI_ERR_BAD_FORMAT;
    AviFile* f = stream->file;
    if (f->has_format) {
        std::vector<uint8_t> was, now;
        put_bitmap_info(was, f->format);
        put_bitmap_info(now, *format);
        return was == now ? AVI_OK : AVI_ERR_UNSUPPORTED;
    }
    f->format = *format;
    f->has_format = true;
    return AVI_OK;
}

int32_t avi_stream_read_format(AviStream* stream, BitmapInfoHeader* format) {
    if (stream == nullptr) return AVI_ERR_BAD_HANDLE;
    if (format == nullptr) return AVI_ERR_BAD_PARAM;
    if (!stream->file->has_format) return AVI_ERR_BAD_FORMAT;
    *format = stream->file->format;
    return AVI_OK;
}

int32_t avi_stream_write(AviStream* stream, int32_t start, int32_t samples, const void* data, int64_t bytes,
                         uint32_t flags, int32_t* samples_written, int64_t* bytes_written) {
    if (samples_written) *samples_written = 0;
    if (bytes_written) *bytes_written = 0;
    if (stream == nullptr) return AVI_ERR_BAD_HANDLE;
    AviFile* f = stream->file;
    if (samples != 1 || start < 0 || uint64_t(start) != f->frames.size()) return AVI_ERR_BAD_PARAM;
    if (!f->has_format) return AVI_ERR_BAD_FORMAT;
    // Uncompressed through a compressing stream: every frame is a key frame.
    if (stream->source != nullptr) flags |= AVIIF_KEYFRAME;
    int32_t status;
    int reason;
    {
        std::lock_guard<std::mutex> hold(f->lock);  // against the checkpoint thread
        status = write_sample(f, data, bytes, flags);
        reason = f->system_error;
    }
    if (status == AVI_ERR_FILE_WRITE) errno = reason;
    if (status == AVI_OK) {
        if (samples_written) *samples_written = 1;
        if (bytes_written) *bytes_written = bytes;
    }
    return status;
}

uint64_t avi_file_bytes(AviFile* file) {
    if (file == nullptr) return 0;
    std::lock_guard<std::mutex> hold(file->lock);  // checkpoints append indexes
    return file->end;
}

uint32_t avi_file_release(AviFile* file, FinishedMovie* finished) {
    if (file == nullptr) return 0;
    if (--file->refs > 0) return file->refs;
    finish(file, finished);
    delete file;
    return 0;
}

uint32_t avi_stream_release(AviStream* stream) {
    if (stream == nullptr) return 0;
    if (--stream->refs > 0) return stream->refs;
    if (stream->source != nullptr)
        avi_stream_release(stream->source);
    else
        avi_file_release(stream->file, nullptr);
    delete stream;
    return 0;
}
