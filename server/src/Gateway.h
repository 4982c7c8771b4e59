// The game's gateway: "/api/gateway.php?api=<Op>&…" answered from the store and the operator's files.
// A logical failure is a 200 reply with "status":0; only a failed store gives another code.
#pragma once

#include "OperatorFiles.h"
#include "RateLimiter.h"
#include "Request.h"
#include "Store.h"

#include <json/value.h>

#include <memory>
#include <string>

namespace vornel::server {

struct Reply {
    int httpStatus = 200;
    std::string contentType = "application/json";
    std::string body;
};

class Gateway {
public:
    Gateway(Store& store, RateLimiter& limiter, std::unique_ptr<AdsConfig> ads,
            std::unique_ptr<PromoCatalogue> promo)
        : store_(store), limiter_(limiter), ads_(std::move(ads)), promo_(std::move(promo)) {}

    Reply handle(const Query& query, const std::string& address);

    PromoCatalogue* promo() const { return promo_.get(); }

    static Reply statusReply(int status);
    static std::string toJson(const Json::Value& value);

private:
    Reply getRandom(const std::string& address);
    Reply synch(const Query& query, const std::string& address);
    Reply setScore(const Query& query, const std::string& address);
    Reply getScores(const Query& query);
    Reply getAds(const Query& query);
    Reply getPromotions(const Query& query);

    Store& store_;
    RateLimiter& limiter_;
    std::unique_ptr<AdsConfig> ads_;
    std::unique_ptr<PromoCatalogue> promo_;
};

std::int64_t nowMicros();

} // namespace vornel::server
