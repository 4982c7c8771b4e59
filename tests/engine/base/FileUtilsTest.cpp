/*
 * Tests file lookup and file writing against real temporary folders. Lookup goes through a
 * process-wide singleton, so a test that changes the root or search paths restores them with a
 * scope object. The write tests look at what is left in the folder as well as at the result, since
 * a write goes to a temporary file beside the target before it replaces it. Failures are provoked
 * through the operating system, and their messages are read from a captured log.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>

#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Returns the one shared instance, so a setting made through it stays until something sets it
// again.
engine::FileUtils* files() {
    return engine::FileUtils::getInstance();
}

// Puts the resource root and search paths back as they were.
class SearchPathScope {
public:
    // Saves at construction and restores at destruction. Declared after the TempDir, it is
    // destroyed first, so the lookup no longer points into the folder when that is removed.
    SearchPathScope() : _root(files()->getDefaultResourceRootPath()), _paths(files()->getSearchPaths()) {}
    ~SearchPathScope() {
        files()->setDefaultResourceRootPath(_root);
        files()->setSearchPaths(_paths);
    }

private:
    std::string _root;
    std::vector<std::string> _paths;
};

// a.png exists twice, and its content tells which one was found: the search path's "hd" wins over
// the root's copy. b.png lies just in the root, which still serves as the last resort.
TEST(FileUtils, SearchPathsAreTriedInOrderAndTheRootLast) {
    testing_support::TempDir dir;
    SearchPathScope restore;
    std::filesystem::create_directories(dir.path() + "res/iphone-hd");
    std::filesystem::create_directories(dir.path() + "res/Sound");
    std::filesystem::create_directories(dir.path() + "other");
    dir.write("res/iphone-hd/a.png", "hd");
    dir.write("res/a.png", "root");
    dir.write("res/b.png", "root only");
    dir.write("res/Sound/jump.wav", "s");
    dir.write("other/c.txt", "abs");

    files()->setDefaultResourceRootPath(dir.path() + "res"); // the separator is added
    // One relative entry, looked up below the root, and one absolute entry, used as it stands.
    files()->setSearchPaths({"iphone-hd", dir.path() + "other"});
    files()->addSearchPath("Sound", true);

    EXPECT_EQ(files()->getDefaultResourceRootPath(), dir.path() + "res/");
    EXPECT_EQ(files()->fullPathForFilename("a.png"), dir.path() + "res/iphone-hd/a.png");
    EXPECT_EQ(files()->fullPathForFilename("b.png"), dir.path() + "res/b.png");
    EXPECT_EQ(files()->fullPathForFilename("jump.wav"), dir.path() + "res/Sound/jump.wav");
    EXPECT_EQ(files()->fullPathForFilename("c.txt"), dir.path() + "other/c.txt");
    // x/y.png does not exist, so an absolute path is handed back without a check. A relative name
    // that is not found gives an empty string instead, as shown below.
    EXPECT_EQ(files()->fullPathForFilename(dir.path() + "x/y.png"),
              dir.path() + "x/y.png"); // absolute: as is
    EXPECT_EQ(files()->getStringFromFile("a.png"), "hd");
    EXPECT_TRUE(files()->isFileExist("b.png"));
    EXPECT_TRUE(files()->isDirectoryExist("Sound"));

    engine::LogCapture log;
    EXPECT_EQ(files()->fullPathForFilename("missing.png"), "");
    EXPECT_FALSE(files()->isFileExist("missing.png"));
    EXPECT_TRUE(files()->getDataFromFile("missing.png").empty());
    EXPECT_TRUE(log.contains("missing.png"));
}

// Two folder levels are missing, so the parents have to be created too. The added separator lets
// callers append a file name directly.
TEST(FileUtils, WritablePathEndsInASeparatorAndIsCreated) {
    testing_support::TempDir dir;
    files()->setWritablePath(dir.path() + "deeper/still");
    std::string path = files()->getWritablePath();
    EXPECT_EQ(path, dir.path() + "deeper/still/");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(FileUtils, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    testing_support::TempDir dir;
    std::string target = dir.path() + "UserData.g9d";
    ASSERT_TRUE(files()->writeStringToFile("first", target));
    // The second write meets an existing file and has to replace it whole. Its zero byte shows
    // that data is written by length; the expected string needs its explicit length of 5 for the
    // same reason, as a plain literal would end at the zero.
    ASSERT_TRUE(files()->writeDataToFile({'s', 'e', 'c', '\0', 'd'}, target));
    EXPECT_EQ(dir.read("UserData.g9d"), std::string("sec\0d", 5));
    EXPECT_EQ(dir.entryCount(), 1);
}

// Temporary files carry the target's name, a dot in front and a suffix behind, so a write can
// recognise leftovers of its own target. Age decides between them: five minutes old is removed,
// while a fresh one may belong to a writer still at work and stays.
TEST(FileUtils, AWriteClearsTemporariesLeftByAnEarlierCrashButNotFreshOnes) {
    testing_support::TempDir dir;
    dir.write(".store.tmp-old111", "left by a killed writer");
    dir.write(".store.tmp-new222", "a writer still at work");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    std::filesystem::last_write_time(dir.path() + ".store.tmp-old111", old);

    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("new", dir.path() + "store"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + ".store.tmp-old111"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + ".store.tmp-new222"));
}

TEST(FileUtils, FailedWriteKeepsTheOldFile) {
    testing_support::TempDir dir;
    std::string target = dir.path() + "settings.xml";
    ASSERT_TRUE(files()->writeStringToFile("old content", target));

    // A write that fails halfway: the file size limit makes write() fail with EFBIG.
    std::string large(64 * 1024, 'x');
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. It has to be ignored before the limit is lowered, so
    // that the write returns an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered, to 1 KiB against 64 KiB of data. The hard limit stays, which
    // lets the process raise the soft one again.
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written;
    {
        engine::LogCapture log;
        written = files()->writeStringToFile(large, target);
        // Restored straight after the write, since the limit covers every file the process writes,
        // and the limit goes back before the signal handler so that no write in between can be
        // fatal.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_TRUE(log.contains("previous file is kept"));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read("settings.xml"), "old content");
    EXPECT_EQ(dir.entryCount(), 1) << "the temporary file was left behind";
}

// A regular file stands where the folder would have to be, so creating parents cannot help. The
// write fails at its temporary file, before anything existing is touched.
TEST(FileUtils, WriteIntoAFolderThatCannotExistFails) {
    testing_support::TempDir dir;
    dir.write("plain", "a regular file");
    engine::LogCapture log;
    EXPECT_FALSE(files()->writeStringToFile("new", dir.path() + "plain/inside.xml"));
    EXPECT_TRUE(log.contains("create the temporary file"));
    EXPECT_EQ(dir.read("plain"), "a regular file");
}

TEST(FileUtils, MissingResourcesAreLoggedAndReportedWhenStrict) {
    std::vector<std::string> reported;
    engine::FileUtils::setMissingResourceHandler(
        [&](const std::string& kind, const std::string& name) { reported.push_back(kind + ":" + name); });
    engine::LogCapture log;

    // Sent while strict mode is off, with the handler already installed: it is logged but must not
    // reach the handler, so the list holds just the later sound.
    engine::FileUtils::reportMissingResource("picture", "lenient.png");
    engine::FileUtils::setStrictResources(true);
    engine::FileUtils::reportMissingResource("sound", "strict.wav");
    engine::FileUtils::setStrictResources(false);
    // The handler refers to the local list and would outlive it if left in place.
    engine::FileUtils::setMissingResourceHandler(nullptr);

    EXPECT_TRUE(log.contains("missing picture: \"lenient.png\""));
    EXPECT_TRUE(log.contains("missing sound: \"strict.wav\""));
    EXPECT_EQ(reported, std::vector<std::string>{"sound:strict.wav"});
}

} // namespace
