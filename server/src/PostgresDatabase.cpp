// The shared store for several server processes: PostgreSQL through libpq, statements prepared once
// per connection and every value sent as a bound text parameter.
#include "Database.h"

#include <libpq-fe.h>

#include <unordered_map>

namespace vornel::server {
namespace {

// Implements Database on one libpq connection that lives as long as the object. query() and
// execute() go through run(), which prepares a statement the first time it is used and then
// executes it by name; script(), which also carries the transaction calls, sends its text
// directly. Their results are held in a PgResult, which frees them even when check() turns a
// failure into a DatabaseError. Copying is deleted because two owners would clear the same result
// twice.
class PgResult {
public:
    explicit PgResult(PGresult* result) : result_(result) {}
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult() { PQclear(result_); }
    PGresult* get() const { return result_; }

private:
    PGresult* result_;
};

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        // A failed attempt still yields a connection object that must be finished, and the
        // destructor does not run when a constructor throws, so it is done here. The message is
        // copied first because its text belongs to the connection.
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw DatabaseError("postgresql: cannot connect: " + trim(message));
        }
        // Keeps notices, such as those from "IF NOT EXISTS", off stderr. The result is not
        // checked: a failure here does not stop the connection from being used.
        PgResult quiet(PQexec(conn_, "SET client_min_messages = warning"));
    }
    ~PostgresDatabase() override { PQfinish(conn_); }

    void script(const std::string& sql) override {
        // PQexec accepts several statements separated by semicolons; it stops at the first that
        // fails and returns the result of the last one run.
        PgResult result(PQexec(conn_, sql.c_str()));
        check(result.get());
    }

    std::vector<SqlRow> query(const char* sql, const std::vector<SqlParam>& params) override {
        PgResult result(run(sql, params));
        check(result.get());
        std::vector<SqlRow> rows;
        int count = PQntuples(result.get());
        int columns = PQnfields(result.get());
        rows.reserve(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL as well, so only this test keeps NULL
                // and "" apart.
                if (PQgetisnull(result.get(), r, c)) {
                    row.emplace_back(std::nullopt);
                } else {
                    row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                 static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::int64_t execute(const char* sql, const std::vector<SqlParam>& params) override {
        PgResult result(run(sql, params));
        check(result.get());
        // The count arrives as text: "3" after an update of three rows, and "" for a statement
        // that has no count, which becomes 0.
        const char* changed = PQcmdTuples(result.get());
        return changed && *changed ? std::stoll(changed) : 0;
    }

    void begin() override { script("BEGIN"); }
    void commit() override { script("COMMIT"); }
    void rollback() override { script("ROLLBACK"); }
    // Transaction-scoped: released by the commit that ends the schema set-up.
    void lockSchema() override { script("SELECT pg_advisory_xact_lock(740213)"); }
    bool healthy() const override { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

private:
    // The caller owns the returned result and has to check it; only the preparation is checked
    // here.
    PGresult* run(const char* sql, const std::vector<SqlParam>& params) {
        // The map compares addresses, not text: `sql` must be a string that stays in place
        // unchanged, such as a literal. The same text at two addresses is prepared twice.
        auto found = statements_.find(sql);
        if (found == statements_.end()) {
            std::string name = "s" + std::to_string(statements_.size());
            PgResult prepared(PQprepare(conn_, name.c_str(), sql, 0, nullptr));
            // Checked before the statement is remembered, so a failed preparation is tried again
            // at the next call, under the same still unused name.
            check(prepared.get());
            found = statements_.emplace(sql, std::move(name)).first;
        }
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& p : params) {
            if (const auto* text = std::get_if<std::string>(&p)) {
                texts.push_back(*text);
            } else {
                texts.push_back(std::to_string(std::get<std::int64_t>(p)));
            }
        }
        std::vector<const char*> values;
        values.reserve(texts.size());
        // The pointers are taken once all the texts are in place, since a growing vector could
        // move them. `texts` must outlive the call below.
        for (const auto& t : texts) values.push_back(t.c_str());
        return PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()), values.data(),
                              nullptr, nullptr, 0);
    }

    void check(PGresult* result) {
        // A null result means libpq could not produce one at all; the reason is then found on the
        // connection. PGRES_TUPLES_OK counts as success for script() too, since lockSchema() runs
        // a SELECT.
        ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
        throw DatabaseError("postgresql: " + trim(message));
    }

    static std::string trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }

    PGconn* conn_;
    // Names run "s0", "s1" and so on by map size, so entries must not be erased or a name would be
    // reused. Prepared statements belong to their session, hence one map per connection.
    std::unordered_map<const char*, std::string> statements_;
};

} // namespace

std::unique_ptr<Database> openPostgres(const std::string& conninfo) {
    return std::make_unique<PostgresDatabase>(conninfo);
}

} // namespace vornel::server
