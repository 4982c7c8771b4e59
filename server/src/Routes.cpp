// The routes. A failed store is answered 503, whatever the route.
#include "Routes.h"

#include "Log.h"
#include "Validation.h"

namespace vornel::server {
namespace {

// Picks the handler for a request by its path and builds the HTTP reply. route() is the way in: it
// runs dispatch() and turns an exception into a reply, so the handlers below can let store errors
// pass through. dispatch() sends the API path to the gateway, two paths to the leaderboard page
// and the picture prefix to picture(). logAccess() stands apart and needs the finished response.
constexpr std::string_view kPicturePrefix = "/lurenne/Quangcao/";

HttpResponse fromReply(Reply reply) {
    return HttpResponse{reply.httpStatus, std::move(reply.contentType), std::move(reply.body), {}};
}

HttpResponse picture(std::string_view rest, Gateway& gateway) {
    // "<hd|sd>/<name>", the name without a further "/"
    auto slash = rest.find('/');
    // For "hd/a.png" the slash is at 2 and the name is "a.png"; "hd/x/a.png" and "hd/" are
    // refused. The promo() test comes before the pointer is used below: without a catalogue every
    // picture is 404.
    if (slash == std::string_view::npos || rest.find('/', slash + 1) != std::string_view::npos ||
        slash + 1 == rest.size() || !gateway.promo())
        return HttpResponse{404, "", "", {}};
    std::string bytes, type;
    if (!gateway.promo()->picture(std::string(rest.substr(0, slash)), std::string(rest.substr(slash + 1)),
                                  bytes, type))
        return HttpResponse{404, "", "", {}};
    // "nosniff" makes the browser keep to the declared type instead of guessing one from the
    // bytes.
    return HttpResponse{200, type, std::move(bytes), {{"X-Content-Type-Options", "nosniff"}}};
}

HttpResponse dispatch(const HttpRequest& request, Gateway& gateway, LeaderboardPage& page) {
    const std::string& path = request.path;
    if (path == "/api/gateway.php") {
        // Tested before the query is parsed, so an oversized request costs no decoding and never
        // reaches handle(). It is still answered in the gateway's own reply form.
        if (request.measuredBytes > kMaxRequestBytes) return fromReply(Gateway::statusReply(0));
        return fromReply(gateway.handle(queryOfTarget(request.target), request.remoteAddress));
    }
    auto gameOf = [&] {
        // A copy: the parsed query is a temporary, gone at the end of this line.
        const std::string game = param(queryOfTarget(request.target), "game");
        // A name that isValidName() refuses leads to the default game's table, not to an error.
        return isValidName(game) ? game : page.defaultGame();
    };
    if (path == "/") {
        return HttpResponse{200,
                            "text/html; charset=utf-8",
                            page.page(gameOf()),
                            {{"Content-Security-Policy", LeaderboardPage::contentSecurityPolicy()},
                             {"X-Content-Type-Options", "nosniff"}}};
    }
    if (path == "/api/leaderboard") return HttpResponse{200, "application/json", page.rows(gameOf()), {}};
    if (path.starts_with(kPicturePrefix))
        return picture(std::string_view(path).substr(kPicturePrefix.size()), gateway);
    return HttpResponse{404, "", "", {}};
}

} // namespace

HttpResponse route(const HttpRequest& request, Gateway& gateway, LeaderboardPage& page) {
    // Catches any std::exception, not just those of the store. The detail goes to the log, and the
    // client sees only a fixed text.
    try {
        return dispatch(request, gateway, page);
    } catch (const std::exception& e) {
        logLine(LogLevel::Error, e.what());
        return HttpResponse{503, "text/plain", "store unavailable\n", {}};
    }
}

void logAccess(const HttpRequest& request, const HttpResponse& response) {
    // Leaves early so that no line is put together when it would not be written.
    if (!logEnabled(LogLevel::Info)) return;
    // loggedTarget() stands in for the raw target because a login carries its password in the
    // query. The last number is the size of the body, without headers.
    logLine(LogLevel::Info, request.remoteAddress + " " + request.method + " " +
                                loggedTarget(request.path, request.target) + " " +
                                std::to_string(response.status) + " " + std::to_string(response.body.size()));
}

} // namespace vornel::server
