// The SQL of the store, one text for SQLite and PostgreSQL alike.
#include "Store.h"

#include <algorithm>
#include <tuple>

namespace vornel::server {
namespace {

// Keeps accounts, memberships, scores, rate limits and login failures in SQL, with the statements
// as constants and a thin method around each. Most methods take a pooled connection and run one or
// two statements, and several read the affected-row count as their answer. Score raises go another
// way: request threads queue them under raiseMutex_ and sleep, while the committer thread writes
// whole batches in one transaction and wakes them. prepareSchema() has to run before the other
// methods, since they expect the tables. IF NOT EXISTS leaves an existing table as it is, so a
// column added here does not reach a database that already has that table.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    name TEXT PRIMARY KEY,
    kind INTEGER NOT NULL,
    secret_hash TEXT NOT NULL,
    created_at BIGINT NOT NULL,
    tied_to TEXT
);
CREATE TABLE IF NOT EXISTS memberships (
    game_id TEXT NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY (game_id, name)
);
CREATE TABLE IF NOT EXISTS scores (
    game_id TEXT NOT NULL,
    name TEXT NOT NULL,
    best BIGINT NOT NULL,
    reached_at BIGINT NOT NULL,
    PRIMARY KEY (game_id, name)
);
CREATE INDEX IF NOT EXISTS scores_rank ON scores (game_id, best DESC, reached_at, name);
CREATE TABLE IF NOT EXISTS rate_limits (
    name TEXT PRIMARY KEY,
    due_at BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS login_failures (
    name TEXT PRIMARY KEY,
    failures INTEGER NOT NULL,
    last_failure_at BIGINT NOT NULL,
    locked_until BIGINT NOT NULL
);
)sql";

// A taken name writes no row instead of raising an error, and addAccount() reads that from the
// count. tied_to is not listed, so a new account starts with NULL there, which kTie depends on.
constexpr const char* kAddAccount =
    "INSERT INTO accounts (name, kind, secret_hash, created_at) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (name) DO NOTHING";
constexpr const char* kFindAccount = "SELECT kind, secret_hash, tied_to FROM accounts WHERE name = $1";
constexpr const char* kAddMembership =
    "INSERT INTO memberships (game_id, name) VALUES ($1, $2) ON CONFLICT (game_id, name) DO NOTHING";
constexpr const char* kIsMember = "SELECT 1 FROM memberships WHERE game_id = $1 AND name = $2";
// kind = 0 is AccountKind::Random. The tied_to IS NULL test and the write are one statement, so of
// two requests tying the same account only one gets a row count of 1.
constexpr const char* kTie =
    "UPDATE accounts SET tied_to = $2 WHERE name = $1 AND kind = 0 AND tied_to IS NULL";
constexpr const char* kTiedTo = "SELECT tied_to FROM accounts WHERE name = $1 AND kind = 0";
// An equal best keeps the earlier moment it was reached, so the merge never pushes a player down.
constexpr const char* kMergeScores =
    "INSERT INTO scores (game_id, name, best, reached_at) "
    "SELECT game_id, $2, best, reached_at FROM scores WHERE name = $1 "
    "ON CONFLICT (game_id, name) DO UPDATE SET best = excluded.best, reached_at = excluded.reached_at "
    "WHERE excluded.best > scores.best OR (excluded.best = scores.best AND excluded.reached_at < "
    "scores.reached_at)";
constexpr const char* kDropScores = "DELETE FROM scores WHERE name = $1";
// One statement, so that concurrent writers (threads or processes) keep the true maximum.
constexpr const char* kRaiseBest =
    "INSERT INTO scores (game_id, name, best, reached_at) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (game_id, name) DO UPDATE SET best = excluded.best, reached_at = excluded.reached_at "
    "WHERE excluded.best > scores.best";
// The order matches the scores_rank index. Ending it with name, unique within a game, leaves no
// ties, so pages cut by LIMIT and OFFSET neither repeat nor skip a row while the scores stand
// still.
constexpr const char* kTop = "SELECT name, best, reached_at FROM scores WHERE game_id = $1 "
                             "ORDER BY best DESC, reached_at, name LIMIT $2 OFFSET $3";

// $2 now, $3 the interval, $4 the burst. PostgreSQL is told the parameters' type, SQLite
// does not mind.
constexpr const char* kTakeRate =
    "INSERT INTO rate_limits (name, due_at) VALUES ($1, CAST($2 AS BIGINT) + CAST($3 AS BIGINT)) "
    "ON CONFLICT (name) DO UPDATE SET due_at = (CASE WHEN rate_limits.due_at > CAST($2 AS BIGINT) "
    "THEN rate_limits.due_at ELSE CAST($2 AS BIGINT) END) + CAST($3 AS BIGINT) "
    "WHERE rate_limits.due_at - CAST($2 AS BIGINT) <= CAST($4 AS BIGINT)";
constexpr const char* kLockedUntil = "SELECT locked_until FROM login_failures WHERE name = $1";
// 3600000000 microseconds are one hour. With 4 failures stored, another after 30 minutes makes 5,
// and one after 61 minutes makes 1. The CASE reads the old last_failure_at although the same
// UPDATE replaces it. locked_until is left alone on conflict; kLock sets it.
constexpr const char* kAddFailure =
    "INSERT INTO login_failures (name, failures, last_failure_at, locked_until) VALUES ($1, 1, $2, 0) "
    "ON CONFLICT (name) DO UPDATE SET failures = CASE WHEN login_failures.last_failure_at < "
    "CAST($2 AS BIGINT) - 3600000000 THEN 1 ELSE login_failures.failures + 1 END, last_failure_at = $2";
constexpr const char* kFailures = "SELECT failures FROM login_failures WHERE name = $1";
constexpr const char* kLock = "UPDATE login_failures SET locked_until = $2 WHERE name = $1";
constexpr const char* kClearFailures = "DELETE FROM login_failures WHERE name = $1";
// A rate whose due moment has passed acts like a missing row: kTakeRate would count from now in
// both cases, so deleting it changes no answer.
constexpr const char* kSweepRates = "DELETE FROM rate_limits WHERE due_at < $1";
// Both conditions are needed: a lock can outlast the hour after which the count restarts, and its
// row must stay until the lock ends.
constexpr const char* kSweepFailures = "DELETE FROM login_failures WHERE last_failure_at < CAST($1 AS "
                                       "BIGINT) - 3600000000 AND locked_until < $1";

} // namespace

// The thread starts inside the initialiser list and uses the pool, mutex, conditions, queue and
// stopping_ at once. committer_ must therefore stay the last member declared in the class.
Store::Store(DatabasePool::Factory open, std::size_t connections)
    : pool_(std::move(open), connections), committer_([this] { commitRaises(); }) {}

Store::~Store() {
    {
        std::lock_guard lock(raiseMutex_);
        // Set under the mutex, so the committer cannot test the flag, miss the change and then
        // sleep through the notification. It empties the queue before it returns, and join() waits
        // for that.
        stopping_ = true;
    }
    raiseQueued_.notify_one();
    committer_.join();
}

void Store::prepareSchema() {
    auto db = pool_.take();
    // Declared after db, so it is destroyed first, while the connection it refers to is still
    // held. The other methods with a transaction keep the same order.
    Transaction transaction(*db);
    db->lockSchema();
    db->script(kSchema);
    transaction.commit();
}

bool Store::addAccount(const std::string& name, AccountKind kind, const std::string& secretHash,
                       std::int64_t nowMicros) {
    auto db = pool_.take();
    return db->execute(kAddAccount, {name, static_cast<std::int64_t>(kind), secretHash, nowMicros}) == 1;
}

std::optional<Account> Store::findAccount(const std::string& name) {
    auto db = pool_.take();
    auto rows = db->query(kFindAccount, {name});
    if (rows.empty()) return std::nullopt;
    Account account;
    // Columns arrive as optional text. Anything but "1", NULL included, reads as a random account.
    account.kind = rows[0][0].value_or("0") == "1" ? AccountKind::User : AccountKind::Random;
    account.secretHash = rows[0][1].value_or("");
    account.tiedTo = rows[0][2];
    return account;
}

void Store::addMembership(const std::string& gameId, const std::string& user) {
    auto db = pool_.take();
    db->execute(kAddMembership, {gameId, user});
}

bool Store::isMember(const std::string& gameId, const std::string& user) {
    auto db = pool_.take();
    return !db->query(kIsMember, {gameId, user}).empty();
}

// A repeated call for the same user reports AlreadyTiedToThisUser and merges nothing again. An
// unknown name, an account of kind User and one tied to somebody else all give Refused.
TieOutcome Store::tie(const std::string& randomName, const std::string& user) {
    auto db = pool_.take();
    Transaction transaction(*db);
    if (db->execute(kTie, {randomName, user}) != 1) {
        auto rows = db->query(kTiedTo, {randomName});
        bool same = !rows.empty() && rows[0][0] && *rows[0][0] == user;
        return same ? TieOutcome::AlreadyTiedToThisUser : TieOutcome::Refused;
    }
    // The merge reads the random account's rows, so it must come before the delete. For example,
    // 900 reached at 50 against the user's 900 reached at 70 leaves the user with 900 at 50.
    db->execute(kMergeScores, {randomName, user});
    db->execute(kDropScores, {randomName});
    transaction.commit();
    return TieOutcome::Tied;
}

bool Store::raiseBest(const std::string& gameId, const std::string& name, std::int64_t score,
                      std::int64_t nowMicros) {
    // Holds pointers to the caller's strings and is itself queued by address. That works because
    // this call does not return before the committer has set done.
    Raise raise{&gameId, &name, score, nowMicros, false, false, {}};
    std::unique_lock lock(raiseMutex_);
    raiseQueue_.push_back(&raise);
    raiseQueued_.notify_one();
    raiseDone_.wait(lock, [&] { return raise.done; });
    if (!raise.error.empty()) throw DatabaseError(raise.error);
    return raise.raised;
}

// Raises that arrive during a commit gather in the queue and form the next batch, so batches grow
// with the load.
void Store::commitRaises() {
    constexpr std::size_t kMaxBatch = 1024;
    std::unique_lock lock(raiseMutex_);
    for (;;) {
        raiseQueued_.wait(lock, [&] { return stopping_ || !raiseQueue_.empty(); });
        if (raiseQueue_.empty()) return; // stopping, nothing left
        std::vector<Raise*> batch;
        if (raiseQueue_.size() <= kMaxBatch) {
            batch.swap(raiseQueue_);
        } else {
            // Takes the oldest entries first. With 2500 waiting, the rounds take 1024, 1024 and
            // 452, and the wait above passes at once while entries remain.
            batch.assign(raiseQueue_.begin(), raiseQueue_.begin() + kMaxBatch);
            raiseQueue_.erase(raiseQueue_.begin(), raiseQueue_.begin() + kMaxBatch);
        }
        // The mutex is released for the database work, so request threads can go on queueing.
        lock.unlock();
        // Stable, so raises of the same row keep their arrival order: on a best of 50, 100 then
        // 250 both report a raise, while 250 then 100 reports only the first.
        std::stable_sort(batch.begin(), batch.end(), [](const Raise* a, const Raise* b) {
            return std::tie(*a->game, *a->name) < std::tie(*b->game, *b->name);
        });
        std::string error;
        try {
            auto db = pool_.take();
            Transaction transaction(*db);
            for (Raise* r : batch) {
                // Provisional until the commit. The waiting thread looks at it only after done is
                // set under the mutex.
                r->raised = db->execute(kRaiseBest, {*r->game, *r->name, r->score, r->nowMicros}) == 1;
            }
            transaction.commit();
        } catch (const std::exception& e) {
            // An exception leaving the thread function would end the process, so the text is
            // carried to the waiting callers, where raiseBest() throws it again.
            error = e.what();
        }
        lock.lock();
        for (Raise* r : batch) {
            r->done = true;
            r->error = error;
            // One failed row fails the whole batch, so raises already marked true in it are taken
            // back.
            if (!error.empty()) r->raised = false;
        }
        raiseDone_.notify_all();
    }
}

bool Store::takeRate(const std::string& key, std::int64_t intervalMicros, std::int64_t burstMicros,
                     std::int64_t nowMicros) {
    auto db = pool_.take();
    // With interval 10, burst 20 and now 100, a new key is stored as due at 110. Two more requests
    // move it to 120 and 130; the fourth finds it 30 ahead, writes no row and is refused.
    return db->execute(kTakeRate, {key, nowMicros, intervalMicros, burstMicros}) == 1;
}

std::int64_t Store::lockedUntil(const std::string& key) {
    auto db = pool_.take();
    auto rows = db->query(kLockedUntil, {key});
    // The stored moment is returned without a look at the clock, so it may already have passed.
    return rows.empty() ? 0 : std::stoll(rows[0][0].value_or("0"));
}

int Store::addFailure(const std::string& key, std::int64_t nowMicros, std::int64_t (*delayOf)(int failures)) {
    auto db = pool_.take();
    Transaction transaction(*db);
    db->execute(kAddFailure, {key, nowMicros});
    auto rows = db->query(kFailures, {key});
    int failures = rows.empty() ? 1 : std::stoi(rows[0][0].value_or("1"));
    // delayOf gets the count with this failure included. A delay of zero or less leaves any
    // earlier locked_until standing.
    std::int64_t delay = delayOf(failures);
    if (delay > 0) db->execute(kLock, {key, nowMicros + delay});
    transaction.commit();
    return failures;
}

void Store::clearFailures(const std::string& key) {
    auto db = pool_.take();
    db->execute(kClearFailures, {key});
}

void Store::sweepLimits(std::int64_t nowMicros) {
    auto db = pool_.take();
    db->execute(kSweepRates, {nowMicros});
    db->execute(kSweepFailures, {nowMicros});
}

std::vector<ScoreRow> Store::top(const std::string& gameId, int limit, std::int64_t offset) {
    auto db = pool_.take();
    // The rows come back in rank order, so a row's rank is offset plus its position: with offset
    // 20, the third row is rank 23.
    auto rows = db->query(kTop, {gameId, static_cast<std::int64_t>(limit), offset});
    std::vector<ScoreRow> out;
    out.reserve(rows.size());
    for (auto& row : rows) {
        ScoreRow s;
        s.username = row[0].value_or("");
        s.score = std::stoll(row[1].value_or("0"));
        s.reachedAtMicros = std::stoll(row[2].value_or("0"));
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace vornel::server
