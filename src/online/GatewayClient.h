// The one client of the game's web service: builds gateway addresses, sends them through the
// engine's HTTP client and applies the failure rule once, so that every caller receives either
// a failure or a body of bounded size (parsed as JSON when asked).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <json/value.h>

#include "engine/HttpClient.h"

struct GatewayReply {
    explicit GatewayReply(const std::string& requestTag) : tag(requestTag) {}
    enum class Outcome {
        Failed,    // no answer, a non-2xx status, or a body over the size limit
        Malformed, // a JSON request whose body is not JSON
        Ok,
    };
    Outcome outcome = Outcome::Failed;
    std::string body;   // as received (empty when failed)
    Json::Value json;   // for JSON requests that came back Ok
    std::string errors; // what went wrong, for the log
    const std::string& tag;

    bool ok() const { return outcome == Outcome::Ok; }
};

class GatewayClient {
public:
    // The game's identity at the service.
    static constexpr const char* kGameId = "Plinkard2";
    // Replies are small; anything bigger is treated as a failure.
    static constexpr std::size_t kMaxReplyBytes = 1u << 20;
    // Where the base address comes from: the environment (scripts/play points the game at its
    // local server there), else the stored setting, else the build's default (PlatformSettings).
    // No trailing "/".
    static constexpr const char* kBaseAddressEnvironment = "VORNEL_SERVICE_URL";

    static std::string baseAddress();

    // RFC 3986: everything but unreserved characters as %XX.
    static std::string percentEncode(std::string_view text);

    // base + "/api/gateway.php?api=" + api, then "&key=value" per pair, each value encoded.
    using Query = std::initializer_list<std::pair<const char*, std::string>>;
    static std::string url(const char* api, Query query = {});
    // The same under another path of the service (for pictures).
    static std::string resourceUrl(const std::string& path);

    using Handler = std::function<void(const GatewayReply& reply)>;
    enum class Body { Json, Text };

    // Sends a GET. The handler runs on the main thread, unless `owner` has been cancelled by
    // then; `tag` names the request in log lines and comes back in the reply. `maxBytes`
    // bounds the body. The address is never logged (it may hold a password).
    static engine::HttpClient::RequestId send(const std::string& url, const std::string& tag, Body body,
                                              Handler handler, const void* owner = nullptr,
                                              std::size_t maxBytes = kMaxReplyBytes);
    static void cancelOwner(const void* owner);
};
