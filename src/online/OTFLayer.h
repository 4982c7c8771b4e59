// The remote configuration layer: added to the home scene, it hands the ad networks'
// identifiers from the web service to the host (at most once a day), and then refreshes the
// promotion catalogue and its pictures, one download per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/Layer.h"

struct GatewayReply;
class PromoObject;

// Process-wide, rebuilt whenever a configuration layer is built.
extern std::string GAME_NAME;
extern std::string APP_NAME;
extern std::string URL_ADS;
extern std::string URL_QC;
extern std::string HOST_IMG;

class OTFLayer : public engine::Layer {
public:
    // A container node holding a new, initialised layer; the home scene adds it.
    static engine::Node* scene(const std::string& gameName, const std::string& publisher);
    static OTFLayer* create(const std::string& gameName, const std::string& publisher);
    ~OTFLayer() override;

    bool initWithNames(const std::string& gameName, const std::string& publisher);

    void loadAdsNetwork();
    // Uses nothing of any layer: it also runs after the home scene has gone.
    static void onRequestCompletedAds(const GatewayReply& reply);

    // The promotion content update: the catalogue request, then one picture at a time.
    void loadPromotion();
    void onRequestCompletedPromotion(const GatewayReply& reply);
    void update(float dt) override;

    // Picture downloads are kept under this size.
    static constexpr std::size_t kMaxPictureBytes = 4u << 20;
    // The configuration is fetched again once this long has passed since the last update.
    static constexpr std::int64_t kUpdateInterval = 86400;

    bool isUpdating = false;   // a content update is running
    bool isRequesting = false; // a download is in flight
    int skippedFiles = 0;
    int fetchedFiles = 0;

    struct Download {
        std::string name; // picture file name
        std::string md5;
    };
    std::deque<Download> pendingDownloads;
    std::vector<PromoObject*> builtEntries; // retained

private:
    OTFLayer() = default;
    void onPictureCompleted(const GatewayReply& reply, const Download& download);
    void finishUpdate();
    void releaseBuiltEntries();

    std::string _publisher;
    bool _catalogueArrived = false;
    std::vector<std::string> _pictureNames; // of the entries being built, to keep on disk
};
