// The tests' own reader must refuse a damaged file rather than read past it,
// or the checks built on it would prove nothing.  Run under ASan it also
// shows that no truncation makes it read outside the bytes.
#include <gtest/gtest.h>

#include "movie/movie_writer.h"
#include "movie_test_support.h"
#include "riff_reader.h"

namespace {

std::vector<uint8_t> small_movie() {
    ScratchDir dir;
    const std::string path = dir.file("small.avi");
    {
        MovieWriter writer(path.c_str(), 0, 15);
        for (int i = 0; i < 3; ++i) writer.append_frame(3, 2, make_frame(3, 2, i).data(), 24);
    }
    return read_file(path);
}

TEST(RiffReader, ReadsTheWholeMovieAndRefusesEveryTruncation) {
    const std::vector<uint8_t> whole = small_movie();
    ParsedMovie m;
    std::string error;
    ASSERT_TRUE(parse_movie(whole, &m, &error)) << error;
    ASSERT_EQ(m.frames.size(), 3u);
    for (size_t size = 0; size < whole.size(); ++size) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + size);
        EXPECT_FALSE(parse_movie(cut, &m, &error)) << "a file cut to " << size << " bytes was accepted";
    }
}

TEST(RiffReader, RefusesSizesThatOverrunTheirParentAndNonZeroPadBytes) {
    const std::vector<uint8_t> whole = small_movie();
    ParsedMovie m;
    std::string error;
    // The RIFF size grown by 2, then the avih size grown past hdrl.
    for (size_t at : {size_t(4), size_t(28)}) {
        std::vector<uint8_t> bad = whole;
        bad[at] = uint8_t(bad[at] + 2);
        EXPECT_FALSE(parse_movie(bad, &m, &error)) << "size at " << at;
    }
    // A chunk of odd size whose pad byte is not zero.
    std::vector<uint8_t> odd = {'R', 'I', 'F', 'F', 14, 0, 0, 0, 'A', 'V', 'I', ' ', 'J', 'U', 'N', 'K', 1, 0, 0, 0, 0, 7};
    std::vector<RiffChunk> riffs;
    EXPECT_FALSE(parse_riff(odd, &riffs, &error));
    odd.back() = 0;
    EXPECT_TRUE(parse_riff(odd, &riffs, &error)) << error;
}

}  // namespace
