// One connection to the store's SQL database, and a pool of them shared by the request threads.
// The store's statements are written once, with $1 … $n parameters, for both SQLite and PostgreSQL.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace vornel::server {

// A database failure (connection lost, disk full, busy past the time-out): the request fails as a whole.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using SqlParam = std::variant<std::string, std::int64_t>;
using SqlRow = std::vector<std::optional<std::string>>;

class Database {
public:
    virtual ~Database() = default;

    // Runs statements without parameters (schema set-up).
    virtual void script(const std::string& sql) = 0;
    // Runs one statement; the text must stay alive as long as the connection (it keys the prepared
    // statement). Returns the rows, every value as text or null.
    virtual std::vector<SqlRow> query(const char* sql, const std::vector<SqlParam>& params) = 0;
    // Runs one statement and returns the number of rows it changed.
    virtual std::int64_t execute(const char* sql, const std::vector<SqlParam>& params) = 0;

    // A write transaction; SQLite takes its write lock at once so two writers never deadlock.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Held while the schema is created, so that processes starting together do not race.
    virtual void lockSchema() = 0;
    virtual bool healthy() const = 0;
};

std::unique_ptr<Database> openSqlite(const std::string& path);
std::unique_ptr<Database> openPostgres(const std::string& conninfo);

// Hands connections to request threads; opens them lazily up to a limit and drops broken ones.
// Waiting requests are served first come, first served, so none waits behind later arrivals.
class DatabasePool {
public:
    using Factory = std::function<std::unique_ptr<Database>()>;
    DatabasePool(Factory factory, std::size_t limit);

    class Lease {
    public:
        Lease(DatabasePool& pool, std::unique_ptr<Database> db) : pool_(pool), db_(std::move(db)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_.giveBack(std::move(db_)); }
        Database* operator->() const { return db_.get(); }
        Database& operator*() const { return *db_; }

    private:
        DatabasePool& pool_;
        std::unique_ptr<Database> db_;
    };

    Lease take();

private:
    struct Waiter {
        std::condition_variable wake;
        std::unique_ptr<Database> db; // handed over by giveBack
        bool ready = false;           // with db, or with leave to open a new connection
    };

    void giveBack(std::unique_ptr<Database> db);
    Lease open();

    Factory factory_;
    std::size_t limit_;
    std::size_t open_ = 0;
    std::vector<std::unique_ptr<Database>> idle_;
    std::deque<Waiter*> waiters_;
    std::mutex mutex_;
};

// Rolls back unless committed: a failed statement inside a transaction leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (open_) {
            try {
                db_.rollback();
            } catch (const DatabaseError&) {
                // The connection is already broken; the pool drops it.
            }
        }
    }
    void commit() {
        db_.commit();
        open_ = false;
    }

private:
    Database& db_;
    bool open_ = true;
};

} // namespace vornel::server
