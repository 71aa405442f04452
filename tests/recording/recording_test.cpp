// The recording control in process: a GLUT window under the display of the
// test run, the panel built as the program builds it, a model record, and
// the frame loop's order (draw, recording step, count, swap) played by hand.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/report.h"
#include "model/mesh_model.h"
#include "movie/movie_writer.h"
#include "recording/recording.h"
#include "tests/movie/movie_check.h"
#include "tests/movie/movie_test_support.h"
#include "app_state/app_state.h"
#include "status_area/status_text.h"
#include "tests/support/gl_window.h"

namespace {

// The window is larger than what the panel leaves for drawing, so that a
// test can widen the drawing area by widening the panel's idea of the window
// (up to 503 pixels beside the panel).
constexpr int WINDOW_WIDTH = 820, WINDOW_HEIGHT = 64;
// A drawing area 10 pixels wide: rows of 30 bytes and 2 filler bytes.
constexpr int AREA_WIDTH = 10, AREA_HEIGHT = 24;

void ignore_control(int) {}

void open_window_once() {
    static bool open = false;
    if (open) return;
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the recording tests need an X display (Xvfb)";
    // Opened and set up as start-up does; the image library's set-up
    // changes the pixel-store state that the capture must not rely on.
    app.main_window = open_test_window(WINDOW_WIDTH, WINDOW_HEIGHT);
    open = true;
}

// The picture of frame `index`: blue, its bottom row red, one green pixel in
// the top row that walks along with the index.  Drawn with scissored clears,
// so every value is exact.
void draw_picture(int index, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(width > 0 ? index % width : 0, height - 1, 1, 1);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// The same picture in the movie's layout, built without GL.
std::vector<uint8_t> expected_frame(int index, int width, int height) {
    const int row = (3 * width + 3) & ~3;
    std::vector<uint8_t> frame(size_t(row) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = &frame[size_t(y) * row + 3 * x];  // blue, green, red
            if (y == 0)
                px[2] = 255;
            else if (y == height - 1 && x == index % width)
                px[1] = 255;
            else
                px[0] = 255;
        }
    return frame;
}

class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        open_window_once();
        app.panel = new Panel;
        app.controls = build_panel_controls(*app.panel, ignore_control, ignore_control);
        app.panel->window_width = app.panel->width + AREA_WIDTH;
        app.panel->window_height = AREA_HEIGHT;
        app.model = new MeshModel;
        app.frame_counter = 0;
        app.recording = false;
        movie_path = dir.file("output.avi");
        set_text(app.controls.avi_filename_text, movie_path.c_str());
    }
    void TearDown() override {
        finish_recording();
        delete app.model;
        app.model = nullptr;
        delete app.panel;
        app.panel = nullptr;
    }

    // One displayed frame in on_display's order.
    void display_frame(int index) {
        int x, y, width, height;
        get_viewport_area(&x, &y, &width, &height);
        draw_picture(index, width, height);
        if (app.recording) recording_step();
        app.frame_counter++;
        glutSwapBuffers();
    }

    // Displays frames first .. first + count - 1 and returns their pictures
    // in the movie's layout, as a recording of them holds them.
    std::vector<std::vector<uint8_t>> display_frames(int first, int count) {
        std::vector<std::vector<uint8_t>> pictures;
        for (int i = first; i < first + count; ++i) {
            display_frame(i);
            pictures.push_back(expected_frame(i, AREA_WIDTH, AREA_HEIGHT));
        }
        return pictures;
    }

    ScratchDir dir;
    std::string movie_path;
};

TEST_F(Recording, OneFramePerSecondForOneSecondCapturesThePictureOnce) {
    set_int_val(app.controls.avi_framerate_spinner, 1);
    set_float_val(app.controls.avi_length_spinner, 1.0f);
    on_record_button();
    EXPECT_EQ(app.controls.record_button->label, "STOP Recording");
    EXPECT_TRUE(app.recording);
    EXPECT_EQ(app.frame_counter, 0);
    display_frame(0);
    EXPECT_TRUE(app.recording);
    display_frame(1);
    EXPECT_FALSE(app.recording);
    EXPECT_EQ(app.controls.record_button->label, "Record AVI");
    EXPECT_FALSE(app.model->is_recording);
    EXPECT_EQ(app.model->movie, nullptr);
    check_movie(movie_path, {AREA_WIDTH, AREA_HEIGHT, 1, {expected_frame(0, AREA_WIDTH, AREA_HEIGHT)}});
}

TEST_F(Recording, FifteenFramesPerSecondForFiveSecondsCaptures75AndStopsOnThe76th) {
    on_record_button();  // the panel's initial 15 and 5
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 75; ++i) {
        display_frame(i);
        expected.push_back(expected_frame(i, AREA_WIDTH, AREA_HEIGHT));
        ASSERT_TRUE(app.recording) << "stopped after frame " << i;
        ASSERT_EQ(app.controls.record_button->label, "STOP Recording");
    }
    display_frame(75);
    EXPECT_FALSE(app.recording);
    EXPECT_EQ(app.controls.record_button->label, "Record AVI");
    display_frame(76);  // nothing more is written
    check_movie(movie_path, {AREA_WIDTH, AREA_HEIGHT, 15, expected});
}

TEST_F(Recording, TheButtonDoesNothingWithoutAModel) {
    delete app.model;
    app.model = nullptr;
    on_record_button();
    EXPECT_EQ(app.controls.record_button->label, "Record AVI");
    EXPECT_FALSE(app.recording);
}

TEST_F(Recording, StoppedBeforeTheFirstCaptureLeavesAnExistingFileUntouched) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    write_file(movie_path, old);
    on_record_button();
    EXPECT_TRUE(app.model->is_recording);
    on_record_button();
    EXPECT_EQ(app.controls.record_button->label, "Record AVI");
    EXPECT_FALSE(app.recording);
    EXPECT_FALSE(app.model->is_recording);
    EXPECT_EQ(read_file(movie_path), old);
}

TEST_F(Recording, AMovieThatCannotBeCreatedIsReportedEveryFrame) {
    const std::string missing = dir.file("missing/output.avi");
    set_text(app.controls.avi_filename_text, missing.c_str());
    on_record_button();
    begin_report_capture();
    for (int i = 0; i < 3; ++i) display_frame(i);
    EXPECT_EQ(end_report_capture().out,
              "Appending frame failed!\nAppending frame failed!\nAppending frame failed!\n");
    EXPECT_TRUE(app.recording);  // the recording goes on until stopped
    // The console has its one line; the writer's own reason is kept for the
    // status area.
    EXPECT_EQ(app.status.movie.failure, "Unable to Create the Movie File");
    EXPECT_EQ(app.status.movie.frames_written, 0);
    EXPECT_EQ(make_status_text(app.status).movie_failure, "Unable to Create the Movie File");
    begin_report_capture();
    on_record_button();
    EXPECT_EQ(end_report_capture().out, "") << "nothing was saved";
    EXPECT_FALSE(file_exists(missing));
    EXPECT_EQ(app.status.movie.failure, "Unable to Create the Movie File") << "told until the next recording";
    on_record_button();
    EXPECT_EQ(app.status.movie.failure, "");
}

// The last line of the status area, and that the console printed nothing.
StatusLine status_line_alone(const CapturedReport& console) {
    EXPECT_EQ(console.out, "") << "the console keeps its own lines";
    return app.status.history.empty() ? StatusLine() : app.status.history.back();
}

TEST_F(Recording, TheStatusFollowsARecordingAndItsEndIsReportedOnce) {
    const int frame_size = 32 * AREA_HEIGHT;  // rows of 30 bytes padded to 32
    on_record_button();  // 15 frames a second for 5 seconds
    EXPECT_TRUE(app.status.movie.running);
    EXPECT_EQ(app.status.movie.file_name, movie_path);
    EXPECT_EQ(app.status.movie.frame_total, 75);
    for (int i = 0; i < 12; ++i) display_frame(i);
    EXPECT_EQ(app.status.movie.frames_written, 12);
    // The file's own size: the frames, headers and indexes, all on disk.
    EXPECT_EQ(app.status.movie.bytes_written, int64_t(std::filesystem::file_size(movie_path)));
    EXPECT_GT(app.status.movie.bytes_written, 12 * frame_size);
    EXPECT_EQ(make_status_text(app.status).movie_progress, movie_path + ": frame 12 of 75");

    // The length changed during the recording moves its end, and the total.
    set_float_val(app.controls.avi_length_spinner, 2.0f);
    display_frame(12);
    EXPECT_EQ(app.status.movie.frame_total, 30);

    begin_report_capture();
    on_record_button();  // "STOP Recording"
    StatusLine saved = status_line_alone(end_report_capture());
    EXPECT_EQ(saved.text, "Saved " + movie_path + ": 13 frames, " +
                              format_bytes(int64_t(std::filesystem::file_size(movie_path))));
    EXPECT_FALSE(saved.failure);
    EXPECT_FALSE(app.status.movie.running);
    EXPECT_EQ(app.status.movie.bytes_written, int64_t(std::filesystem::file_size(movie_path)));

    // Ended by its budget: the same line, once.
    set_int_val(app.controls.avi_framerate_spinner, 1);
    set_float_val(app.controls.avi_length_spinner, 2.0f);
    on_record_button();
    begin_report_capture();
    for (int i = 0; i < 4; ++i) display_frame(i);
    saved = status_line_alone(end_report_capture());
    EXPECT_EQ(saved.text, "Saved " + movie_path + ": 2 frames, " +
                              format_bytes(int64_t(std::filesystem::file_size(movie_path))));
    EXPECT_EQ(saved.repeats, 1);
    EXPECT_FALSE(app.recording);
    EXPECT_EQ(app.status.movie.frames_written, 2);
}

// The movie's folder was deleted while it was recorded: the MP4 showed no
// error at all and both formats were reported "Saved" with frames and a size
// although nothing was on disk.  Removed with frames still to come, the next
// frame fails; removed after the last one, only the end can tell.
TEST_F(Recording, SavedAfterTheMoviesFolderWasRemoved) {
    const struct {
        const char* name;
        int frames_after;
        const char* console;
    } cases[] = {
        {"gone/m.avi", 2, "Appending frame failed!\nAppending frame failed!\n"},
        {"gone/m.mp4", 2, "Appending frame failed!\nAppending frame failed!\n"},
        {"gone/m.avi", 0, ""},
        {"gone/m.mp4", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with frames after the removal: " + std::to_string(c.frames_after));
        const std::string folder = dir.file("gone"), path = dir.file(c.name);
        std::filesystem::create_directory(folder);
        set_text(app.controls.avi_filename_text, path.c_str());
        on_record_button();
        begin_report_capture();
        display_frames(0, 3);
        std::filesystem::remove_all(folder);
        display_frames(3, c.frames_after);
        on_record_button();  // "STOP Recording"
        const CapturedReport console = end_report_capture();
        EXPECT_EQ(console.out, c.console);
        EXPECT_EQ(app.status.movie.failure,
                  c.frames_after > 0 ? "Unable to Write Video Stream to the output Movie File" : "");
        const StatusLine last = app.status.history.back();
        EXPECT_EQ(last.text, "Could not save " + path + ": the file was removed before the movie was finished");
        EXPECT_TRUE(last.failure);
        EXPECT_FALSE(file_exists(folder)) << "nothing was made anew";
    }
}

TEST_F(Recording, FinishRecordingEndsARunningMovieLikeTheStopButton) {
    on_record_button();
    for (int i = 0; i < 5; ++i) display_frame(i);
    finish_recording();
    EXPECT_FALSE(app.recording);
    EXPECT_EQ(app.controls.record_button->label, "Record AVI");
    EXPECT_FALSE(app.model->is_recording);
    EXPECT_EQ(app.model->movie, nullptr);
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(expected_frame(i, AREA_WIDTH, AREA_HEIGHT));
    check_movie(movie_path, {AREA_WIDTH, AREA_HEIGHT, 15, expected});
    // Nothing runs any more: a second call changes nothing, and starts nothing.
    finish_recording();
    EXPECT_FALSE(app.model->is_recording);
    EXPECT_EQ(app.model->movie, nullptr);
}

TEST_F(Recording, TheSettingsAreTakenWhenTheRecordingStarts) {
    set_int_val(app.controls.avi_framerate_spinner, 2);
    set_float_val(app.controls.avi_length_spinner, 1.0f);
    on_record_button();
    set_text(app.controls.avi_filename_text, dir.file("other.avi").c_str());
    set_int_val(app.controls.avi_framerate_spinner, 3);  // moves the end, not the movie's rate
    for (int i = 0; i < 4; ++i) display_frame(i);
    EXPECT_FALSE(app.recording);
    EXPECT_FALSE(file_exists(dir.file("other.avi")));
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 3; ++i) expected.push_back(expected_frame(i, AREA_WIDTH, AREA_HEIGHT));
    check_movie(movie_path, {AREA_WIDTH, AREA_HEIGHT, 2, expected});
}

TEST_F(Recording, AWindowResizedWhileRecordingKeepsTheMovieDecodable) {
    on_record_button();
    std::vector<std::vector<uint8_t>> expected = display_frames(0, 3);
    // Four times as wide: the middle 10 columns of the wider picture are kept.
    app.panel->window_width = app.panel->width + 4 * AREA_WIDTH;
    for (int i = 3; i < 6; ++i) {
        display_frame(i);
        const std::vector<uint8_t> wide = expected_frame(i, 4 * AREA_WIDTH, AREA_HEIGHT);
        std::vector<uint8_t> middle = expected_frame(0, AREA_WIDTH, AREA_HEIGHT);
        const int wide_row = 3 * 4 * AREA_WIDTH, row = 32;
        for (int y = 0; y < AREA_HEIGHT; ++y)
            std::copy(wide.begin() + y * wide_row + 3 * 15, wide.begin() + y * wide_row + 3 * 25,
                      middle.begin() + y * row);
        expected.push_back(middle);
    }
    finish_recording();
    check_movie(movie_path, {AREA_WIDTH, AREA_HEIGHT, 15, expected});
}

// What the back buffer holds in the drawing area, read with a pixel-store
// state of the test's own and turned into ffmpeg's bgr24: top row first, rows
// of 3 * width bytes.
std::vector<uint8_t> shown_picture(int width, int height) {
    std::vector<uint8_t> rgb(size_t(3) * width * height);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPopClientAttrib();
    std::vector<uint8_t> bgr(rgb.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                bgr[(size_t(height - 1 - y) * width + x) * 3 + k] = rgb[(size_t(y) * width + x) * 3 + (2 - k)];
    return bgr;
}

// The image library's OpenGL set-up leaves the pack alignment at 1: rows read
// back without the padding the movie's frames have, every row after the first
// moved, at three widths of every four.
TEST_F(Recording, ShearedMovieAtWidthNotMultipleOf4) {
    constexpr int height = 37;
    ASSERT_TRUE(have_ffmpeg()) << "this test decodes the movies with ffmpeg (scripts/install-deps.sh)";
    for (int width : {500, 501, 502, 503}) {
        SCOPED_TRACE("drawing area " + std::to_string(width) + " x " + std::to_string(height));
        app.panel->window_width = app.panel->width + width;
        app.panel->window_height = height;
        const std::string path = dir.file("width" + std::to_string(width) + ".avi");
        set_text(app.controls.avi_filename_text, path.c_str());
        set_int_val(app.controls.avi_framerate_spinner, 3);
        set_float_val(app.controls.avi_length_spinner, 1.0f);
        on_record_button();
        std::vector<uint8_t> shown;
        std::vector<std::vector<uint8_t>> expected;
        for (int i = 0; i < 3; ++i) {
            draw_picture(i, width, height);
            const std::vector<uint8_t> picture = shown_picture(width, height);
            shown.insert(shown.end(), picture.begin(), picture.end());
            expected.push_back(expected_frame(i, width, height));
            recording_step();
            app.frame_counter++;
            glutSwapBuffers();
        }
        finish_recording();
        check_movie(path, {width, height, 3, expected});
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(ffmpeg_decode(path, &decoded));
        ASSERT_EQ(decoded.size(), shown.size());
        EXPECT_TRUE(decoded == shown) << "the decoded frames differ from the picture shown";
    }
}

// A failed recording wiped an existing movie: the file was emptied when the
// writer opened it, before the first frame failed.
TEST_F(Recording, AnExistingMovieIsKeptWhenANewRecordingFailsBeforeItsFirstFrame) {
    on_record_button();
    const std::vector<std::vector<uint8_t>> expected = display_frames(0, 2);
    on_record_button();
    check_movie(movie_path, {AREA_WIDTH, AREA_HEIGHT, 15, expected});
    // No drawing area at all: the new movie cannot take its first frame.
    app.panel->window_width = app.panel->width;
    on_record_button();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 2; ++i) display_frame(i);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Appending frame failed!\nAppending frame failed!\n");
    EXPECT_STREQ(app.model->movie->last_error(), "Unable to Set Video Stream Format");
    on_record_button();
    check_movie(movie_path, {AREA_WIDTH, AREA_HEIGHT, 15, expected});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary file was left";
}

// A FIFO named as the movie file blocked the program inside open() until
// something read it.
TEST_F(Recording, AFifoNamedAsTheMovieFileFailsAtOnce) {
    const std::string fifo = dir.file("fifo.avi");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    set_text(app.controls.avi_filename_text, fifo.c_str());
    on_record_button();
    alarm(20);  // a blocked open ends the test run instead of hanging it
    testing::internal::CaptureStdout();
    display_frame(0);
    display_frame(1);
    alarm(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Appending frame failed!\nAppending frame failed!\n");
    EXPECT_STREQ(app.model->movie->last_error(), "Unable to Create the Movie File");
    on_record_button();
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
}

}  // namespace
