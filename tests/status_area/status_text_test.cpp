// The status area's texts, and when they are made anew.
#include <gtest/gtest.h>

#include "status_area/status_text.h"

namespace {

// Sizes count in thousands, not 1024s: 1536 bytes are 1.536 kB, shown as 1.5. 999949 is the
// largest count that still rounds to 999.9 kB; one byte more lies on the edge of 1000.0. The
// shifted 5 is 21474836480 bytes, past 32 bits, hence the int64_t before the shift.
TEST(StatusText, BytesAndTimesForPeople) {
    struct Bytes {
        int64_t bytes;
        const char* text;
    } bytes[] = {{0, "0 bytes"},           {999, "999 bytes"},           {1000, "1.0 kB"},
                 {1536, "1.5 kB"},         {999949, "999.9 kB"},         {900000 * 75, "67.5 MB"},
                 {1000000000, "1.00 GB"}, {int64_t(5) << 32, "21.47 GB"}};
    for (const Bytes& b : bytes) EXPECT_EQ(format_bytes(b.bytes), b.text) << b.bytes;
    // Part seconds round up before the split into minutes, so 0.2 is told as 1 s and 59.5 becomes
    // 60, which is 1 min 00 s. Negative times count as zero, and minutes run on past the hour.
    struct Seconds {
        double seconds;
        const char* text;
    } times[] = {{0.0, "0 s"}, {-1.0, "0 s"}, {0.2, "1 s"}, {7.0, "7 s"}, {59.5, "1 min 00 s"},
                 {125.0, "2 min 05 s"}, {3600.0, "60 min 00 s"}};
    for (const Seconds& t : times) EXPECT_EQ(format_time_left(t.seconds), t.text) << t.seconds;
}

TEST(StatusText, BeforeAnythingHappenedOnlyTheMissingModelIsTold) {
    const StatusText text = make_status_text(StatusRecord());
    EXPECT_EQ(text.last_line.text, "");
    EXPECT_EQ(text.frame_rate, "");
    EXPECT_EQ(text.model, "No model loaded");
    EXPECT_FALSE(text.recording);
    EXPECT_EQ(text.movie_failure, "");
    EXPECT_EQ(text.brush_hint, "");
}

TEST(StatusText, TheLastLineTheModelAndTheFrameRate) {
    StatusRecord status;
    // The same failure twice in a row becomes one entry with a count, so three notes leave a
    // history of two, oldest first.
    note_line(status, "Found faces: 288", false);
    note_line(status, "Could not load image nothing.tga!", true);
    note_line(status, "Could not load image nothing.tga!", true);
    note_model_loaded(status, "beachball.obj", 323, 288, 1250);
    status.frame_rate.measured = true;
    status.frame_rate.per_second = 11.76;
    status.frame_rate.last_frame_ms = 85.04;
    const StatusText text = make_status_text(status);
    EXPECT_EQ(shown_line(text.last_line), "Could not load image nothing.tga! (x2)");
    EXPECT_TRUE(text.last_line.failure);
    ASSERT_EQ(text.history.size(), 2u);
    EXPECT_EQ(shown_line(text.history[0]), "Found faces: 288");
    EXPECT_EQ(text.frame_rate, "11.8 fps, last frame 85.0 ms");
    EXPECT_EQ(text.model, "beachball.obj: 323 vertices, 288 faces, 1250 strokes");
}

TEST(StatusText, ARecordingShowsItsProgressBytesAndTimeLeft) {
    StatusRecord status;
    note_recording_started(status, "output.avi", 75);
    // The second argument is the file's size so far, not the size of one frame. The twelfth call
    // passes 10800000, hence 10.8 MB below; adding the calls up would give 70.2 MB.
    for (int i = 1; i <= 12; ++i) note_frame_written(status, int64_t(900000) * i);
    StatusText text = make_status_text(status);
    EXPECT_TRUE(text.recording);
    EXPECT_EQ(text.movie_progress, "output.avi: frame 12 of 75");
    EXPECT_FLOAT_EQ(text.movie_fraction, 12.0f / 75.0f);
    EXPECT_EQ(text.movie_detail, "10.8 MB written") << "no time left before the frame rate is known";

    // 63 frames left at 2 frames a second.
    status.frame_rate.measured = true;
    status.frame_rate.per_second = 2.0;
    text = make_status_text(status);
    // 63 / 2.0 is 31.5 seconds, rounded up to 32.
    EXPECT_EQ(text.movie_detail, "10.8 MB written, 32 s left");

    // A failed writer stores nothing more: its message instead of the figures.
    note_movie_failed(status, "Unable to Write Video Stream to the output Movie File");
    text = make_status_text(status);
    EXPECT_EQ(text.movie_detail, "");
    EXPECT_EQ(text.movie_failure, "Unable to Write Video Stream to the output Movie File");

    // After the recording: no progress, the failure still told.
    note_recording_ended(status);
    // Ending the recording clears the progress but must keep the failure, or the user could miss
    // why the movie is short.
    text = make_status_text(status);
    EXPECT_FALSE(text.recording);
    EXPECT_EQ(text.movie_progress, "");
    EXPECT_EQ(text.movie_failure, "Unable to Write Video Stream to the output Movie File");
}

TEST(StatusText, TheBarNeverPassesItsEnd) {
    StatusRecord status;
    note_recording_started(status, "a.avi", 10);
    // The byte count stays at 1 since only the number of frames matters here.
    for (int i = 0; i < 10; ++i) note_frame_written(status, 1);
    note_frame_total(status, 4);  // the length was shortened during the recording
    // Ten frames written of a total of four would be 2.5, so the fraction is held at 1.
    EXPECT_EQ(make_status_text(status).movie_fraction, 1.0f);
    // A total of zero must give an empty bar, not a division by zero.
    note_frame_total(status, 0);
    EXPECT_EQ(make_status_text(status).movie_fraction, 0.0f);
}

TEST(StatusText, TheMissingBrushHint) {
    StatusRecord status;
    // True means that the brush is missing, not that one is loaded.
    note_brush_hint(status, true);
    EXPECT_EQ(make_status_text(status).brush_hint, "No brush loaded: strokes are plain squares until one is loaded");
}

// The time is passed in by the caller, so the test steps through the seconds without waiting. The
// return value tells whether the shown texts changed, which is the caller's sign to redraw.
TEST(StatusPublisher, EventsShowAtOnceFiguresOncePerSecond) {
    StatusRecord status;
    StatusPublisher publisher;
    EXPECT_TRUE(publish_status(publisher, status, 10.0)) << "the first texts are always shown";
    EXPECT_EQ(publisher.shown.model, "No model loaded");
    EXPECT_FALSE(publish_status(publisher, status, 10.1)) << "nothing changed";

    // A new frame rate waits for the refresh...
    status.frame_rate.measured = true;
    status.frame_rate.per_second = 30.0;
    // Only 0.5 s have passed since 10.0, so the old, empty frame rate stays in publisher.shown.
    EXPECT_FALSE(publish_status(publisher, status, 10.5));
    EXPECT_EQ(publisher.shown.frame_rate, "");
    // ... which comes a second after the texts were last made.
    EXPECT_TRUE(publish_status(publisher, status, 11.0));
    // 11.0 is exactly one second after 10.0, so the limit itself counts as due. last_frame_ms was
    // left alone in the record, hence 0.0 ms.
    EXPECT_EQ(publisher.shown.frame_rate, "30.0 fps, last frame 0.0 ms");

    // A line is an event: shown at once.
    note_line(status, "Image brush1.tga loaded.", false);
    EXPECT_TRUE(publish_status(publisher, status, 11.2));
    EXPECT_EQ(publisher.shown.last_line.text, "Image brush1.tga loaded.");
    // A refresh that finds the same texts asks for no redraw.
    EXPECT_FALSE(publish_status(publisher, status, 12.5));
    // made_at moves on although the call returned false: the texts were made again, found equal,
    // and the next second counts from here.
    EXPECT_EQ(publisher.made_at, 12.5);
}

}  // namespace
