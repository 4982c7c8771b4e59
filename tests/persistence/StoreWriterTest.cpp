// The background writer: the caller never waits for a write, a newer image replaces one not
// yet started, images for one path land in order, and nothing handed over is dropped.
#include "persistence/StoreWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Records every write; while closed, a write waits at the gate, so a test can keep the
// writer busy for as long as it needs.
class Disk {
public:
    StoreWriter::WriteFunction function() {
        return [this](const std::string& path, const Bytes& bytes) {
            std::unique_lock<std::mutex> lock(_mutex);
            ++_started;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
            _written.push_back(path + ":" + std::to_string(bytes.empty() ? -1 : bytes.front()));
        };
    }
    void open() {
        std::lock_guard<std::mutex> lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    void waitForStarts(int count) {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [&] { return _started >= count; });
    }
    std::vector<std::string> written() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _written;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
    int _started = 0;
    std::vector<std::string> _written;
};

TEST(StoreWriter, HandsOverWithoutWaitingAndTheLastPendingImageWins) {
    Disk disk;
    StoreWriter writer(disk.function());
    writer.write("a", {1});
    disk.waitForStarts(1); // the writer is stuck inside the first write
    for (std::uint8_t generation : {2, 3, 4}) writer.write("a", {generation});
    writer.write("b", {9});
    writer.write("a", {5});
    EXPECT_TRUE(disk.written().empty()) << "every hand-over returned while the disk was held";
    disk.open();
    writer.flush();
    EXPECT_THAT(disk.written(), testing::ElementsAre("a:1", "a:5", "b:9"));
}

TEST(StoreWriter, FlushAndDestructionLeaveNothingUnwritten) {
    Disk disk;
    disk.open();
    {
        StoreWriter writer(disk.function());
        writer.flush(); // nothing handed over yet: returns at once
        writer.write("a", {1});
        writer.flush();
        EXPECT_THAT(disk.written(), testing::ElementsAre("a:1"));
        for (std::uint8_t i = 0; i < 20; ++i) writer.write("p" + std::to_string(i), {i});
    }
    EXPECT_EQ(disk.written().size(), 21u) << "the destructor writes what is pending";
}

} // namespace
