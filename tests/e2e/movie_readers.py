"""Movies as readers nobody here wrote see them: ffprobe and ffmpeg, GStreamer's
gst-launch-1.0 and gst-discoverer-1.0, plus a small look at the AVI structure
(what its indexes show, whether it was finished)."""

import os
import re
import struct
import subprocess
import tempfile


def _run(args):
    return subprocess.run(args, capture_output=True)


def ffprobe_stream(path):
    """(codec, width, height, pix_fmt, rate, frames read) of the first video stream."""
    out = _run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames", "-of", "csv=p=0", path])
    if out.returncode != 0:
        raise AssertionError(f"ffprobe failed on {path}: {out.stderr.decode(errors='replace')}")
    codec, width, height, pix_fmt, rate, frames = out.stdout.decode().strip().split(",")
    return codec, int(width), int(height), pix_fmt, rate, int(frames)


def ffmpeg_frames(path):
    """Every frame ffmpeg decodes, as packed BGR rows from the top; raises on any decoding error."""
    out = _run(["ffmpeg", "-nostdin", "-v", "error", "-xerror", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgr24", "-"])
    if out.returncode != 0 or out.stderr:
        raise AssertionError(f"ffmpeg could not decode {path}: {out.stderr.decode(errors='replace')}")
    return out.stdout


def gstreamer_frames(path, width):
    """Every frame GStreamer decodes (avidemux, or qtdemux and its H.264 decoder for .mp4), packed BGR."""
    demux = ["qtdemux", "!", "avdec_h264"] if path.endswith(".mp4") else ["avidemux"]
    with tempfile.NamedTemporaryFile(suffix=".raw") as raw:
        out = _run(["gst-launch-1.0", "-q", "filesrc", f"location={path}", "!", *demux, "!", "videoconvert", "!",
                    "video/x-raw,format=BGR", "!", "filesink", f"location={raw.name}"])
        if out.returncode != 0 or out.stdout or out.stderr:
            raise AssertionError(f"GStreamer could not decode {path}: {(out.stdout + out.stderr).decode(errors='replace')}")
        padded = raw.read()
    row, stride = 3 * width, (3 * width + 3) & ~3  # GStreamer pads rows to 4 bytes
    if len(padded) % stride:
        raise AssertionError(f"GStreamer gave {len(padded)} bytes, not whole rows of {stride}")
    return b"".join(padded[at:at + row] for at in range(0, len(padded), stride))


def gstreamer_discover(path):
    """gst-discoverer-1.0's width, height, frame rate and duration (seconds) of the video stream."""
    out = _run(["gst-discoverer-1.0", path]).stdout.decode()
    hours, minutes, seconds = re.search(r"Duration: (\d+):(\d+):([\d.]+)", out).groups()
    return (int(re.search(r"Width: (\d+)", out).group(1)), int(re.search(r"Height: (\d+)", out).group(1)),
            re.search(r"Frame rate: (\S+)", out).group(1), 3600 * int(hours) + 60 * int(minutes) + float(seconds))


def check_readers(test, path, width, height, rate):
    """Asserts that ffmpeg and GStreamer open the movie, decode the same number of
    frames at the given size and rate, pixel for pixel alike, and that
    gst-discoverer's duration fits that count.  Returns (frame count, frames as
    one byte string)."""
    codec, w, h, _, r, count = ffprobe_stream(path)
    test.assertEqual((w, h, r), (width, height, f"{rate}/1"), f"ffprobe's view of {path}")
    by_ffmpeg = ffmpeg_frames(path)
    frame_bytes = 3 * width * height
    test.assertEqual(len(by_ffmpeg), count * frame_bytes, "ffmpeg decodes the frames ffprobe counts")
    by_gstreamer = gstreamer_frames(path, width)
    test.assertEqual(len(by_gstreamer) // frame_bytes, count, "GStreamer decodes as many frames as ffmpeg")
    if codec == "rawvideo":
        test.assertTrue(by_gstreamer == by_ffmpeg, "GStreamer and ffmpeg decode the same pixels")
    dw, dh, dr, duration = gstreamer_discover(path)
    test.assertEqual((dw, dh, dr), (width, height, f"{rate}/1"), "gst-discoverer's view")
    test.assertAlmostEqual(duration, count / rate, delta=0.5 / rate, msg="gst-discoverer's duration")
    return count, by_ffmpeg


# The AVI structure ------------------------------------------------------

def _chunks(data, start, end):
    at = start
    while at + 8 <= end:
        fourcc, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        yield at, fourcc, size
        at += 8 + size + (size & 1)


def avi_frames_shown(path):
    """Frames an AVI file's indexes show (the super index, else idx1, else every
    frame chunk): what a reader is to play."""
    with open(path, "rb") as f:
        data = f.read()
    indx = data.find(b"indx", 0, 1 << 17)
    if indx >= 0:
        in_use = struct.unpack_from("<I", data, indx + 12)[0]
        return sum(struct.unpack_from("<I", data, indx + 8 + 24 + 16 * k + 12)[0] for k in range(in_use))
    riff_end = min(len(data), 8 + struct.unpack_from("<I", data, 4)[0])
    for at, fourcc, size in _chunks(data, 12, riff_end):
        if fourcc == b"idx1":
            return size // 16
    return data.count(b"00db")


def avi_is_finished(path):
    """True when the file ends where its RIFFs say, idx1 or a super index is there,
    and readers are no longer told to go by the index alone (as while recording)."""
    with open(path, "rb") as f:
        data = f.read()
    at = 0
    while at < len(data):
        if data[at:at + 4] != b"RIFF":
            return False
        at += 8 + struct.unpack_from("<I", data, at + 4)[0]
    flags = struct.unpack_from("<I", data, 32 + 12)[0]
    return at == len(data) and flags & 0x20 == 0 and (flags & 0x10 != 0 or b"indx" in data[:1 << 17])


def frames_shown(path):
    """Frames a movie being written shows its readers so far: those its AVI
    indexes reach, or the fragments of an MP4 written one fragment per frame;
    0 before the file exists."""
    if not os.path.exists(path):
        return 0
    if path.endswith(".avi"):
        return avi_frames_shown(path)
    with open(path, "rb") as f:
        return f.read().count(b"moof")


def file_size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return 0
