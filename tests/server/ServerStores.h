// The stores the server's tests run against.
#pragma once

#include <filesystem>
#include <string>

namespace vornel::servertest {

// The store a test runs against: a fresh SQLite file, or the shared test cluster of PostgreSQL.
struct StoreChoice {
    std::string name; // "sqlite" or "postgresql"
    std::string argument;
    std::string skipReason; // set when the store cannot be used here
};
StoreChoice sqliteStore(const std::filesystem::path& dir);
StoreChoice postgresStore();

} // namespace vornel::servertest
