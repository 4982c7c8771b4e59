// Gateway addresses and the failure rule shared by every online client.
#include "online/GatewayClient.h"

#include <cstdlib>

#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "online/GatewayReplies.h"
#include "platform/PlatformSettings.h"

// Turns an api name and its parameters into a gateway address, fetches it and hands the caller one
// GatewayReply. The address is built on baseAddress, with query values passed through
// percentEncode. send wraps the caller's handler in a response handler that sorts the result into
// Failed, Malformed or Ok, logs the first two, and then calls the handler if there is one. An
// owner given to send can later be passed to cancelOwner.
std::string GatewayClient::baseAddress() {
    std::string base;
    if (const char* fromEnvironment = std::getenv(kBaseAddressEnvironment)) base = fromEnvironment;
    // A variable that is set but empty counts as unset, so the stored setting is read in both
    // cases.
    if (base.empty()) {
        base = engine::UserDefault::getInstance()->getStringForKey(PlatformSettings::webServiceAddressKey,
                                                                   PlatformSettings::webServiceAddress);
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string GatewayClient::percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // char may be signed; without the cast a byte such as 0xC3 could be negative and index
        // kHex out of range. As unsigned it splits into 0xC and 0x3 and becomes %C3.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '.' || u == '_' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

std::string GatewayClient::url(const char* api, Query query) {
    // The api parameter already follows the "?", so each further pair can start with "&".
    std::string address = baseAddress() + "/api/gateway.php?api=" + api;
    for (const auto& [key, value] : query) {
        address += '&';
        address += key;
        address += '=';
        address += percentEncode(value);
    }
    return address;
}

std::string GatewayClient::resourceUrl(const std::string& path) {
    return baseAddress() + path;
}

engine::HttpClient::RequestId GatewayClient::send(const std::string& url, const std::string& tag, Body body,
                                                  Handler handler, const void* owner, std::size_t maxBytes) {
    auto onResponse = [tag, body, maxBytes, handler = std::move(handler)](engine::HttpClient*,
                                                                          engine::HttpResponse* response) {
        // The reply starts as Failed, so the first two branches need only set errors. It refers to
        // the handler's own copy of tag and so must not be kept after the call.
        GatewayReply reply(tag);
        if (!response->succeeded) {
            reply.errors = response->error.empty() ? "no answer" : response->error;
        } else if (response->body.size() > maxBytes) {
            reply.errors = "a reply of " + std::to_string(response->body.size()) + " bytes is over the limit";
        } else if (body == Body::Json && !gateway::parseJson(response->body, reply.json, reply.errors)) {
            reply.outcome = GatewayReply::Outcome::Malformed;
            reply.body = std::move(response->body);
        } else {
            reply.outcome = GatewayReply::Outcome::Ok;
            reply.body = std::move(response->body);
        }
        if (reply.outcome == GatewayReply::Outcome::Failed) {
            engine::debugLog("gateway %s failed: %s", tag.c_str(), reply.errors.c_str());
        } else if (reply.outcome == GatewayReply::Outcome::Malformed) {
            engine::debugLog("gateway %s: the reply is not JSON: %s", tag.c_str(), reply.errors.c_str());
        }
        if (handler) handler(reply);
    };
    return engine::HttpClient::getInstance()->get(url, tag, std::move(onResponse), owner);
}

void GatewayClient::cancelOwner(const void* owner) {
    engine::HttpClient::getInstance()->cancelOwner(owner);
}
