// Writes file images on a thread of its own, so that a save costs the frame only its
// encryption: the caller hands the bytes over and goes on. Images for one path are written in
// the order they were handed over, and an image not yet started is replaced by a newer one
// for the same path (the last one wins). Each write is whatever atomic write the owner gives.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class StoreWriter {
public:
    // Reports failures itself (a log line); the writer only goes on to the next image.
    using WriteFunction =
        std::function<void(const std::string& path, const std::vector<std::uint8_t>& bytes)>;

    explicit StoreWriter(WriteFunction write);
    // Writes what is still pending, then stops the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Returns at once; the thread starts with the first image.
    void write(std::string path, std::vector<std::uint8_t> bytes);
    // Returns once every image handed over before the call has been written (or has failed).
    void flush();

private:
    void run();

    WriteFunction _write;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::pair<std::string, std::vector<std::uint8_t>>> _pending;
    bool _writing = false;
    bool _stopping = false;
    std::thread _thread;
};
