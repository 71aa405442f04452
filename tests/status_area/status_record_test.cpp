// The status record: what each event changes, and which changes must be
// shown at once (the revision rises) and which wait for the next refresh.
#include <gtest/gtest.h>

#include <string>

#include "status_area/status_record.h"

namespace {

// A line equal to the newest one in both text and failure flag raises that entry's repeat count
// instead of adding an entry, and leaves the revision alone. So the three identical failures below
// make one entry with repeats 3, and the revision goes from 1 to 2 only.
TEST(StatusRecord, LinesKeepAShortHistoryAndCountRepeats) {
    StatusRecord status;
    note_line(status, "Image brush1.tga loaded.", false);
    EXPECT_EQ(status.revision, 1u);
    note_line(status, "Appending frame failed!", true);
    note_line(status, "Appending frame failed!", true);
    note_line(status, "Appending frame failed!", true);
    ASSERT_EQ(status.history.size(), 2u);
    EXPECT_EQ(status.history.back().text, "Appending frame failed!");
    EXPECT_TRUE(status.history.back().failure);
    EXPECT_EQ(status.history.back().repeats, 3);
    EXPECT_EQ(status.revision, 2u) << "a repeat waits for the refresh: one a frame must not redraw every frame";
    // The same text as another kind is another line.
    note_line(status, "Appending frame failed!", false);
    EXPECT_EQ(status.history.size(), 3u);

    for (int i = 0; i < 20; ++i) note_line(status, "line " + std::to_string(i), false);
    ASSERT_EQ(status.history.size(), status_history_lines);
    EXPECT_EQ(status.history.front().text, "line " + std::to_string(20 - status_history_lines));
    EXPECT_EQ(status.history.back().text, "line 19");
}

// Counting from 0, a frame belongs to the budget while its counter is below it, so fractions round
// up: 74.5 admits counters 0 to 74, which is 75 frames. Zero and negative budgets give 0, and a
// budget too large for an int is held at the largest int.
TEST(StatusRecord, FramesInABudgetAreTheCountersBelowIt) {
    struct Case {
        double budget;
        int frames;
    } cases[] = {{75.0, 75}, {1.0, 1}, {74.5, 75}, {0.2, 1}, {0.0, 0}, {-3.0, 0}, {900.0, 900}, {1e30, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(frames_in_budget(c.budget), c.frames) << c.budget;
}

TEST(StatusRecord, ARecordingCountsItsFramesAndKeepsItsFirstFailure) {
    StatusRecord status;
    // Set directly rather than through a note function, so that the start has an old failure to
    // clear.
    status.movie.failure = "from an earlier movie";
    note_recording_started(status, "output.avi", 75);
    const unsigned started = status.revision;
    EXPECT_TRUE(status.movie.running);
    EXPECT_EQ(status.movie.file_name, "output.avi");
    EXPECT_EQ(status.movie.frame_total, 75);
    EXPECT_EQ(status.movie.failure, "") << "a new recording forgets the last one's failure";

    // The byte argument is the file's size so far, not an increment: after the second call the
    // record holds 1800000, not the sum of both.
    note_frame_written(status, 900000);
    note_frame_written(status, 1800000);
    note_frame_total(status, 90);
    EXPECT_EQ(status.movie.frames_written, 2);
    EXPECT_EQ(status.movie.bytes_written, 1800000);
    EXPECT_EQ(status.movie.frame_total, 90);
    EXPECT_EQ(status.revision, started) << "progress is shown at the refresh";

    // Only the first failure is stored and raises the revision, hence one step for two calls.
    note_movie_failed(status, "Unable to Write Video Stream to the output Movie File");
    note_movie_failed(status, "something later");
    EXPECT_EQ(status.movie.failure, "Unable to Write Video Stream to the output Movie File");
    EXPECT_EQ(status.revision, started + 1);

    note_recording_ended(status);
    EXPECT_FALSE(status.movie.running);
    EXPECT_EQ(status.movie.frames_written, 2) << "what was written stays for the Saved line";
    EXPECT_EQ(status.movie.failure, "Unable to Write Video Stream to the output Movie File");
    const unsigned ended = status.revision;
    note_recording_ended(status);
    EXPECT_EQ(status.revision, ended) << "ending again changes nothing";
}

TEST(StatusRecord, ModelStrokesAndTheHintRaiseTheRevisionOnlyWhenTheyChange) {
    StatusRecord status;
    EXPECT_FALSE(status.model.loaded);
    note_model_loaded(status, "beachball.obj", 323, 288, 1250);
    EXPECT_TRUE(status.model.loaded);
    EXPECT_EQ(status.model.file_name, "beachball.obj");
    EXPECT_EQ(status.model.vertex_count, 323);
    EXPECT_EQ(status.model.face_count, 288);
    EXPECT_EQ(status.model.stroke_count, 1250);
    // From here this local holds the expected revision, stepped by hand at each real change.
    // Seeding 1250 strokes again matches the count given at loading, so it must not move.
    unsigned revision = status.revision;
    note_strokes_seeded(status, 1250);
    EXPECT_EQ(status.revision, revision);
    note_strokes_seeded(status, 3000);
    EXPECT_EQ(status.model.stroke_count, 3000);
    EXPECT_EQ(status.revision, ++revision);
    // Two identical calls must add one step between them, since the second finds the hint already
    // on.
    note_brush_hint(status, true);
    note_brush_hint(status, true);
    EXPECT_TRUE(status.brush_hint);
    EXPECT_EQ(status.revision, ++revision);
    note_brush_hint(status, false);
    EXPECT_EQ(status.revision, ++revision);
}

}  // namespace
