// The background writer of the store: a queue with one pending image per path, drained by
// one thread so that writes to a path never overtake each other.
#include "persistence/StoreWriter.h"

#include <algorithm>

StoreWriter::StoreWriter(WriteFunction write) : _write(std::move(write)) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void StoreWriter::write(std::string path, std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto pending = std::find_if(_pending.begin(), _pending.end(),
                                    [&path](const auto& entry) { return entry.first == path; });
        if (pending != _pending.end())
            pending->second = std::move(bytes);
        else
            _pending.emplace_back(std::move(path), std::move(bytes));
        if (!_thread.joinable()) _thread = std::thread([this] { run(); });
    }
    _wake.notify_one();
}

void StoreWriter::flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _pending.empty() && !_writing; });
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
        if (_pending.empty()) return; // stopping, and nothing is left to write
        auto [path, bytes] = std::move(_pending.front());
        _pending.pop_front();
        _writing = true;
        lock.unlock();
        _write(path, bytes);
        lock.lock();
        _writing = false;
        if (_pending.empty()) _idle.notify_all();
    }
}
