// What the front's requests reach: the gateway, the leaderboard page and its rows, and the
// promotion pictures; everything else is 404.
#pragma once

#include "Gateway.h"
#include "HttpFront.h"
#include "LeaderboardPage.h"

namespace vornel::server {

// Runs on a request thread.
HttpResponse route(const HttpRequest& request, Gateway& gateway, LeaderboardPage& page);

// The access log's line for a reply (at --log-level info).
void logAccess(const HttpRequest& request, const HttpResponse& response);

} // namespace vornel::server
