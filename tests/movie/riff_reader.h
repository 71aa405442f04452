// An independent reader of the movies we write, for the tests: it parses the
// RIFF chunk tree and the AVI/OpenDML structures from the bytes alone,
// without the writer's records, and checks them as it goes (sizes inside
// their parents, zero pad bytes, known chunks where they belong).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

std::string fourcc_text(uint32_t fourcc);

struct RiffChunk {
    uint32_t id = 0;         // FOURCC
    uint32_t list_type = 0;  // for RIFF and LIST chunks, else 0
    uint64_t offset = 0;     // position of the chunk header in the file
    uint32_t size = 0;       // as stated: data bytes without header and pad
    std::vector<RiffChunk> children;  // for RIFF and LIST chunks
};

// Parses `bytes` as RIFF chunks that fill it exactly, or with
// `allow_trailing`, RIFF chunks followed by bytes that start no RIFF that
// fits (what a movie still being written has appended beyond its sizes);
// *parsed_bytes gets the end of the last RIFF.  False with a reason in
// *error on the first violation.
bool parse_riff(const std::vector<uint8_t>& bytes, std::vector<RiffChunk>* riffs, std::string* error,
                bool allow_trailing = false, uint64_t* parsed_bytes = nullptr);

struct MovieFrame {
    uint64_t chunk_offset = 0;  // position of the '00db' header
    uint32_t size = 0;          // data bytes
    size_t segment = 0;         // which RIFF holds it
};

struct StdIndex {                  // one 'ix00'
    uint64_t chunk_offset = 0;     // its header
    uint32_t chunk_bytes = 0;      // with the header
    uint64_t base_offset = 0;
    std::vector<uint32_t> offsets; // dwOffset, relative to base_offset
    std::vector<uint32_t> sizes;   // dwSize as stored
};

struct ParsedMovie {
    // Header fields by name, e.g. "avih.dwTotalFrames", "strh.fccType" (as a
    // number), "strf.biHeight", "strh.rcFrame.right", "dmlh.dwTotalFrames".
    std::map<std::string, int64_t> fields;
    std::string stream_name;       // 'strn' text, empty when absent
    size_t segments = 0;           // RIFFs in the file
    std::vector<MovieFrame> frames;
    bool has_idx1 = false;
    std::vector<uint32_t> idx1_ids, idx1_flags, idx1_offsets, idx1_sizes;
    uint64_t first_movi_type_offset = 0;  // the 'movi' FOURCC of the first movi list
    bool has_super_index = false;
    std::vector<uint64_t> super_offsets;
    std::vector<uint32_t> super_sizes, super_durations;
    std::vector<StdIndex> std_indexes;  // in file order
};

// Parses a one-video-stream AVI file (with OpenDML segments) into *movie;
// `allow_trailing` as for parse_riff.
bool parse_movie(const std::vector<uint8_t>& bytes, ParsedMovie* movie, std::string* error,
                 bool allow_trailing = false);
