// The stores the server's tests run against; the PostgreSQL cluster is the one the ctest fixture
// started (tests/server/pg-cluster).
#include "ServerStores.h"

#include <fstream>

namespace vornel::servertest {

StoreChoice sqliteStore(const std::filesystem::path& dir) {
    return {"sqlite", "sqlite:" + (dir / "store.sqlite").string(), ""};
}

StoreChoice postgresStore() {
    std::filesystem::path state = VORNEL_PG_STATE_DIR;
    std::ifstream conninfo(state / "conninfo");
    std::string line;
    if (conninfo && std::getline(conninfo, line) && !line.empty()) return {"postgresql", line, ""};
    std::ifstream reason(state / "unavailable");
    std::string why;
    if (!reason || !std::getline(reason, why))
        why = "the test cluster was not started (run the suite through ctest)";
    return {"postgresql", "", "PostgreSQL tests skipped: " + why};
}

} // namespace vornel::servertest
