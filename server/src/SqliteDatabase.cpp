// The embedded store: one SQLite file in WAL mode, one connection per pooled slot.
#include "Database.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace vornel::server {
namespace {

// SQLite reads "$1" as a named parameter; "?1" is its numbered form of the same thing.
std::string toSqliteParameters(const char* sql) {
    std::string out(sql);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
    }
    return out;
}

// SQLite admits one writer at a time. Writers of this process queue on this lock instead of
// meeting in SQLite's busy handler, whose sleeps of up to 100 ms would make the latency.
std::mutex gWriteLock;

// Other processes on the same file still meet here: retry in short steps for up to 10 s.
int retryBusy(void*, int attempt) {
    if (attempt >= 20000) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(attempt < 20 ? 50 : 500));
    return 1;
}

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& path) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError("sqlite: cannot open " + path + ": " + message);
        }
        sqlite3_busy_handler(db_, retryBusy, nullptr);
        // WAL lets readers run beside the writer; NORMAL keeps every commit across a killed
        // process (only a power cut may lose the last commits).
        script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    ~SqliteDatabase() override {
        for (auto& [key, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    void script(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            fail(message);
        }
    }

    std::vector<SqlRow> query(const char* sql, const std::vector<SqlParam>& params) override {
        sqlite3_stmt* stmt = prepare(sql, params);
        std::vector<SqlRow> rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) stepFailed(stmt);
            int columns = sqlite3_column_count(stmt);
            SqlRow row;
            row.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    std::int64_t execute(const char* sql, const std::vector<SqlParam>& params) override {
        std::unique_lock<std::mutex> writing;
        if (!writer_.owns_lock()) writing = std::unique_lock(gWriteLock);
        sqlite3_stmt* stmt = prepare(sql, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) stepFailed(stmt);
        sqlite3_reset(stmt);
        return sqlite3_changes64(db_);
    }

    void begin() override {
        writer_ = std::unique_lock(gWriteLock);
        try {
            script("BEGIN IMMEDIATE");
        } catch (...) {
            writer_.unlock();
            throw;
        }
    }
    void commit() override { endTransaction("COMMIT"); }
    void rollback() override { endTransaction("ROLLBACK"); }
    void lockSchema() override {} // schema statements run inside one IMMEDIATE transaction
    bool healthy() const override { return !broken_; }

private:
    void endTransaction(const char* sql) {
        struct Unlock {
            std::unique_lock<std::mutex>& lock;
            ~Unlock() {
                if (lock.owns_lock()) lock.unlock();
            }
        } unlock{writer_};
        script(sql);
    }

    sqlite3_stmt* prepare(const char* sql, const std::vector<SqlParam>& params) {
        sqlite3_stmt*& stmt = statements_[sql];
        if (!stmt) {
            std::string text = toSqliteParameters(sql);
            if (sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
                SQLITE_OK) {
                stmt = nullptr;
                fail(sqlite3_errmsg(db_));
            }
        }
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            int index = static_cast<int>(i + 1);
            if (const auto* text = std::get_if<std::string>(&params[i])) {
                sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(params[i]));
            }
        }
        return stmt;
    }

    [[noreturn]] void stepFailed(sqlite3_stmt* stmt) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        fail(message);
    }

    [[noreturn]] void fail(const std::string& message) {
        int code = sqlite3_errcode(db_);
        // Busy and constraint errors leave the connection usable; anything else retires it.
        if (code != SQLITE_BUSY && code != SQLITE_LOCKED && code != SQLITE_CONSTRAINT && code != SQLITE_ERROR)
            broken_ = true;
        throw DatabaseError("sqlite: " + message);
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    bool broken_ = false;
    std::unique_lock<std::mutex> writer_; // held from begin() to commit() or rollback()
};

} // namespace

std::unique_ptr<Database> openSqlite(const std::string& path) {
    return std::make_unique<SqliteDatabase>(path);
}

} // namespace vornel::server
