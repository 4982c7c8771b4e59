// The remote ad configuration and the promotion content update.
#include "online/OTFLayer.h"

#include <cstdio>
#include <set>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "online/GatewayClient.h"
#include "online/GatewayReplies.h"
#include "online/Md5.h"
#include "online/OnlineHostCalls.h"
#include "online/PromoObject.h"
#include "online/PromoSystem.h"

// Refreshes the ad identifiers and the promotion catalogue when a layer is built and the last
// recorded update is at least kUpdateInterval old. initWithNames fills these shared strings and
// sends both requests; the ad reply goes straight to the host calls, while the promotion reply
// becomes entries and a queue of missing pictures. update() then works through the queue one
// request at a time, steered by isUpdating, _catalogueArrived and isRequesting. finishUpdate keeps
// the entries whose pictures match their checksums, writes them to the catalogue file, and hands
// them to PromoSystem before recording the time.
std::string GAME_NAME;
std::string APP_NAME;
std::string URL_ADS;
std::string URL_QC;
std::string HOST_IMG;

namespace {

std::string writablePath() {
    return engine::FileUtils::getInstance()->getWritablePath();
}

// Reads and hashes the whole file on every call, so a truncated or altered picture counts as
// missing. The comparison is exact, so `md5` has to be in the lowercase hex that md5Hex produces.
bool pictureMatches(const std::string& path, const std::string& md5) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return false;
    const std::vector<std::uint8_t> bytes = files->getDataFromFile(path);
    return md5Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) == md5;
}

} // namespace

engine::Node* OTFLayer::scene(const std::string& gameName, const std::string& publisher) {
    engine::Node* container = engine::Node::create();
    container->addChild(create(gameName, publisher));
    return container;
}

OTFLayer* OTFLayer::create(const std::string& gameName, const std::string& publisher) {
    auto* layer = new OTFLayer();
    layer->initWithNames(gameName, publisher);
    layer->autorelease();
    return layer;
}

// The promotion and picture callbacks capture `this` and are sent with this layer as owner, so
// they must be cancelled before the members go. The ad request has no owner and its static handler
// is unaffected.
OTFLayer::~OTFLayer() {
    GatewayClient::cancelOwner(this);
    releaseBuiltEntries();
}

bool OTFLayer::initWithNames(const std::string& gameName, const std::string& publisher) {
    if (!engine::Layer::init()) return false;
    _publisher = publisher;
    GAME_NAME = gameName;
    APP_NAME = gameName + "_android";
    URL_ADS = GatewayClient::url("SAds.get", {{"app_name", APP_NAME}});
    URL_QC = GatewayClient::url(
        "SQuangCao.get", {{"game_name", GAME_NAME}, {"platform", "android"}, {"publisher", publisher}});
    const float contentScale = engine::Director::getInstance()->getContentScaleFactor();
    HOST_IMG =
        GatewayClient::resourceUrl(contentScale == 1.0f ? "/lurenne/Quangcao/hd/" : "/lurenne/Quangcao/sd/");

    PromoSystem* promo = PromoSystem::system();
    // With 1000000 stored, a clock of 1086399 gives 86399 and nothing is requested; one second
    // later both requests go out. A missing time reads as 0, which makes the update due. The layer
    // is valid either way, hence true.
    if (promo->getCurrentTime() - promo->getLastTimeUpdate() < kUpdateInterval) return true;
    // Touches stay off: this layer covers the home scene and must never claim one.
    scheduleUpdate();
    loadAdsNetwork();
    loadPromotion();
    return true;
}

void OTFLayer::loadAdsNetwork() {
    engine::debugLog("Starting ads network update...");
    engine::debugLog("Fetching %s...", URL_ADS.c_str());
    GatewayClient::send(URL_ADS, "SAds.get", GatewayClient::Body::Json, &OTFLayer::onRequestCompletedAds);
}

void OTFLayer::onRequestCompletedAds(const GatewayReply& reply) {
    if (reply.outcome == GatewayReply::Outcome::Failed) {
        engine::debugLog(
            "Could not download ads net work file - is there an active internet connection available?");
        return;
    }
    engine::debugLog(" response ads net work %.*s", 512, reply.body.c_str());
    if (reply.outcome == GatewayReply::Outcome::Malformed) {
        engine::debugLog("Failed to ads net work : %s", reply.errors.c_str());
        return;
    }
    const auto& reset = OnlineHostCalls::current().resetAdsNetwork;
    // Each array element causes nine calls in the order of kAdsNetworkKeys, so two elements make
    // 18 calls, with the second element's values handed over last. Values that were missing or
    // mistyped are passed on as empty strings.
    for (const gateway::AdsNetworkValues& values : gateway::readAdsConfig(reply.json)) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (reset) reset(gateway::kAdsNetworkKeys[k], values[k].c_str());
        }
    }
    engine::debugLog("update ads network succes");
}

void OTFLayer::loadPromotion() {
    // Keeps one update running at a time. The flag is cleared by a failed catalogue request or by
    // finishUpdate, and a call made in between is dropped.
    if (isUpdating) return;
    isUpdating = true;
    GatewayClient::send(
        URL_QC, "SQuangCao.get", GatewayClient::Body::Json,
        [this](const GatewayReply& reply) { onRequestCompletedPromotion(reply); }, this);
}

void OTFLayer::onRequestCompletedPromotion(const GatewayReply& reply) {
    if (!reply.ok()) {
        isUpdating = false;
        unscheduleUpdate();
        return;
    }
    // Lets update() start on the queue. A catalogue with nothing to download goes to finishUpdate
    // on the next frame.
    _catalogueArrived = true;
    std::vector<std::string> rejected;
    const std::vector<gateway::PromoEntry> listed = gateway::readPromoCatalogue(reply.json, &rejected);
    for (const std::string& name : rejected) {
        engine::debugLog("promotion entry with picture \"%.*s\" skipped: no acceptable name or md5", 80,
                         name.c_str());
    }
    releaseBuiltEntries();
    _pictureNames.clear();
    std::set<std::string> queued;
    for (const gateway::PromoEntry& item : listed) {
        PromoObject* entry = PromoObject::create();
        entry->promo_link = item.link;
        entry->promo_img = item.img;
        entry->des = item.des;
        entry->md5 = item.md5;
        // create() returns an autoreleased object, and the entry has to last over many frames of
        // downloading. releaseBuiltEntries gives this reference back.
        entry->retain();
        builtEntries.push_back(entry);
        // Every listed name is noted, even if its download fails later, so that finishUpdate does
        // not delete an older file of that name.
        _pictureNames.push_back(item.img);
        // A picture is queued once however many entries name it: with a.png intact on disk and
        // b.png listed twice, skippedFiles rises by 1 and one download is queued. If two entries
        // give b.png different checksums, the first one's is used for the download, and
        // finishUpdate drops the entry that does not match.
        if (pictureMatches(writablePath() + item.img, item.md5)) {
            engine::debugLog("da co ko load nua");
            ++skippedFiles;
        } else if (queued.insert(item.img).second) {
            pendingDownloads.push_back({item.img, item.md5});
        }
    }
}

void OTFLayer::update(float /*dt*/) {
    if (!isUpdating || isRequesting || !_catalogueArrived) return;
    if (!pendingDownloads.empty()) {
        // Copied, since pop_front destroys the element and the callback needs the name and
        // checksum when the reply comes.
        const Download download = pendingDownloads.front();
        pendingDownloads.pop_front();
        // Set before sending, so that a reply delivered during the call could not have its reset
        // of the flag overwritten.
        isRequesting = true;
        GatewayClient::send(
            HOST_IMG + GatewayClient::percentEncode(download.name), "promotion picture",
            GatewayClient::Body::Text,
            [this, download](const GatewayReply& reply) { onPictureCompleted(reply, download); }, this,
            kMaxPictureBytes);
        return;
    }
    finishUpdate();
}

void OTFLayer::onPictureCompleted(const GatewayReply& reply, const Download& download) {
    // Cleared before any early return, otherwise update() would wait forever. A failed picture is
    // not retried; its entry falls out in finishUpdate.
    isRequesting = false;
    if (!reply.ok()) return;
    // Checked before writing, so a wrong body never replaces a file already on disk.
    if (md5Hex(reply.body) != download.md5) {
        engine::debugLog("promotion picture %s does not match its md5: not kept", download.name.c_str());
        return;
    }
    const std::string path = writablePath() + download.name;
    const std::vector<std::uint8_t> bytes(reply.body.begin(), reply.body.end());
    if (!engine::FileUtils::getInstance()->writeDataToFile(bytes, path)) {
        engine::debugLog("Failed to write file %s", path.c_str());
        return;
    }
    ++fetchedFiles;
}

void OTFLayer::finishUpdate() {
    isUpdating = false;
    _catalogueArrived = false;
    unscheduleUpdate();
    engine::debugLog("Fetched %d files, skipped %d files.", fetchedFiles, skippedFiles);
    engine::debugLog("OTF update finished - tap the screen to continue.");

    // Only entries whose picture is here and whole are listed.
    std::vector<PromoObject*> kept;
    // Hashes the files again from disk, which covers failed downloads and failed writes alike.
    for (PromoObject* entry : builtEntries) {
        if (pictureMatches(writablePath() + entry->promo_img, entry->md5)) kept.push_back(entry);
    }
    // The old catalogue, its file and the recorded time all stay, so the next layer built tries
    // again.
    if (kept.empty()) {
        releaseBuiltEntries();
        return;
    }

    // The nesting is root, "data", "Object", then one map per entry. PromoSystem::loaddata looks
    // for these same keys, so both must change together.
    engine::ValueVector objects;
    for (PromoObject* entry : kept) {
        engine::ValueMap fields;
        fields["gamename"] = entry->gamename;
        fields["promo_link"] = entry->promo_link;
        fields["promo_img"] = entry->promo_img;
        fields["des"] = entry->des;
        fields["md5"] = entry->md5;
        objects.emplace_back(std::move(fields));
    }
    engine::ValueMap data;
    data["Object"] = std::move(objects);
    engine::ValueMap root;
    root["data"] = std::move(data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeToFile(root, writablePath() + PromoSystem::kCatalogueFile)) {
        engine::debugLog("Could not open file for writing: %s", PromoSystem::kCatalogueFile);
        releaseBuiltEntries();
        return;
    }

    PromoSystem* promo = PromoSystem::system();
    const std::set<std::string> keep(_pictureNames.begin(), _pictureNames.end());
    // Must run before setCatalogue, while entries() still returns the old catalogue. With a.png
    // and b.png before and b.png and c.png now, only a.png is removed.
    for (PromoObject* old : promo->entries()) {
        const std::string path = PromoSystem::picturePath(old->promo_img);
        if (!path.empty() && !keep.count(old->promo_img) && files->isFileExist(path)) files->removeFile(path);
    }
    promo->setCatalogue(kept);
    char now[32];
    // Recorded last, so none of the early returns above counts as an update. getLastTimeUpdate
    // parses this decimal text.
    std::snprintf(now, sizeof now, "%lld", static_cast<long long>(promo->getCurrentTime()));
    engine::UserDefault::getInstance()->setStringForKey(PromoSystem::kLastUpdateKey, now);
    engine::UserDefault::getInstance()->flush();
    releaseBuiltEntries();
}

// Clearing the list makes a repeated call harmless, as when the destructor runs after
// finishUpdate.
void OTFLayer::releaseBuiltEntries() {
    for (PromoObject* entry : builtEntries) entry->release();
    builtEntries.clear();
}
