// The cross-promotion catalogue ("saveQC.plist" in the writable directory) and the quit popup,
// which offers one entry picked at random next to its quit, rate and close buttons.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Types.h"

class PopupTopLayer;
class PromoObject;

class PromoSystem {
public:
    static constexpr const char* kCatalogueFile = "saveQC.plist";
    static constexpr const char* kLastUpdateKey = "LAST_UPDATE_PROMOTE";

    // Created on first use, which loads the catalogue; never released.
    static PromoSystem* system();
    virtual ~PromoSystem();

    void initPromoSystem();
    // Replaces the catalogue with the entries of a catalogue file; a file without "data" gives
    // none. Entries keep their file order, keyed 0, 1, ...
    void loaddata(const std::string& path);
    // Replaces the catalogue (retains the entries).
    void setCatalogue(const std::vector<PromoObject*>& entries);
    // A random entry, or null when there are none.
    PromoObject* getRandomAds();
    std::size_t count() const { return _catalogue.size(); }
    // Entries in key order.
    std::vector<PromoObject*> entries() const;

    // "LAST_UPDATE_PROMOTE" in seconds (0 when absent or not a number); the clock's seconds.
    std::int64_t getLastTimeUpdate();
    std::int64_t getCurrentTime();

    // The popup (0, 0, 0, 200) with its quit, rate and close buttons; with a promotion when an
    // entry is picked whose picture is in the writable directory and loads. `scale` is not
    // used. Autoreleased; remembered as the current popup.
    PopupTopLayer* creatQuitPopup(float scale, const engine::MenuItem::Callback& closeCallback);
    // The promotion's title and picture over the quit buttons, when an entry's picture loads.
    bool addPromotion(engine::Node* inner, engine::Menu* menu, engine::Size win);

    void exitButtonHandler(engine::Ref* sender);
    void rateButtonHandler(engine::Ref* sender);
    // Opens the promoted game through the host; only market:// and https:// links are opened.
    void promoButtonHandler(engine::Ref* sender, const std::string& link);

    PopupTopLayer* currentPopup = nullptr; // not owned

    // The writable directory's path of a picture named by the catalogue, or "" for a name that
    // is no acceptable picture name.
    static std::string picturePath(const std::string& name);

private:
    PromoSystem() = default;
    void clear();
    std::unordered_map<int, PromoObject*> _catalogue; // retained
};
