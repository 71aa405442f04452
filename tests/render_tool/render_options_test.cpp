// The command line of brushlume-render: defaults from the panel, the
// panel's limits, and the errors (exit 2) for anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_tool/render_options.h"

namespace {

// Runs the parser on args as a command line. The program name goes in first, as argv[0], and
// before any pointer is taken, because the insertion moves the strings and could leave earlier
// pointers dangling. The pointers lead into this function's own copy of args, which is gone after
// the return, so a ParsedOptions has to own its text.
ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "brushlume-render");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse_render_options(static_cast<int>(argv.size()), argv.data());
}

TEST(RenderOptions, DefaultsAreThePanelsInitialValues) {
    const ParsedOptions p = parse({"ball.obj", "-o", "out.avi"});
    // A refused line stops the test here with its error text, so the checks below read only the
    // options of an accepted line.
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    const RenderOptions& o = p.options;
    EXPECT_EQ(o.model_path, "ball.obj");
    EXPECT_EQ(o.output_path, "out.avi");
    EXPECT_EQ(o.output_kind, OutputKind::movie);
    EXPECT_TRUE(o.brush_path.empty());
    EXPECT_FALSE(o.painterly);
    EXPECT_FALSE(o.style.orient);
    EXPECT_FALSE(o.quiet);
    EXPECT_EQ(o.style.strokes, 1250);
    // The float checks in these tests are exact, without a tolerance, so a default has to be the
    // very float that the literal gives.
    EXPECT_EQ(o.style.stroke_size, 0.15f);
    EXPECT_EQ(o.style.growth, 0.5f);
    EXPECT_EQ(o.style.jitter, 0.02f);
    EXPECT_EQ(o.style.threshold, 5.0f);
    EXPECT_FALSE(o.has_translate);
    EXPECT_EQ(o.speed[0], 0.2f);
    EXPECT_EQ(o.speed[1], 1.0f);
    EXPECT_EQ(o.speed[2], 0.0f);
    EXPECT_EQ(o.angles[0], 0.0f);
    EXPECT_EQ(o.fps, 15);
    EXPECT_EQ(o.frame_count, 75);  // 15 frames a second for 5 seconds
    EXPECT_EQ(o.width, 500);       // the 800 x 600 window less the 300-pixel panel
    EXPECT_EQ(o.height, 600);
}

// The model stands near the end, after the options, and the output comes last, so the order is
// free. Values such as "-10" and "-30" begin with a dash and still have to be read as numbers, not
// as unknown options. Several values sit on their upper limit: 20000 strokes, growth 2, threshold
// 255, speed 10 and 30 fps.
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
    // 0.3 has no exact float; the parser has to arrive at the same rounding as the literal 0.3f.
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
    // 30 frames a second for 2 seconds.
    EXPECT_EQ(o.frame_count, 60);
    EXPECT_EQ(o.width, 501);
    EXPECT_EQ(o.height, 377);
}

// With no --painter the option stays by_renderer, a value of its own, so a later step can tell
// "not chosen" from an explicit cpu or gl.
TEST(RenderOptions, ThePainterIsTheRenderersUnlessChosen) {
    EXPECT_EQ(parse({"m.obj", "-o", "o.avi"}).options.painter, PainterOption::by_renderer);
    EXPECT_EQ(parse({"m.obj", "--painter", "cpu", "-o", "o.avi"}).options.painter, PainterOption::cpu);
    EXPECT_EQ(parse({"m.obj", "--painter", "gl", "-o", "o.avi"}).options.painter, PainterOption::gl);
    // A second choice would silently replace the first.
    const ParsedOptions twice = parse({"m.obj", "--painter", "cpu", "--painter", "gl", "-o", "o.avi"});
    EXPECT_EQ(twice.outcome, ParseOutcome::error);
    EXPECT_EQ(twice.error, "--painter: given more than once");
}

// The count is taken as given: 3, not 7 fps times the default 5 seconds, which would be 35. The
// rate is still kept for the movie. The upper-case ending shows that the output kind is found
// without regard to case.
TEST(RenderOptions, FramesGiveTheCountItself) {
    const ParsedOptions p = parse({"m.obj", "--fps", "7", "--frames", "3", "-o", "OUT.AVI"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_EQ(p.options.frame_count, 3);
    EXPECT_EQ(p.options.fps, 7);
    EXPECT_EQ(p.options.output_kind, OutputKind::movie);
}

// Neither line would pass otherwise: the first has no model and no output, the second also has an
// unknown option after -h. Help therefore has to win over errors found before or after it.
TEST(RenderOptions, HelpWinsOverEverythingElse) {
    EXPECT_EQ(parse({"--help"}).outcome, ParseOutcome::help);
    EXPECT_EQ(parse({"m.obj", "-h", "--bogus"}).outcome, ParseOutcome::help);
    EXPECT_NE(std::string(render_usage()).find("--frame-size W H"), std::string::npos);
}

// One refused command line, without the program name, which parse() adds, and the whole error text
// expected for it.
struct BadLine {
    std::vector<std::string> args;
    const char* error;
};

// Compares the full text, so any change of wording in the parser has to be made in these tables
// too. The checks are EXPECTs, so one wrong case does not hide those after it; the expected error
// is printed to tell which line was accepted.
void expect_refused(const std::vector<BadLine>& cases) {
    for (const BadLine& c : cases) {
        const ParsedOptions p = parse(c.args);
        EXPECT_EQ(p.outcome, ParseOutcome::error) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}

TEST(RenderOptions, BadLinesGiveOneClearError) {
    // Numeric limits are probed just outside their ends, such as 49 and 20001 for 50 to 20000. A
    // number too large for its type, such as 99999999999999999999 or 1e40, is still reported as
    // outside the option's range, quoted as it was typed, while "nan", "inf" and "5x" are not
    // numbers at all. Options with several values name the one at fault: in "--speed 1 11 0" it is
    // Y, and with only two values given Z is missing.
    expect_refused({
        {{"m.obj", "-o", "o.avi", "--bogus"}, "unknown option --bogus"},
        {{"-o", "o.avi"}, "no model given (MODEL.obj)"},
        {{"m.obj"}, "no output given (-o OUT.avi, -o OUT.mp4 or -o PATTERN%04d.png)"},
        {{"m.obj", "-o"}, "-o: a value is missing"},
        {{"a.obj", "b.obj", "-o", "o.avi"}, "one model only: \"b.obj\" follows \"a.obj\""},
        {{"m.obj", "-o", "o.avi", "--strokes", "49"}, "--strokes: 49 is outside 50 to 20000"},
        {{"m.obj", "-o", "o.avi", "--strokes", "20001"}, "--strokes: 20001 is outside 50 to 20000"},
        {{"m.obj", "-o", "o.avi", "--strokes", "100.5"}, "--strokes: \"100.5\" is not a whole number"},
        {{"m.obj", "-o", "o.avi", "--strokes", "99999999999999999999"},
         "--strokes: 99999999999999999999 is outside 50 to 20000"},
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
    });
}

// Each was taken: a second -o wrote only the last output, a second
// --strokes or --brush kept the last value, " 100" was read as 100 (strtol
// skips the spaces), a float too large for 32 bits was "not a number".
TEST(RenderOptions, RepeatedOptionsLeadingSpacesAndOverflowsTaken) {
    // A repeat is refused even when both values agree (--frames 2 twice) or the outputs differ in
    // kind (a movie, then PNG frames). Spaces are refused on either side of a number. An overflow
    // is told in two ways: --angles and --translate have no fixed limits at this stage, so the
    // message gives the largest float, whereas --stroke-size and --fps answer with their own
    // range.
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

// A repeated flag changes nothing, unlike a repeated value, which could contradict the first.
// 1e-50 lies below the smallest positive float, about 1.4e-45, so it becomes 0; underflow is
// accepted where overflow is an error. A leading plus sign is allowed.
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

// Each value here is the lowest its option allows. 1 frame a second for 1 second gives the
// smallest movie, a single frame.
TEST(RenderOptions, LimitsAreInclusive) {
    const ParsedOptions p = parse({"m.obj", "-o", "o.avi", "--strokes", "50", "--stroke-size", "0", "--fps", "1",
                                   "--seconds", "1", "--frame-size", "1", "1"});
    ASSERT_EQ(p.outcome, ParseOutcome::run) << p.error;
    EXPECT_EQ(p.options.frame_count, 1);
}

// The upper limit depends on the model's extent, which these functions take as an argument, so
// this check is separate from the parser's fixed ranges. For an extent of 2 the range is 0 to 2 x
// 2 = 4, and without --translate the distance is 1.25 x 2 = 2.5.
TEST(RenderOptions, TranslateIsHeldToTwiceTheExtent) {
    RenderOptions o = default_render_options();
    EXPECT_EQ(check_translate(o, 2.0f), "");
    EXPECT_EQ(translate_for(o, 2.0f), 2.5f);  // 1.25 x extent, as a load sets it
    o.has_translate = true;
    // Both ends are allowed. The 0 also shows that has_translate, not the value, decides whether
    // the default applies: a given 0 stays 0 and does not turn into 2.5.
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
