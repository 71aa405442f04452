// The file that replaces another once it holds something: its temporary's
// name, the lock that tells a live writer's temporary from a dead one's,
// what the sweep of a folder removes (only what is provably ours and
// dead), writing in place when the folder takes no new file, and the
// system's reason for each refusal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "movie/replacing_file.h"
#include "movie_test_support.h"

namespace {

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

bool write_text(int fd, const std::string& text) {
    return write(fd, text.data(), text.size()) == ssize_t(text.size());
}

std::string text_of(const std::string& path) {
    const std::vector<uint8_t> bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

// A descriptor of the folder, as the sweep takes it.
int folder_fd(const std::string& folder) { return open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

int sweep(const std::string& folder) {
    const int fd = folder_fd(folder);
    const int removed = remove_dead_partial_files(fd);
    close(fd);
    return removed;
}

// A writer in a child that dies by SIGKILL while its temporary is open.
void killed_while_writing(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        ReplacingFile file;
        const int fd = open_replacing_file(path.c_str(), &file);
        if (fd >= 0) write_text(fd, "half a movie");
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

TEST(ReplacingFile, TheTemporarySaysWhatItIsAndIsLockedWhileWritten) {
    ScratchDir dir;
    ReplacingFile file;
    const int fd = open_replacing_file(dir.file("movie.avi").c_str(), &file);
    ASSERT_GE(fd, 0);
    const std::vector<std::string> names = names_in(dir.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(\.movie\.avi\.brushlume-partial\.[A-Za-z0-9]{8})")))
        << names[0];
    // Another open of it cannot take the lock: the writer holds it.
    const int other = open(dir.file(names[0]).c_str(), O_RDONLY);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    close(other);
    EXPECT_EQ(sweep(dir.path()), 0);
    ASSERT_TRUE(write_text(fd, "whole"));
    ASSERT_TRUE(publish_replacing_file(&file));
    close(fd);
    close_replacing_file(&file, true);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"movie.avi"});
    EXPECT_EQ(text_of(dir.file("movie.avi")), "whole");
}

// A kill during a recording's first frame left ".NAME.xxxxxxxx" beside the
// target, and nothing ever removed it.
TEST(ReplacingFile, HiddenTemporaryMoviesLeftBehind) {
    ScratchDir dir;
    killed_while_writing(dir.file("a.avi"));
    const std::vector<std::string> left = names_in(dir.path());
    ASSERT_EQ(left.size(), 1u) << "the killed writer's temporary";
    // The next movie written into the folder, of any name, removes it.
    ReplacingFile file;
    const int fd = open_replacing_file(dir.file("b.avi").c_str(), &file);
    ASSERT_GE(fd, 0);
    const std::vector<std::string> now = names_in(dir.path());
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], left[0]);
    EXPECT_EQ(now[0].rfind(".b.avi.brushlume-partial.", 0), 0u) << now[0];
    close(fd);
    close_replacing_file(&file, true);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"b.avi"});
}

TEST(ReplacingFile, ALiveWritersTemporaryIsNeverRemoved) {
    ScratchDir dir;
    // In this process: a second writer's sweep leaves the first one's.
    ReplacingFile first, second;
    const int first_fd = open_replacing_file(dir.file("a.avi").c_str(), &first);
    const int second_fd = open_replacing_file(dir.file("b.avi").c_str(), &second);
    ASSERT_GE(first_fd, 0);
    ASSERT_GE(second_fd, 0);
    EXPECT_EQ(names_in(dir.path()).size(), 2u);
    close(second_fd);
    discard_replacing_file(&second);

    // In another process that lives, then ends without a word.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(go[1]);
        ReplacingFile file;
        open_replacing_file(dir.file("c.avi").c_str(), &file);
        char byte;
        if (read(go[0], &byte, 1) < 0) _exit(1);
        _exit(0);
    }
    close(go[0]);
    ASSERT_TRUE(waitpid(child, nullptr, WNOHANG) == 0);
    // The child has its temporary once the folder holds two.
    for (int i = 0; i < 1000 && names_in(dir.path()).size() < 2; ++i) usleep(1000);
    EXPECT_EQ(names_in(dir.path()).size(), 2u);
    EXPECT_EQ(sweep(dir.path()), 0);
    EXPECT_EQ(names_in(dir.path()).size(), 2u);
    close(go[1]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(sweep(dir.path()), 1) << "the child's, whose lock went with it";
    EXPECT_EQ(names_in(dir.path()).size(), 1u);
    close(first_fd);
    discard_replacing_file(&first);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>());
}

// Only a regular file of this user, named exactly as a temporary and locked
// by nobody, is taken for a dead writer's; everything else stays.
TEST(ReplacingFile, OnlyProvablyDeadTemporariesAreRemoved) {
    ScratchDir dir;
    const std::vector<std::string> kept_files = {
        ".a.avi.AbCdEfGh",                     // an older name, and what rsync and others write
        ".a.avi.brushlume-partial.AbCdEfG",    // one letter short
        ".a.avi.brushlume-partial.AbCdEfG!",   // not a letter
        ".a.avi.brushlume-partial.AbCdEfGhi",  // one letter more
        "a.avi.brushlume-partial.AbCdEfGh",    // not hidden
        ".brushlume-partial.AbCdEfGh",         // no name
        "target.avi",
    };
    for (const std::string& name : kept_files) write_file(dir.file(name), {'x'});
    ASSERT_EQ(mkdir(dir.file(".d.avi.brushlume-partial.AbCdEfGh").c_str(), 0777), 0);
    ASSERT_EQ(symlink("target.avi", dir.file(".l.avi.brushlume-partial.AbCdEfGh").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file(".f.avi.brushlume-partial.AbCdEfGh").c_str(), 0666), 0);
    std::vector<std::string> kept = {".d.avi.brushlume-partial.AbCdEfGh", ".f.avi.brushlume-partial.AbCdEfGh",
                                     ".l.avi.brushlume-partial.AbCdEfGh"};
    kept.insert(kept.end(), kept_files.begin(), kept_files.end());
    if (geteuid() == 0) {
        // Another user's: root may give it away.
        const std::string theirs = dir.file(".o.avi.brushlume-partial.AbCdEfGh");
        write_file(theirs, {'x'});
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        kept.push_back(".o.avi.brushlume-partial.AbCdEfGh");
    }
    write_file(dir.file(".x.avi.brushlume-partial.AbCdEfGh"), {'x'});  // dead: nobody holds it
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(sweep(dir.path()), 1);
    EXPECT_EQ(names_in(dir.path()), kept);
    EXPECT_EQ(text_of(dir.file("target.avi")), "x");
}

// A folder that takes no new file, holding a file of the name that may be
// written.  Root passes by permission bits, so the child runs as nobody.
class ReadOnlyFolder : public ::testing::Test {
protected:
    void SetUp() override {
        chmod(dir.path().c_str(), 0755);
        std::filesystem::create_directory(folder);
        write_file(path, {'o', 'l', 'd'});
        chmod(path.c_str(), 0666);
        chmod(folder.c_str(), 0555);
    }
    void TearDown() override { chmod(folder.c_str(), 0755); }
    ScratchDir dir;
    const std::string folder = dir.file("ro");
    const std::string path = folder + "/movie.avi";
};

TEST_F(ReadOnlyFolder, AFileInAFolderThatTakesNoNewFileIsWrittenInPlaceWhenAskedFor) {
    const int status = run_in_child([&] {
        if (!become_unprivileged()) return 1;
        ReplacingFile refused;
        if (open_replacing_file(path.c_str(), &refused) != -1 || errno != EACCES) return 2;
        if (open_replacing_file((folder + "/new.avi").c_str(), &refused, {true, true}) != -1 || errno != EACCES)
            return 3;  // nothing to write in place
        ReplacingFile file;
        const int fd = open_replacing_file(path.c_str(), &file, {true, true});
        if (fd < 0 || !file.in_place || !file.published) return 4;
        // Until the first write starts, the file holds what it held.
        if (text_of(path) != "old") return 5;
        if (!start_replacing_file(&file, fd) || !write_text(fd, "new")) return 6;
        close(fd);
        close_replacing_file(&file, false);
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text_of(path), "new");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"movie.avi"});
}

TEST(ReplacingFile, EachRefusalGivesTheSystemsReason) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    ASSERT_EQ(mkfifo(dir.file("fifo.avi").c_str(), 0666), 0);
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {dir.file("missing/movie.avi"), ENOENT},
        {dir.file("folder"), EISDIR},
        {dir.file("folder/"), EISDIR},
        {dir.file("fifo.avi"), ENOTSUP},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ReplacingFile file;
        errno = 0;
        EXPECT_EQ(open_replacing_file(c.path.c_str(), &file), -1);
        EXPECT_EQ(errno, c.error) << std::strerror(errno);
        EXPECT_EQ(file.dir_fd, -1);
    }
}

}  // namespace
