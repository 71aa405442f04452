// The command line of brushlume-render: defaults from the panel, the
// panel's limits, and the errors (exit 2) for anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_tool/render_options.h"
#include "control_limits/control_limits.h"

namespace {

ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "brushlume-render");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse_render_options(static_cast<int>(argv.size()), argv.data());
}

TEST(RenderOptions, DefaultsAreThePanelsInitialValues) {
    const ParsedOptions p = parse({"ball.obj", "-o", "out.avi"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    const RenderOptions& o = p.options;
    EXPECT_EQ(o.model_path, "ball.obj");
    EXPECT_EQ(o.output_path, "out.avi");
    EXPECT_EQ(o.output_kind, OutputKind::movie);
    EXPECT_TRUE(o.brush_path.empty());
    EXPECT_FALSE(o.painterly);
    EXPECT_FALSE(o.style.orient);
    EXPECT_FALSE(o.quiet);
    EXPECT_EQ(o.style.strokes, static_cast<int>(num_strokes_limits.initial));
    EXPECT_EQ(o.style.stroke_size, base_stroke_size_limits.initial);
    EXPECT_EQ(o.style.growth, stroke_growth_limits.initial);
    EXPECT_EQ(o.style.jitter, xy_jitter_limits.initial);
    EXPECT_EQ(o.style.threshold, gradient_threshold_limits.initial);
    EXPECT_FALSE(o.has_translate);
    EXPECT_EQ(o.speed[0], rotation_speed_x_limits.initial);
    EXPECT_EQ(o.speed[1], rotation_speed_y_limits.initial);
    EXPECT_EQ(o.speed[2], rotation_speed_z_limits.initial);
    EXPECT_EQ(o.angles[0], 0.0f);
    EXPECT_EQ(o.fps, static_cast<int>(avi_framerate_limits.initial));
    // The frame rate for the record length.
    EXPECT_EQ(o.frame_count, static_cast<int>(avi_framerate_limits.initial * avi_length_limits.initial));
    // The initial window less the docked panel.
    EXPECT_EQ(o.width, initial_window_width - docked_panel_width);
    EXPECT_EQ(o.height, initial_window_height);
}

TEST(RenderOptions, EveryOptionIsRead) {
    const ParsedOptions p = parse({"--brush", "b.tga", "--painterly", "--orient", "--strokes", "20000",
                                   "--stroke-size", "0.3", "--growth", "2", "--jitter", "0", "--threshold", "255",
                                   "--translate", "3.5", "--speed", "-10", "0.5", "10", "--angles", "-30", "400",
                                   "1e1", "--fps", "30", "--seconds", "2", "--frame-size", "501", "377",
                                   "--quiet", "m.obj", "-o", "dir/f%04d.png"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    const RenderOptions& o = p.options;
    EXPECT_EQ(o.model_path, "m.obj");
    EXPECT_EQ(o.brush_path, "b.tga");
    EXPECT_EQ(o.output_kind, OutputKind::png_frames);
    EXPECT_TRUE(o.painterly && o.style.orient && o.quiet && o.has_translate);
    EXPECT_EQ(o.style.strokes, 20000);
    EXPECT_EQ(o.style.stroke_size, 0.3f);
    EXPECT_EQ(o.style.growth, 2.0f);
    EXPECT_EQ(o.style.jitter, 0.0f);
    EXPECT_EQ(o.style.threshold, 255.0f);
    EXPECT_EQ(o.translate_z, 3.5f);
    EXPECT_EQ(o.speed[0], -10.0f);
    EXPECT_EQ(o.speed[1], 0.5f);
    EXPECT_EQ(o.speed[2], 10.0f);
    EXPECT_EQ(o.angles[0], -30.0f);
    EXPECT_EQ(o.angles[1], 400.0f);  // a pose, not a speed: no limits
    EXPECT_EQ(o.angles[2], 10.0f);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.frame_count, 60);
    EXPECT_EQ(o.width, 501);
    EXPECT_EQ(o.height, 377);
}

TEST(RenderOptions, PanAndZUpAreOffUntilGiven) {
    ParsedOptions p = parse({"m.obj", "-o", "o.avi"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_EQ(p.options.pan[0], 0.0f);
    EXPECT_EQ(p.options.pan[1], 0.0f);
    EXPECT_FALSE(p.options.z_up);
    p = parse({"m.obj", "--pan", "-1.5", "2e3", "--z-up", "-o", "o.avi"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_EQ(p.options.pan[0], -1.5f);
    EXPECT_EQ(p.options.pan[1], 2000.0f);
    EXPECT_TRUE(p.options.z_up);
    p = parse({"m.obj", "--pan", "1", "-o", "o.avi"});
    EXPECT_EQ(p.outcome, ParseOutcome::error);
    EXPECT_EQ(p.error, "--pan Y: \"-o\" is not a number");
    p = parse({"m.obj", "--pan", "1", "2", "--pan", "3", "4", "-o", "o.avi"});
    EXPECT_EQ(p.outcome, ParseOutcome::error);
    EXPECT_EQ(p.error, "--pan: given more than once");
}

TEST(RenderOptions, ThePainterIsTheRenderersUnlessChosen) {
    EXPECT_EQ(parse({"m.obj", "-o", "o.avi"}).options.painter, PainterOption::by_renderer);
    EXPECT_EQ(parse({"m.obj", "--painter", "cpu", "-o", "o.avi"}).options.painter, PainterOption::cpu);
    EXPECT_EQ(parse({"m.obj", "--painter", "gl", "-o", "o.avi"}).options.painter, PainterOption::gl);
    // A second choice would silently replace the first.
    const ParsedOptions twice = parse({"m.obj", "--painter", "cpu", "--painter", "gl", "-o", "o.avi"});
    EXPECT_EQ(twice.outcome, ParseOutcome::error);
    EXPECT_EQ(twice.error, "--painter: given more than once");
}

TEST(RenderOptions, FramesGiveTheCountItself) {
    const ParsedOptions p = parse({"m.obj", "--fps", "7", "--frames", "3", "-o", "OUT.AVI"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_EQ(p.options.frame_count, 3);
    EXPECT_EQ(p.options.fps, 7);
    EXPECT_EQ(p.options.output_kind, OutputKind::movie);
}

TEST(RenderOptions, HelpWinsOverEverythingElse) {
    EXPECT_EQ(parse({"--help"}).outcome, ParseOutcome::help);
    EXPECT_EQ(parse({"m.obj", "-h", "--bogus"}).outcome, ParseOutcome::help);
    EXPECT_NE(std::string(render_usage()).find("--frame-size W H"), std::string::npos);
}

struct BadLine {
    std::vector<std::string> args;
    const char* error;
};

void expect_refused(const std::vector<BadLine>& cases) {
    for (const BadLine& c : cases) {
        const ParsedOptions p = parse(c.args);
        EXPECT_EQ(p.outcome, ParseOutcome::error) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(RenderOptions, BadLinesGiveOneClearError) {
    expect_refused({
        {{"m.obj", "-o", "o.avi", "--bogus"}, "unknown option --bogus"},
        {{"-o", "o.avi"}, "no model given (MODEL.obj)"},
        {{"m.obj"}, "no output given (-o OUT.avi, -o OUT.mp4 or -o PATTERN%04d.png)"},
        {{"m.obj", "-o"}, "-o: a value is missing"},
        {{"a.obj", "b.obj", "-o", "o.avi"}, "one model only: \"b.obj\" follows \"a.obj\""},
        {{"m.obj", "-o", "o.avi", "--strokes", "49"}, "--strokes: 49 is outside 50 to 1000000"},
        {{"m.obj", "-o", "o.avi", "--strokes", "1000001"}, "--strokes: 1000001 is outside 50 to 1000000"},
        {{"m.obj", "-o", "o.avi", "--strokes", "100.5"}, "--strokes: \"100.5\" is not a whole number"},
        {{"m.obj", "-o", "o.avi", "--strokes", "99999999999999999999"},
         "--strokes: 99999999999999999999 is outside 50 to 1000000"},
        {{"m.obj", "-o", "o.avi", "--stroke-size", "1.01"}, "--stroke-size: 1.01 is outside 0 to 1"},
        {{"m.obj", "-o", "o.avi", "--growth", "-0.1"}, "--growth: -0.1 is outside 0 to 2"},
        {{"m.obj", "-o", "o.avi", "--jitter", "nan"}, "--jitter: \"nan\" is not a number"},
        {{"m.obj", "-o", "o.avi", "--threshold", "1e40"}, "--threshold: 1e40 is outside 0 to 255"},
        {{"m.obj", "-o", "o.avi", "--threshold", "5x"}, "--threshold: \"5x\" is not a number"},
        {{"m.obj", "-o", "o.avi", "--speed", "1", "11", "0"}, "--speed Y: 11 is outside -10 to 10"},
        {{"m.obj", "-o", "o.avi", "--speed", "1", "1"}, "--speed Z: a value is missing"},
        {{"m.obj", "-o", "o.avi", "--angles", "0", "inf", "0"}, "--angles Y: \"inf\" is not a number"},
        {{"m.obj", "-o", "o.avi", "--fps", "0"}, "--fps: 0 is outside 1 to 30"},
        {{"m.obj", "-o", "o.avi", "--fps", "31"}, "--fps: 31 is outside 1 to 30"},
        {{"m.obj", "-o", "o.avi", "--seconds", "31"}, "--seconds: 31 is outside 1 to 30"},
        {{"m.obj", "-o", "o.avi", "--frames", "0"}, "--frames: 0 is outside 1 to 1000000"},
        {{"m.obj", "-o", "o.avi", "--frames", "2", "--seconds", "1"}, "--seconds and --frames exclude each other"},
        {{"m.obj", "-o", "o.avi", "--frame-size", "0", "10"}, "--frame-size W: 0 is outside 1 to 8192"},
        {{"m.obj", "-o", "o.avi", "--frame-size", "10", "8193"}, "--frame-size H: 8193 is outside 1 to 8192"},
        {{"m.obj", "-o", "o.avi", "--brush", ""}, "--brush: the file name is empty"},
        {{"m.obj", "-o", "o.avi", "--painter", "GL"}, "--painter: \"GL\" is neither cpu nor gl"},
        {{"m.obj", "-o", "o.avi", "--painter"}, "--painter: a value is missing"},
        {{"m.obj", "-o", "frames.png"}, "-o frames.png: no frame number (%d) in the name"},
        {{"m.obj", "-o", "f%04d.jpg"}, "-o f%04d.jpg: frame files are PNG images and their name must end in .png"},
        {{"m.obj", "-o", "f%s.png"}, "-o f%s.png: only %d, %Nd or %0Nd may follow a '%' (or write %% for '%')"},
        {{"m.obj", "-o", "f%d_%d.png"}, "-o f%d_%d.png: more than one frame number (%d) in the name"},
        {{"m.obj", "-o", "o.avi", "--first-frame", "-1"}, "--first-frame: -1 is outside 0 to 999999"},
        {{"m.obj", "-o", "o.avi", "--frame-count", "0"}, "--frame-count: 0 is outside 1 to 1000000"},
        {{"m.obj", "-o", "o.avi", "--first-frame", "75"},
         "--first-frame: 75 is past the last frame (the run has 75 frames, 0 to 74)"},
        {{"m.obj", "-o", "o.avi", "--frames", "20", "--first-frame", "15", "--frame-count", "6"},
         "--first-frame 15 --frame-count 6: frames 15 to 20 reach past the last frame (the run has 20 frames, 0 to "
         "19)"},
        {{"m.obj", "-o", "o.avi", "--frame-count", "76"},
         "--first-frame 0 --frame-count 76: frames 0 to 75 reach past the last frame (the run has 75 frames, 0 to 74)"},
        {{"m.obj", "-o", "o.avi", "--first-frame", "1", "--first-frame", "2"}, "--first-frame: given more than once"},
    });
}

// Each was taken: a second -o wrote only the last output, a second
// --strokes or --brush kept the last value, " 100" was read as 100 (strtol
// skips the spaces), a float too large for 32 bits was "not a number".
TEST(RenderOptions, RepeatedOptionsLeadingSpacesAndOverflowsTaken) {
    expect_refused({
        {{"m.obj", "-o", "a.avi", "-o", "b.avi"}, "-o: given more than once"},
        {{"m.obj", "-o", "a.avi", "-o", "b%d.png"}, "-o: given more than once"},
        {{"m.obj", "-o", "a.avi", "--strokes", "100", "--strokes", "200"}, "--strokes: given more than once"},
        {{"m.obj", "--brush", "a.tga", "-o", "a.avi", "--brush", "b.tga"}, "--brush: given more than once"},
        {{"m.obj", "-o", "a.avi", "--speed", "1", "1", "1", "--speed", "0", "0", "0"}, "--speed: given more than once"},
        {{"m.obj", "-o", "a.avi", "--frames", "2", "--frames", "2"}, "--frames: given more than once"},
        {{"m.obj", "-o", "a.avi", "--strokes", " 100"}, "--strokes: \" 100\" is not a whole number"},
        {{"m.obj", "-o", "a.avi", "--strokes", "100 "}, "--strokes: \"100 \" is not a whole number"},
        {{"m.obj", "-o", "a.avi", "--jitter", "\t1"}, "--jitter: \"\t1\" is not a number"},
        {{"m.obj", "-o", "a.avi", "--strokes", ""}, "--strokes: \"\" is not a whole number"},
        {{"m.obj", "-o", "a.avi", "--angles", "1e40", "0", "0"},
         "--angles X: 1e40 is out of range (a number of at most 3.40282e+38 in size)"},
        {{"m.obj", "-o", "a.avi", "--angles", "0", "0", "-1e40"},
         "--angles Z: -1e40 is out of range (a number of at most 3.40282e+38 in size)"},
        {{"m.obj", "-o", "a.avi", "--translate", "1e39"},
         "--translate: 1e39 is out of range (a number of at most 3.40282e+38 in size)"},
        {{"m.obj", "-o", "a.avi", "--stroke-size", "-1e99"}, "--stroke-size: -1e99 is outside 0 to 1"},
        {{"m.obj", "-o", "a.avi", "--fps", "-99999999999999999999"}, "--fps: -99999999999999999999 is outside 1 to 30"},
    });
}

TEST(RenderOptions, FlagsMayBeRepeatedAndTinyNumbersAreTheNearestFloat) {
    const ParsedOptions p =
        parse({"m.obj", "--painterly", "--painterly", "--quiet", "--quiet", "--angles", "1e-50", "+2", "0", "-o",
               "m.MP4"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_TRUE(p.options.painterly && p.options.quiet);
    EXPECT_EQ(p.options.angles[0], 0.0f);
    EXPECT_EQ(p.options.angles[1], 2.0f);
    EXPECT_EQ(p.options.output_kind, OutputKind::movie) << "an MP4 movie, by its name";
}

TEST(RenderOptions, LimitsAreInclusive) {
    const ParsedOptions p = parse({"m.obj", "-o", "o.avi", "--strokes", "50", "--stroke-size", "0", "--fps", "1",
                                   "--seconds", "1", "--frame-size", "1", "1"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_EQ(p.options.frame_count, 1);
}

// A range is frames of the whole run: the run's length is still the
// --frames or --seconds given, and the count defaults to the frames left.
TEST(RenderOptions, ARangeIsFramesOfTheWholeRun) {
    struct Range {
        std::vector<std::string> args;
        int first, rendered;
    };
    const Range cases[] = {
        {{}, 0, 75},
        {{"--first-frame", "17"}, 17, 58},
        {{"--first-frame", "74"}, 74, 1},
        {{"--first-frame", "17", "--frame-count", "1"}, 17, 1},
        {{"--frame-count", "75"}, 0, 75},
        {{"--seconds", "2", "--first-frame", "20", "--frame-count", "10"}, 20, 10},
    };
    for (const Range& c : cases) {
        std::vector<std::string> args = {"m.obj", "-o", "f%05d.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ParsedOptions p = parse(args);
        ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
        EXPECT_EQ(p.options.first_frame, c.first);
        EXPECT_EQ(frames_in_range(p.options), c.rendered) << c.first;
    }
    RenderOptions o = default_render_options();
    o.frame_count = 12;  // as a caller sets the run's length without a range
    EXPECT_EQ(frames_in_range(o), 12);
}

TEST(RenderOptions, StrokesAndSizeReachTheLargeJobsLimits) {
    const ParsedOptions p = parse({"m.obj", "-o", "o.avi", "--strokes", "1000000", "--frame-size", "7680", "4320"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_EQ(p.options.style.strokes, max_render_strokes);
    EXPECT_EQ(p.options.width, 7680);
    EXPECT_EQ(p.options.height, 4320);
}

ParsedJoin parse_join(std::vector<std::string> args) {
    args.insert(args.begin(), "brushlume-render");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    EXPECT_TRUE(asks_for_join(static_cast<int>(argv.size()), argv.data()));
    return parse_join_options(static_cast<int>(argv.size()), argv.data());
}

TEST(JoinOptions, SourcesAreOnePatternOrMoviesInOrder) {
    ParsedJoin p = parse_join({"--join", "frames/f%05d.png", "-o", "m.mp4", "--fps", "25", "--frames", "100"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_TRUE(p.options.from_frame_files);
    EXPECT_EQ(p.options.sources, std::vector<std::string>{"frames/f%05d.png"});
    EXPECT_EQ(p.options.output_path, "m.mp4");
    EXPECT_EQ(p.options.fps, 25);
    EXPECT_EQ(p.options.frame_count, 100);
    p = parse_join({"--join", "r2.avi", "r1.AVI", "--quiet", "-o", "m.avi"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_FALSE(p.options.from_frame_files);
    EXPECT_EQ(p.options.sources, (std::vector<std::string>{"r2.avi", "r1.AVI"}));
    EXPECT_TRUE(p.options.quiet);
    EXPECT_EQ(p.options.fps, 0);
    EXPECT_EQ(p.options.frame_count, 0);
    const char* const plain[] = {"brushlume-render", "m.obj", "-o", "m.avi"};
    EXPECT_FALSE(asks_for_join(4, plain));
}

TEST(JoinOptions, BadLinesGiveOneClearError) {
    const BadLine cases[] = {
        {{"--join", "-o", "m.avi"},
         "--join: no sources given (a frame-file pattern such as frames/f%05d.png, or range movies)"},
        {{"--join", "a.avi"}, "--join: no output given (-o OUT.avi or -o OUT.mp4)"},
        {{"--join", "a.avi", "-o", "m.png"}, "--join: -o m.png: the joined movie's name must end in .avi or .mp4"},
        {{"--join", "a.avi", "-o", "m.avi", "--painterly"},
         "--join takes only its sources, -o, --fps, --frames and --quiet, not --painterly"},
        {{"--join", "f%d.png", "a.avi", "-o", "m.avi"}, "--join: one frame-file pattern, f%d.png, and nothing else"},
        {{"--join", "a.mp4", "-o", "m.avi"},
         "--join: a.mp4: an MP4 range cannot be joined without coding its frames again; render the ranges as .avi "
         "movies or PNG frames"},
        {{"--join", "frames.png", "-o", "m.avi"},
         "--join: frames.png is neither a frame-file pattern (frames/f%05d.png) nor an .avi movie"},
        {{"--join", "a.avi", "-o", "m.avi", "--fps", "31"}, "--fps: 31 is outside 1 to 30"},
        {{"--join", "a.avi", "-o", "m.avi", "--frames", "0"}, "--frames: 0 is outside 1 to 1000000"},
        {{"--join", "a.avi", "-o", "m.avi", "-o", "n.avi"}, "-o: given more than once"},
    };
    for (const BadLine& c : cases) {
        const ParsedJoin p = parse_join(c.args);
        EXPECT_EQ(p.outcome, ParseOutcome::error) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(RenderOptions, TranslateIsHeldToTwiceTheExtent) {
    RenderOptions o = default_render_options();
    EXPECT_EQ(check_translate(o, 2.0f), "");
    EXPECT_EQ(translate_for(o, 2.0f), 2.5f);  // 1.25 x extent, as a load sets it
    o.has_translate = true;
    for (const float fits : {0.0f, 1.0f, 4.0f}) {
        o.translate_z = fits;
        EXPECT_EQ(check_translate(o, 2.0f), "") << fits;
        EXPECT_EQ(translate_for(o, 2.0f), fits);
    }
    o.translate_z = 4.5f;
    EXPECT_EQ(check_translate(o, 2.0f), "--translate: 4.5 is outside 0 to 4 (0 to 2 x the model's extent 2)");
    o.translate_z = -1.0f;
    EXPECT_NE(check_translate(o, 2.0f), "");
}

}  // namespace
