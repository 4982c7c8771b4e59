// Accounts and best scores, on whichever database the operator chose. Every method is one short
// unit of work on a pooled connection and may throw DatabaseError.
#pragma once

#include "Database.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vornel::server {

enum class AccountKind { Random = 0, User = 1 };

struct Account {
    AccountKind kind = AccountKind::Random;
    std::string secretHash;            // argon2id of the token (random) or the password (user)
    std::optional<std::string> tiedTo; // the user a random account was tied to
};

struct ScoreRow {
    std::string username;
    std::int64_t score = 0;
    std::int64_t reachedAtMicros = 0; // when this best was first reached, server time
};

enum class TieOutcome { Tied, AlreadyTiedToThisUser, Refused };

class Store {
public:
    Store(DatabasePool::Factory open, std::size_t connections);

    // Creates the tables when they are missing; safe with several processes starting together.
    void prepareSchema();

    // False when the name is taken.
    bool addAccount(const std::string& name, AccountKind kind, const std::string& secretHash,
                    std::int64_t nowMicros);
    std::optional<Account> findAccount(const std::string& name);
    void addMembership(const std::string& gameId, const std::string& user);
    bool isMember(const std::string& gameId, const std::string& user);

    // Ties an untied random account to a user and merges its best scores into the user's (max),
    // in one transaction.
    TieOutcome tie(const std::string& randomName, const std::string& user);

    // best = max(best, score); returns whether the best was raised, once it is committed. Raises
    // from all request threads are committed together in batches, in a fixed row order so that
    // batches of different processes never deadlock.
    bool raiseBest(const std::string& gameId, const std::string& name, std::int64_t score,
                   std::int64_t nowMicros);

    // Best first; equal scores in the order they were reached.
    std::vector<ScoreRow> top(const std::string& gameId, int limit, std::int64_t offset);

    // Limits every process on the store shares. A rate is kept as the moment its key is next
    // due (a cell of the generic cell rate algorithm): a request is let through while that lies
    // at most `burstMicros` ahead, and moves it on by `intervalMicros`. One statement, so
    // processes never count the same request twice or miss one.
    bool takeRate(const std::string& key, std::int64_t intervalMicros, std::int64_t burstMicros,
                  std::int64_t nowMicros);
    // Failed passwords per lock-out key: until when the key is locked (0: not at all) ...
    std::int64_t lockedUntil(const std::string& key);
    // ... one more failure (a failure over an hour after the last starts the count again),
    // locking the key for `delayOf(failures)` microseconds; returns the failures so far ...
    int addFailure(const std::string& key, std::int64_t nowMicros, std::int64_t (*delayOf)(int failures));
    // ... and forgetting them after a good password.
    void clearFailures(const std::string& key);
    // Drops the rates and failures that no longer limit anything.
    void sweepLimits(std::int64_t nowMicros);

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();

private:
    struct Raise {
        const std::string* game;
        const std::string* name;
        std::int64_t score;
        std::int64_t nowMicros;
        bool done = false;
        bool raised = false;
        std::string error;
    };
    void commitRaises();

    DatabasePool pool_;
    std::mutex raiseMutex_;
    std::condition_variable raiseQueued_, raiseDone_;
    std::vector<Raise*> raiseQueue_;
    bool stopping_ = false;
    std::thread committer_;
};

} // namespace vornel::server
