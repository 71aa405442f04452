// Our own small video-file service: the operations the movie writer needs,
// shaped like the AVIFile interface of Video for Windows, writing a RIFF AVI
// file with one video stream.  Frames go into '00db' chunks of the movi list,
// indexed by idx1 with key-frame flags.  When the first RIFF would pass the
// segment size, the file continues in OpenDML 'AVIX' segments, each with its
// own 'ix00' standard index, found through an 'indx' super index in the
// stream list, and 'odml'/'dmlh' holds the frame count of the whole file.
//
// While it is written the file is a valid movie at every moment (a process
// killed at any point leaves one): frames join it at checkpoints, which
// bring an OpenDML index and the headers up to date after the first frame
// and then no later than a checkpoint interval after each frame.  The file
// is written under a temporary name beside the one given and replaces that
// one once the first frame is in; a file of the name that is not a regular
// file is refused.
//
// Every call returns AVI_OK (0) or a negative status; AVI_ERR_FILE_OPEN and
// AVI_ERR_FILE_WRITE leave errno set to the system's reason (ENOENT for a
// file removed while written, EFBIG past the last segment).  After a write error
// the file accepts nothing more; releasing it still leaves a well-formed
// movie of the frames written before: the partial frame is cut off, headers
// and indexes are patched to what is on disk (an index that no longer fits
// is left out and the main header says so).  Files are written through
// buffered stdio, flushed to the file after every frame.  The calls come
// from one thread; the file's own checkpoint thread shares it under a lock.
#pragma once

#include <cstdint>

#include "movie/avi_format.h"
#include "movie/finished_movie.h"

constexpr int32_t AVI_OK = 0;
constexpr int32_t AVI_ERR_UNSUPPORTED = int32_t(0x80044065u);   // a mode, type or change not offered
constexpr int32_t AVI_ERR_BAD_FORMAT = int32_t(0x80044066u);    // no or an unusable frame format
constexpr int32_t AVI_ERR_BAD_PARAM = int32_t(0x8004406Au);     // a null, zero or out-of-order argument
constexpr int32_t AVI_ERR_BAD_SIZE = int32_t(0x8004406Bu);      // a sample too large for a RIFF
constexpr int32_t AVI_ERR_BAD_HANDLE = int32_t(0x8004406Cu);    // a null handle
constexpr int32_t AVI_ERR_FILE_WRITE = int32_t(0x8004406Eu);    // the disk refused bytes, or the file is gone
constexpr int32_t AVI_ERR_FILE_OPEN = int32_t(0x8004406Fu);     // the file cannot be created
constexpr int32_t AVI_ERR_NO_COMPRESSOR = int32_t(0x80044071u); // a compressor code other than 0
constexpr int32_t AVI_ERR_NOT_INITIALISED = int32_t(0x80044072u); // avi_file_init has not been called

// Open modes; a file can only be created for writing, so both are required.
constexpr uint32_t AVI_OF_WRITE = 0x0001;
constexpr uint32_t AVI_OF_CREATE = 0x1000;

// Largest RIFF of a file, headers and indexes included, before the next
// frame starts an 'AVIX' segment: 1 GiB, so readers of plain AVI files still
// play the first segment.  At most AVI_MAX_SEGMENTS segments per file.
constexpr uint64_t AVI_DEFAULT_SEGMENT_BYTES = uint64_t(1) << 30;
constexpr uint32_t AVI_MAX_SEGMENTS = 256;

// Entries of the 'indx' super index, reserved in the header (64 KiB): one
// per checkpoint and per closed segment.  Checkpoints stop when only the
// segments' share is left, after about an hour of 1-second checkpoints;
// the frames after that are indexed when their segment closes.
constexpr uint32_t AVI_SUPER_INDEX_ENTRIES = 4096;

// Longest time a written frame waits for a checkpoint.
constexpr double AVI_DEFAULT_CHECKPOINT_SECONDS = 1.0;

// Left and right, top and bottom edge of the frame, in pixels.
struct AviRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// What a stream is given at creation; the names mirror AVISTREAMINFOA.
struct AviStreamInfo {
    uint32_t fcc_type = 0;               // 'vids'; the only type offered
    uint32_t fcc_handler = 0;            // compressor code
    uint32_t flags = 0;
    uint32_t caps = 0;
    uint16_t priority = 0;
    uint16_t language = 0;
    uint32_t scale = 0;                  // frames per second = rate / scale; both non-zero
    uint32_t rate = 0;
    uint32_t start = 0;
    uint32_t length = 0;                 // ignored: the file counts its frames
    uint32_t initial_frames = 0;
    uint32_t suggested_buffer_size = 0;  // 0 = the largest frame written
    uint32_t quality = 0;                // 0xFFFFFFFF = the default
    uint32_t sample_size = 0;
    AviRect frame;                       // stored as 16-bit values, clamped
    uint32_t edit_count = 0;
    uint32_t format_change_count = 0;
    char name[64] = {};                  // 'strn', NUL-terminated; empty = none
};

// How the compressing stream treats frames; the names mirror AVICOMPRESSOPTIONS.
struct AviCompressOptions {
    uint32_t fcc_type = 0;          // 'vids'
    uint32_t fcc_handler = 0;       // compressor code; 0 = store frames as given
    uint32_t key_frame_every = 0;
    uint32_t quality = 0;
    uint32_t bytes_per_second = 0;
    uint32_t flags = 0;             // AVICOMPRESSF_*
    void* format = nullptr;
    uint32_t format_size = 0;
    void* parms = nullptr;
    uint32_t parms_size = 0;
    uint32_t interleave_every = 0;
};
constexpr uint32_t AVICOMPRESSF_KEYFRAMES = 0x04;
constexpr uint32_t AVICOMPRESSF_VALID = 0x08;

struct AviFile;
struct AviStream;

// The service is usable between the two; calls nest (a count is kept).
// The first init makes a file-size limit fail writes (SIGXFSZ ignored)
// instead of ending the process, unless the program handles that signal.
void avi_file_init();
void avi_file_exit();

// Opens a movie that will replace `name` (a regular file or none) for
// writing, first removing the temporaries of dead writers from its folder
// (movie/replacing_file.h); *file gets a handle holding one reference, or
// null on failure (AVI_ERR_FILE_OPEN for a name that is not a regular file,
// may not be written, or lies in a folder that cannot take a new file and
// holds no file of that name).  An existing file stays untouched until the
// first frame is written; a movie released without frames replaces nothing
// and appears only where no file stood.  When the folder takes no new file
// but holds a writable file of the name, that file is written in place:
// emptied as the first frame is written, it then holds the frames as any
// movie does.
// segment_bytes is the largest RIFF before an 'AVIX' segment starts
// (clamped to the 4 GiB a RIFF can state).  checkpoint_seconds: 0 or less
// checkpoints after every frame, infinity never (until the segment closes).
int32_t avi_file_open(AviFile** file, const char* name, uint32_t mode,
                      uint64_t segment_bytes = AVI_DEFAULT_SEGMENT_BYTES,
                      double checkpoint_seconds = AVI_DEFAULT_CHECKPOINT_SECONDS);

// The one video stream of the file, described by *info; the stream holds a
// reference on the file.
int32_t avi_file_create_stream(AviFile* file, AviStream** stream, const AviStreamInfo* info);

// A stream over `source` that takes frames in the format set on it and passes
// them on as the compressor code asks; code 0 stores them as given, every one
// a key frame.  Holds a reference on `source`.
int32_t avi_make_compressed_stream(AviStream** compressed, AviStream* source, const AviCompressOptions* options);

// Sets the frame format at position 0, before the first sample; format_bytes
// must be 40.  Setting the same format again is accepted, another one is not.
int32_t avi_stream_set_format(AviStream* stream, int32_t position, const BitmapInfoHeader* format,
                              int32_t format_bytes);
// Copies the stream's frame format into *format; AVI_ERR_BAD_FORMAT before one is set.
int32_t avi_stream_read_format(AviStream* stream, BitmapInfoHeader* format);

// Writes `samples` (must be 1) sample of `bytes` bytes at index `start`, which
// must be the number of samples written so far.  flags AVIIF_KEYFRAME marks a
// key frame.  The counts written are stored where the pointers are not null.
int32_t avi_stream_write(AviStream* stream, int32_t start, int32_t samples, const void* data, int64_t bytes,
                         uint32_t flags, int32_t* samples_written, int64_t* bytes_written);

// Bytes in the file so far: headers, frames and indexes (0 for null).
uint64_t avi_file_bytes(AviFile* file);

// Drop one reference and return how many remain; the last reference to a
// file, its own or a stream's, finishes it on disk and closes it.  When the
// file's own release is that last one, *finished (if given) tells what the
// movie left on disk.
uint32_t avi_stream_release(AviStream* stream);
uint32_t avi_file_release(AviFile* file, FinishedMovie* finished = nullptr);
