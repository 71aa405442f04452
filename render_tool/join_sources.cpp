/*
 * Works out which sources make up a run and in what order, and refuses any set that does not cover
 * it exactly once. Frame files are found by listing the pattern's folder and sorted by number,
 * while movies are taken in the order given, each placed by the start frame it stores. Both kinds
 * then pass through the same chain check, and must agree in size; movies must also agree in rate.
 * The plan is filled in along the way and its sources come last, so it is of use only when the
 * result is true.
 */
#include "render_tool/join_sources.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "control_limits/control_limits.h"
#include "movie/avi_reader.h"
#include "render_tool/frame_names.h"
#include "render_tool/png_reader.h"

namespace {

std::string frames_text(long first, long last) {
    return first == last ? "frame " + std::to_string(first)
                         : "frames " + std::to_string(first) + " to " + std::to_string(last);
}

std::string are(long first, long last) { return first == last ? " is" : " are"; }

// The frame number a folder entry stands for under the pattern, or -1 when
// the pattern does not name it: the text around the conversion, and between
// them digits (after spaces for a pattern that pads with them).
long frame_number_of(const FrameNamePattern& pattern, const std::string& prefix, const std::string& name) {
    // The name must be longer than both texts together, which leaves at least one character for
    // the number and keeps the two from overlapping. With prefix "f" and ending ".png",
    // "f0012.png" leaves "0012", frame 12.
    if (name.size() <= prefix.size() + pattern.after.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - pattern.after.size(), pattern.after.size(), pattern.after) != 0)
        return -1;
    size_t at = prefix.size();
    const size_t end = name.size() - pattern.after.size();
    if (!pattern.zero_pad)
        while (at < end && name[at] == ' ') ++at;
    // Nine digits at most keep the number below 1000000000, so it fits the int it is stored in
    // later. The count of digits is not held against the pattern's width: "f7.png" and "f0007.png"
    // both give 7, and the chain check refuses the pair as a duplicate.
    if (at == end || end - at > 9) return -1;
    long number = 0;
    for (; at < end; ++at) {
        if (name[at] < '0' || name[at] > '9') return -1;
        number = 10 * number + (name[at] - '0');
    }
    return number;
}

// Every file of the pattern's folder that it names, by frame number.
bool find_frame_files(const std::string& text, std::vector<JoinSource>& found, std::string& error) {
    FrameNamePattern pattern;
    std::string why;
    parse_frame_name_pattern(text, pattern, why);
    if (pattern.after.find('/') != std::string::npos) {
        error = "cannot join " + text + ": the frame number must be in the files' names, not in a folder's";
        return false;
    }
    // "out/f%04d.png" is split into the folder "out/" and the prefix "f"; entries of a folder come
    // without its path, so only the prefix is compared with them.
    const size_t slash = pattern.before.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : pattern.before.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? pattern.before : pattern.before.substr(slash + 1);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        error = "cannot join " + text + ": the folder " + (folder.empty() ? std::string(".") : folder) +
                " cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const long number = frame_number_of(pattern, prefix, entry->d_name);
        // Entries the pattern does not name, "." and ".." among them, are passed over without an
        // error.
        if (number < 0) continue;
        JoinSource s;
        s.path = folder + entry->d_name;
        s.first_frame = static_cast<int>(number);
        s.frames = 1;
        found.push_back(s);
    }
    closedir(dir);
    if (found.empty()) {
        error = "cannot join: no frame files match " + text;
        return false;
    }
    // readdir gives entries in no set order, and the chain check needs them by frame. Equal
    // numbers are ordered by path, so that the line about a duplicate names the two files in the
    // same order on each run.
    std::sort(found.begin(), found.end(), [](const JoinSource& a, const JoinSource& b) {
        return a.first_frame != b.first_frame ? a.first_frame < b.first_frame : a.path < b.path;
    });
    return true;
}

// What a gap before `next` (or before the end, when null) leaves out.
std::string missing_line(long first, long last, const JoinPlan& plan, const JoinSource* before,
                         const JoinSource* next, const FrameNamePattern* pattern) {
    std::string line = "cannot join: " + frames_text(first, last) + are(first, last) + " missing: ";
    // Frame files are named by what is absent, as the pattern would spell it. Movies have no such
    // names, so the sources on either side of the gap are given instead; `before` is null when the
    // gap is at frame 0.
    if (pattern) {
        line += "no " + frame_file_name(*pattern, static_cast<int>(first));
        if (last > first) line += " ... " + frame_file_name(*pattern, static_cast<int>(last));
        return line;
    }
    if (before) line += before->path + " ends at frame " + std::to_string(before->first_frame + before->frames - 1);
    if (before && next) line += " and ";
    if (next) line += next->path + " starts at frame " + std::to_string(next->first_frame);
    if (!next) line += " (the run has " + std::to_string(plan.frame_count) + " frames, --frames)";
    return line;
}

// The sources in order, each starting where the one before ended, from
// frame 0 to the run's last frame (the last source's when no count is given).
bool check_chain(const std::vector<JoinSource>& sources, const FrameNamePattern* pattern, JoinPlan& plan,
                 std::string& error) {
    // `next` is the first frame not covered yet. After a source of frames 0 to 24 it is 25, so one
    // starting at 30 leaves 25 to 29 missing. Movies given out of order fail here as well, since
    // nothing sorts them.
    long next = 0;
    const JoinSource* before = nullptr;
    for (const JoinSource& s : sources) {
        if (s.first_frame > next) {
            error = missing_line(next, s.first_frame - 1, plan, before, &s, pattern);
            return false;
        }
        if (s.first_frame < next) {
            // The overlap ends where the shorter reach ends: with `next` at 25, a source of 10
            // frames from 20 shares frames 20 to 24. `before` is set here, because `next` is above
            // 0 only after a first source.
            const long last = std::min<long>(next, static_cast<long>(s.first_frame) + s.frames) - 1;
            error = "cannot join: " + frames_text(s.first_frame, last) + are(s.first_frame, last) + " in both " +
                    before->path + " and " + s.path;
            return false;
        }
        next = static_cast<long>(s.first_frame) + s.frames;
        before = &s;
        // Tested at each source, so that the line names the one that runs past the end. In a run
        // of 75 frames, 10 frames from 70 make `next` 80, and frames 75 to 79 are extra.
        if (plan.frame_count > 0 && next > plan.frame_count) {
            const long first = std::max<long>(plan.frame_count, s.first_frame);
            error = "cannot join: " + frames_text(first, next - 1) + are(first, next - 1) + " extra: the run has " +
                    std::to_string(plan.frame_count) + " frames (--frames), and " + s.path + " holds " +
                    (first == next - 1 ? "it" : "them");
            return false;
        }
    }
    // Without a count the run ends where the last source does, and the test for a missing end
    // below cannot fail.
    if (plan.frame_count == 0) plan.frame_count = static_cast<int>(next);
    if (next < plan.frame_count) {
        error = missing_line(next, plan.frame_count - 1, plan, before, nullptr, pattern);
        return false;
    }
    return true;
}

std::string size_text(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Frames brushlume-render could have drawn: no side beyond its largest.
bool frame_size_fits(const std::string& path, int width, int height, std::string& error) {
    if (width <= max_render_frame_side && height <= max_render_frame_side) return true;
    error = "cannot join: " + path + " is " + size_text(width, height) + ", larger than the " +
            size_text(max_render_frame_side, max_render_frame_side) + " brushlume-render draws";
    return false;
}

bool plan_frame_files(const JoinOptions& options, JoinPlan& plan, std::string& error) {
    const std::string& text = options.sources.front();
    std::vector<JoinSource> files;
    if (!find_frame_files(text, files, error)) return false;
    FrameNamePattern pattern;
    std::string why;
    parse_frame_name_pattern(text, pattern, why);
    // The numbers are checked from the names alone, before a file is opened for its size.
    if (!check_chain(files, &pattern, plan, error)) return false;
    for (const JoinSource& file : files) {
        int width = 0, height = 0;
        if (!png_frame_size(file.path, width, height, why)) {
            error = "cannot join: " + file.path + ": " + why;
            return false;
        }
        // The first file sets the size that the others must have. The comparison is by address,
        // which holds because the loop goes over the vector's own elements.
        if (&file == &files.front()) {
            if (!frame_size_fits(file.path, width, height, error)) return false;
            plan.width = width;
            plan.height = height;
        } else if (width != plan.width || height != plan.height) {
            error = "cannot join: " + file.path + " is " + size_text(width, height) + ", not " +
                    size_text(plan.width, plan.height) + " as " + files.front().path;
            return false;
        }
    }
    // The files' names and sizes give no rate, so it is the one asked for or else the usual
    // initial one.
    plan.fps = options.fps > 0 ? options.fps : static_cast<int>(avi_framerate_limits.initial);
    plan.sources = files;
    return true;
}

bool plan_movies(const JoinOptions& options, JoinPlan& plan, std::string& error) {
    std::vector<JoinSource> movies;
    for (const std::string& path : options.sources) {
        AviMovie movie;
        std::string why;
        if (!open_avi_movie(path, movie, why)) {
            error = "cannot join: " + path + ": " + why;
            return false;
        }
        // The rate is a fraction: 30 over 2 is 15 frames a second, while 30000 over 1001 leaves a
        // remainder and is refused, shown in the line as "30000/1001".
        const bool whole_rate = movie.rate % movie.scale == 0;
        const long fps = whole_rate ? static_cast<long>(movie.rate / movie.scale) : 0;
        const std::string rate_text = whole_rate ? std::to_string(fps)
                                                 : std::to_string(movie.rate) + "/" + std::to_string(movie.scale);
        JoinSource s;
        s.path = path;
        // Start and count are cut so that their sum stays within an int: a start of 2147483640
        // leaves room for 7 frames at most.
        s.first_frame = static_cast<int>(std::min<uint32_t>(movie.start, 0x7FFFFFFF));
        s.frames = static_cast<int>(std::min<size_t>(movie.frames.size(), 0x7FFFFFFF - s.first_frame));
        // Copied out so that the movie can be closed here, ahead of the checks that return early.
        const int width = movie.width, height = movie.height;
        close_avi_movie(movie);
        if (movies.empty()) {
            if (!frame_size_fits(path, width, height, error)) return false;
            plan.width = width;
            plan.height = height;
        }
        if (!whole_rate || fps < avi_framerate_limits.low || fps > avi_framerate_limits.high) {
            error = "cannot join: " + path + " plays at " + rate_text +
                    " frames a second, not a whole number from 1 to 30";
            return false;
        }
        // `movies` stays empty until the first movie has passed its checks, so this test and the
        // one above pick out the same movie, whose size and rate the later ones must match.
        if (movies.empty()) plan.fps = static_cast<int>(fps);
        if (options.fps > 0 && fps != options.fps) {
            error = "cannot join: " + path + " plays at " + rate_text + " frames a second, not " +
                    std::to_string(options.fps) + " as --fps asks";
            return false;
        }
        if (fps != plan.fps) {
            error = "cannot join: " + path + " plays at " + rate_text + " frames a second, not " +
                    std::to_string(plan.fps) + " as " + movies.front().path;
            return false;
        }
        if (width != plan.width || height != plan.height) {
            error = "cannot join: " + path + " is " + size_text(width, height) + ", not " +
                    size_text(plan.width, plan.height) + " as " + movies.front().path;
            return false;
        }
        movies.push_back(s);
    }
    // With no pattern, a gap is described by the movies around it.
    if (!check_chain(movies, nullptr, plan, error)) return false;
    plan.sources = movies;
    return true;
}

}  // namespace

bool plan_join(const JoinOptions& options, JoinPlan& plan, std::string& error) {
    // Clears whatever an earlier plan left. A frame_count of 0 stands for no count given, and the
    // chain check then fills it in.
    plan = JoinPlan();
    plan.from_frame_files = options.from_frame_files;
    plan.frame_count = options.frame_count;
    if (options.sources.empty()) {
        error = "cannot join: no sources";
        return false;
    }
    return options.from_frame_files ? plan_frame_files(options, plan, error) : plan_movies(options, plan, error);
}
