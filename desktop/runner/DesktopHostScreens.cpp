// The desktop's host screens: the game's own table, and cards built from the dialog kit.
#include "runner/DesktopHostScreens.h"

#include <array>
#include <map>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformSettings.h"
#include "runner/HostProperties.h"
#include "ui/BaseHomeScene.h"
#include "ui/DialogKit.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

namespace desktop {

namespace {

// Asked afresh on each call, as nothing is cached here.
bool vietnamese() {
    return engine::Application::getCurrentLanguageCode() == "vi";
}

const char* pick(const char* english, const char* vietnamese_) {
    return vietnamese() ? vietnamese_ : english;
}

// What earns each unlock entry, in the order of the unlock table.
constexpr std::array<const char*, 19> kMet = {
    "the ball",          "the square",   "the stone giant",    "the cloud",        "the tough runner",
    "the helicopter",    "the catapult", "the wall",           "the dinosaur",     "the pirate",
    "the shield runner", "the gunner",   "the growing shield", "the ball dropper", "the alien ship",
    "the tower",         "the tank",     "the cap wearer",     "the demon"};

// The running scene, when it is one that holds popups.
BaseHomeScene* popupScene() {
    // Null both when no scene is running and when the running one is of another kind, so callers
    // must test the result.
    return dynamic_cast<BaseHomeScene*>(engine::Director::getInstance()->getRunningScene());
}

// A card: a title, its lines, and a close button, dropped in over the running scene.
void showCard(const std::string& name, const std::string& title, const std::vector<std::string>& lines) {
    BaseHomeScene* scene = popupScene();
    // Without a scene that can hold popups, the request ends in a log line and no card is built.
    if (!scene) {
        engine::debugLog("host screen %s: no scene to show it over", name.c_str());
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    PopupTopLayer* popup = PopupTopLayer::create(DialogKit::kBackdrop);
    popup->setPosition(engine::Vec2::ZERO);
    // The name is what marks the popup as a dialog for code that looks for one through
    // DialogKit::dialogName, such as the layout check.
    DialogKit::nameDialog(popup, "host-" + name);
    engine::Sprite* panel = DialogKit::addPanel(popup, "bg_switch.png", win);
    const engine::Size b = panel->getContentSize();
    // The width left free, 130 units at each side of the centred title, keeps the text clear of
    // the close button, whose centre is 100 units from the right edge.
    DialogKit::addLabel(panel, title, DialogKit::kTitle, {0.5f, 0.5f}, {b.width / 2, b.height - 50},
                        {b.width - 260, 70});
    // The break goes before every line but the first, so the body has none at its end.
    std::string body;
    for (const std::string& line : lines) body += (body.empty() ? "" : "\n") + line;
    // The body's box follows the panel's height and ends 30 units below the title's. On a panel
    // 500 high it is centred at 210 and 350 high, reaching from 35 to 385, while the title's box
    // starts at 415.
    DialogKit::addLabel(panel, body, {DialogKit::kTextFont, 30, DialogKit::kTitleColour}, {0.5f, 0.5f},
                        {b.width / 2, (b.height - 100) / 2 + 10}, {b.width - 120, b.height - 150});
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the panel's origin, the button's position below can be given in the panel's
    // own units.
    menu->setPosition(engine::Vec2::ZERO);
    // The handler keeps a plain pointer to the scene, the same one that is given the popup below,
    // so the button closes the card on the scene that shows it.
    MenuItemSpriteScale* close =
        MenuItemSpriteScale::create("quit_switch.png", 0.95f, [scene](engine::Ref*) { scene->closePopup(); });
    close->setName("close");
    close->setPosition(b.width - 100, b.height - 50);
    menu->addChild(close);
    panel->addChild(menu, DialogKit::kPanelMenuZ);
    DialogKit::dropIn(panel, win);
    scene->showPopup(popup);
}

} // namespace

// Registers this object itself, not a copy, so it must stay at one address while registered.
DesktopHostScreens::DesktopHostScreens() {
    PlatformServices::setHostScreens(this);
}

// Clears the registration so that the services do not keep a pointer to a destroyed object. It
// does so whichever object is registered, so keep one instance at a time.
DesktopHostScreens::~DesktopHostScreens() {
    PlatformServices::setHostScreens(nullptr);
}

// The qualified call runs the base class's handler even if the scene's class has its own. Without
// a popup scene nothing happens.
void DesktopHostScreens::showLeaderboard() {
    // The service's best scores, as the result board's own button shows them.
    if (BaseHomeScene* scene = popupScene()) scene->BaseHomeScene::highScoreButtonHandler(nullptr);
}

void DesktopHostScreens::showAchievements() {
    // The file is read on each showing, so the card reflects what has been written to it by then.
    const std::string record = engine::FileUtils::getInstance()->getStringFromFile(
        engine::FileUtils::getInstance()->getWritablePath() + "GameServices.properties");
    showCard("achievements", pick("Achievements", "Thành tích"), achievementLines(record, vietnamese()));
}

void DesktopHostScreens::showPage(Page page, const std::string& detail) {
    // Each text is split into lines by hand, and the two languages may break at different words,
    // so a pair must be changed together. Only the social page uses the detail.
    switch (page) {
    case Page::Rating:
        showCard(
            "rating", pick("Rate the game", "Đánh giá"),
            {pick("On a phone this opens the game's page", "Trên điện thoại, nút này mở trang"),
             pick("in the store, where the player rates it.", "của trò chơi trong cửa hàng để đánh giá.")});
        break;
    case Page::SocialPage:
        showCard("social", pick("The game's page", "Trang của trò chơi"),
                 {pick("On a phone this opens the game's page", "Trên điện thoại, nút này mở trang"),
                  pick("on the social network:", "của trò chơi trên mạng xã hội:"), detail});
        break;
    case Page::Store:
        showCard("store", pick("More games", "Trò chơi khác"),
                 {pick("On a phone this opens the publisher's", "Trên điện thoại, nút này mở trang"),
                  pick("page in the store.", "của nhà phát hành trong cửa hàng.")});
        break;
    }
}

// Takes the record's text and the language as arguments, so the result depends on neither the file
// nor the running application. An empty record gives zero counts, not an empty list.
std::vector<std::string> DesktopHostScreens::achievementLines(const std::string& record, bool vi) {
    const std::map<std::string, std::string> stored = readProperties(record);
    std::vector<std::string> lines;
    std::string met;
    int unlocked = 0;
    for (std::size_t i = 0; i < kMet.size(); ++i) {
        // One index reads both tables, so they must keep the same order, and the identifier table
        // needs at least as many entries as kMet. A null identifier is skipped but still counts in
        // the total.
        const char* id = PlatformSettings::unlockAchievements[i];
        // The key's presence is enough; its value is not looked at.
        if (!id || !stored.contains(std::string("unlocked.") + id)) continue;
        ++unlocked;
        met += (met.empty() ? "" : ", ") + std::string(kMet[i]);
    }
    // Two unlocked entries give "Met 2 of 19: the ball, the wall". With none, the colon and the
    // list are left out.
    lines.push_back((vi ? "Đã gặp " : "Met ") + std::to_string(unlocked) + (vi ? " trên " : " of ") +
                    std::to_string(kMet.size()) + (met.empty() ? "" : ": " + met));
    // The counted ones share their steps; each identifier ends in its goal ("vornel.play.50").
    auto counted = [&](const char* what, const auto& ids) {
        // The stored steps are shown as text, never parsed, and "0" stands when no identifier has
        // any. If several have, the last one in the table wins. Identifiers ending in .50 and .100
        // with 12 steps stored give "Runs played: 12 of 50 / 100".
        std::string steps = "0", goals;
        for (const char* id : ids) {
            const std::string name = id;
            if (const auto at = stored.find("steps." + name); at != stored.end()) steps = at->second;
            goals += (goals.empty() ? "" : " / ") + name.substr(name.rfind('.') + 1);
        }
        lines.push_back(std::string(what) + " " + steps + (vi ? " trên " : " of ") + goals);
    };
    // Each call appends one line, so the order of the calls is the order on the card.
    counted(vi ? "Lượt chơi:" : "Runs played:", PlatformSettings::incrementAchievementsKind0);
    counted(vi ? "Quà mỗi ngày:" : "Daily gifts:", PlatformSettings::incrementAchievementsKind1);
    return lines;
}

} // namespace desktop
