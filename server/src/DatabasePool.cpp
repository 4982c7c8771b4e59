// Connection pool: a request waits for a free connection rather than opening one per request.
#include "Database.h"

namespace vornel::server {

// Lends connections to request threads and takes them back when a lease ends. open_ counts those
// lent, idle or being opened, and stays within the limit; a limit of zero becomes one, or every
// take would wait for ever. A returned connection, or a broken one's slot, goes straight to the
// longest waiter.
DatabasePool::DatabasePool(Factory factory, std::size_t limit) : factory_(std::move(factory)), limit_(limit) {
    if (limit_ == 0) limit_ = 1;
}

DatabasePool::Lease DatabasePool::take() {
    std::unique_lock lock(mutex_);
    if (waiters_.empty() && !idle_.empty()) {
        auto db = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(db));
    }
    if (waiters_.empty() && open_ < limit_) {
        ++open_;
        // The slot is already counted, so a slow connect need not hold up other threads.
        lock.unlock();
        return open();
    }
    Waiter waiter;
    waiters_.push_back(&waiter);
    waiter.wake.wait(lock, [&] { return waiter.ready; });
    if (waiter.db) return Lease(*this, std::move(waiter.db));
    lock.unlock();
    return open(); // a broken connection was retired and its slot passed on
}

DatabasePool::Lease DatabasePool::open() {
    try {
        return Lease(*this, factory_());
    } catch (...) {
        // Frees the slot or passes it to the next waiter.
        giveBack(nullptr);
        throw;
    }
}

void DatabasePool::giveBack(std::unique_ptr<Database> db) {
    std::lock_guard lock(mutex_);
    bool usable = db && db->healthy();
    if (!usable) {
        db.reset();
        --open_;
    }
    if (waiters_.empty()) {
        if (usable) idle_.push_back(std::move(db));
        return;
    }
    Waiter* next = waiters_.front();
    waiters_.pop_front();
    if (usable) {
        next->db = std::move(db);
    } else {
        ++open_;
    }
    next->ready = true;
    next->wake.notify_one();
}

} // namespace vornel::server
