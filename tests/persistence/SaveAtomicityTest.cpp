// A process killed at random moments while it saves leaves a file that decrypts to a whole
// document: the one before the interrupted save or the one it was writing. A process that
// ends right after a save still writes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "persistence/DataEncrypt.h"
#include "persistence/SaveLoop.h"
#include "persistence/StoreTestSupport.h"

namespace {

TEST(SaveAtomicity, KilledWhileSavingLeavesTheOldOrTheNewDocument) {
    TempDir dir;
    const std::string path = dir.path() + DataEncrypt::kFileName;
    {
        DataEncrypt first;
        first.createNewData();
        first.setIntegerForKey("generation", 0);
        first.setStringForKey("payload", saveLoopPayload(0));
        ASSERT_TRUE(first.saveToFile(path));
    }

    const unsigned seed = std::random_device{}();
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 random(seed);
    int last = 0;
    int advanced = 0;
    // A save takes about a millisecond (two fsyncs) on a quiet disk, so a kill within 12 ms
    // lands anywhere in the first dozen; on a busy machine saves are slower, and the window
    // widens whenever a kill came before the first save of the round was over.
    long windowUs = 12000;
    constexpr int kRounds = 250;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execl(VORNEL_PERSISTENCE_CHILD, VORNEL_PERSISTENCE_CHILD, "save-loop", dir.path().c_str(),
                  fd.c_str(), nullptr);
            _exit(127);
        }
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(random() % windowUs));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

        DataEncrypt reader;
        ASSERT_EQ(reader.readFromFile(path), 1);
        const int generation = reader.getIntegerForKey("generation", -1);
        ASSERT_GE(generation, last);
        ASSERT_EQ(reader.getStringForKey("payload", ""), saveLoopPayload(generation));
        if (generation > last)
            ++advanced;
        else
            windowUs = std::min(windowUs * 3 / 2, 200000L);
        last = generation;
    }
    // Most rounds must have been cut short inside the save loop, not before it started.
    EXPECT_GT(advanced, kRounds / 2);
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        leftovers += entry.path().filename() != DataEncrypt::kFileName;
    RecordProperty("generations", last);
    RecordProperty("leftover_temporary_files", leftovers);
}

TEST(SaveAtomicity, ASaveHandedOverJustBeforeTheProcessEndsReachesTheDisk) {
    TempDir dir;
    for (int generation : {5, 31}) { // the second replaces a file
        SCOPED_TRACE(generation);
        const std::string command = std::string(VORNEL_PERSISTENCE_CHILD) + " save-exit " + dir.path() + " " +
                                    std::to_string(generation);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        DataEncrypt reader;
        ASSERT_EQ(reader.readFromFile(dir.path() + DataEncrypt::kFileName), 1);
        EXPECT_EQ(reader.getIntegerForKey("generation", -1), generation);
        EXPECT_EQ(reader.getStringForKey("payload", ""), saveLoopPayload(generation));
    }
}

} // namespace
