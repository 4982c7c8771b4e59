// Connection pool: a request waits for a free connection rather than opening one per request.
#include "Database.h"

namespace vornel::server {

DatabasePool::DatabasePool(Factory factory, std::size_t limit) : factory_(std::move(factory)), limit_(limit) {
    if (limit_ == 0) limit_ = 1;
}

DatabasePool::Lease DatabasePool::take() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || open_ < limit_; });
    if (!idle_.empty()) {
        auto db = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(db));
    }
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, factory_());
    } catch (...) {
        lock.lock();
        --open_;
        available_.notify_one();
        throw;
    }
}

void DatabasePool::giveBack(std::unique_ptr<Database> db) {
    std::lock_guard lock(mutex_);
    if (db && db->healthy()) {
        idle_.push_back(std::move(db));
    } else {
        --open_;
    }
    available_.notify_one();
}

} // namespace vornel::server
