// The high-score table: layout, the rows from the service, the login button.
#include "scenes/HighScore.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "online/AccountSystem.h"
#include "online/GatewayReplies.h"
#include "online/HighScoreSystem.h"
#include "persistence/UserData.h"
#include "scenes/ToastSystem.h"
#include "ui/Language.h"
#include "ui/MenuItemSpriteScale.h"

namespace {

// The bitmap font behind each label made through bitmapLabel: the status line, the player's own
// score and the cell texts.
constexpr const char* kFont = "stickman.fnt";
// Child tags inside a cell. tableCellAtIndex sets them when it builds a cell and looks the labels
// up by them when it refills one, so both paths must go on using the same three values.
enum CellTag { kRankTag = 1, kNameTag = 2, kScoreTag = 3 };

engine::Label* bitmapLabel(const std::string& text) {
    return engine::Label::createWithBMFont(kFont, text, engine::TextHAlignment::LEFT, 0, engine::Vec2::ZERO);
}

// Used for new and reused cells alike, so the two can't show a row differently. A tag other than
// rank or name yields the score, so a new column needs its own case here.
std::string rowText(int tag, const ScoreData& row) {
    switch (tag) {
    case kRankTag:
        return std::to_string(row.rank);
    case kNameTag:
        // Cut on a character boundary, because a plain byte cut could split a multi-byte UTF-8
        // letter, such as a Vietnamese one, and leave an invalid string for the label.
        return gateway::cutUtf8(row.username, HighScore::kNameBytes);
    default:
        return std::to_string(row.score);
    }
}

} // namespace

CustomTableViewCell* CustomTableViewCell::create() {
    return engine::createNode<CustomTableViewCell>();
}

HighScore* HighScore::create() {
    return engine::createNode<HighScore>();
}

// Reserves room for the largest table onReceiveData will keep, so filling the rows never
// reallocates the vector.
HighScore::HighScore() {
    winSize = engine::Director::getInstance()->getWinSize();
    rows.reserve(kMaxRows);
}

HighScore::~HighScore() {
    stopListening(); // a layer destroyed without leaving must not stay a listener
}

// Must run before rows arrive if the status line is to show progress; onReceiveData checks
// statusLabel for null for that reason. addBackgroundAndHeadings comes first because it sets
// scaleY, which the button and score positions below multiply by.
void HighScore::initHighScore(const engine::MenuItem::Callback& onClose) {
    closeCallback = onClose;
    const float h = winSize.height;
    engine::Sprite* background = addBackgroundAndHeadings();
    const engine::Size bgSize = background->getContentSize();

    std::vector<engine::MenuItem*> items;
    MenuItemSpriteScale* close = MenuItemSpriteScale::create("quit-over.png", 0.9f, closeCallback);
    close->setPosition(30, h - 30);
    close->setName("close");
    items.push_back(close);
    // Without a login the button is made and loginButton set; otherwise the pointer stays null,
    // which the score label below and onLoginMessage both test.
    if (!AccountSystem::system()->isLogin()) {
        loginButton = MenuItemSpriteScale::create(
            "hs-login.png", 0.93f, [this](engine::Ref* sender) { loginButtonClicked(sender); });
        loginButton->setAnchorPoint({1.0f, 0.5f});
        // With the anchor on the right edge, x = width + 5 puts the left edge 5 from the screen's
        // side. A button 120 wide spans 5 to 125.
        loginButton->setPosition(loginButton->getContentSize().width + 5, 40 * scaleY);
        loginButton->setName("login");
        items.push_back(loginButton);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(engine::Vec2::ZERO);
    addChild(menu);

    statusLabel = bitmapLabel("loading ...");
    // A child of the background, so it is placed in the picture's own unscaled size and stretches
    // with it. Multiplying by scaleY here would apply the stretch twice.
    statusLabel->setPosition(bgSize.width / 2, bgSize.height / 2);
    statusLabel->setName("status");
    background->addChild(statusLabel);

    char text[64];
    // The fixed text takes 13 characters and a 32-bit number at most 11, so with the terminator 25
    // of the 64 bytes can be used.
    std::snprintf(text, sizeof text, "Your score:  %d", UserData::getHighScore());
    yourScoreLabel = bitmapLabel(text);
    yourScoreLabel->setAnchorPoint({0.0f, 0.5f});
    // Right of the login button when there is one, which would cover it at 90.
    const float left = loginButton ? loginButton->getBoundingBox().getMaxX() + 10.0f : 0.0f;
    // A login button ending at 125 gives left = 135, so the label starts there. One ending at 65
    // gives 75, and with no button left is 0; both fall back to 90.
    yourScoreLabel->setPosition(std::max(90.0f, left), 50 * scaleY);
    yourScoreLabel->setName("your score");
    addChild(yourScoreLabel);
}

engine::Sprite* HighScore::addBackgroundAndHeadings() {
    const float w = winSize.width;
    const float h = winSize.height;
    engine::Sprite* background = engine::Sprite::create("bg.jpg");
    const engine::Size bgSize = background->getContentSize();
    // Stretches only, each axis on its own: a screen 480 high over a picture 320 high gives scaleY
    // = 1.5, and the heading at 290 moves to 435. A smaller screen leaves the factor at 1. The
    // check for a positive size keeps an empty picture from causing a division by zero.
    if (bgSize.height > 0.0f && h > bgSize.height) {
        scaleY = h / bgSize.height;
        background->setScaleY(scaleY);
    }
    if (bgSize.width > 0.0f && w > bgSize.width) {
        scaleX = w / bgSize.width;
        background->setScaleX(scaleX);
    }
    background->setPosition(w / 2, h / 2);
    addChild(background, -1);

    struct Column {
        const char* frame;
        engine::Vec2 anchor;
        engine::Vec2 position;
    };
    const Column columns[] = {
        {"highscore text.png", {0.5f, 0.5f}, {w / 2, 290 * scaleY}},
        {"rank text.png", {0.0f, 0.5f}, {0, 250 * scaleY}},
        {"user text.png", {0.5f, 0.5f}, {w / 2, 250 * scaleY}},
        {"score text.png", {1.0f, 0.5f}, {w, 250 * scaleY}},
    };
    for (const Column& column : columns) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(column.frame);
        sprite->setAnchorPoint(column.anchor);
        sprite->setPosition(column.position);
        // At the background's depth but added after it, which keeps the headings in front of the
        // picture and behind the buttons and labels.
        addChild(sprite, -1);
    }
    return background;
}

// The stored best goes out before the rows are requested. Each listener is added before an answer
// is needed from it: here, before getHighScore, so a reply given during that call is not lost.
void HighScore::onEnter() {
    engine::Layer::onEnter();
    HighScoreSystem::system()->pushHighscore();
    HighScoreSystem::system()->addListener(this);
    HighScoreSystem::system()->getHighScore(0);
    AccountSystem::system()->addListener(this);
}

void HighScore::onExit() {
    HighScoreSystem::system()->removeListener(this);
    engine::Layer::onExit();
    AccountSystem::system()->removeListner(this);
}

// Run from the destructor, also after a normal onExit that has already removed both listeners, so
// removing an absent listener has to stay harmless.
void HighScore::stopListening() {
    HighScoreSystem::system()->removeListener(this);
    AccountSystem::system()->removeListner(this);
}

// Replaces the whole table with each good delivery. A failed one returns early and leaves earlier
// rows and their view untouched.
void HighScore::onReceiveData(int status, int /*tag*/, ScoreData** entries, int count) {
    if (status <= 0) {
        if (statusLabel) statusLabel->setString("Loading error");
        return;
    }
    rows.clear();
    // Stops at the smaller of count and kMaxRows; a null array or a count of zero or less gives an
    // empty table. Rows are copied, so the table doesn't depend on the caller's array afterwards.
    // Null entries are skipped and the rest close up, which is harmless to the ranks shown, since
    // each row carries its own.
    for (int i = 0; entries && i < count && i < kMaxRows; ++i) {
        if (entries[i]) rows.push_back(std::make_unique<ScoreData>(*entries[i]));
    }
    // One view, reloaded: a view per delivery would stack up, each reading these rows.
    if (!tableView) {
        tableView = engine::TableView::create(this, engine::Size(winSize.width, 150));
        tableView->setDirection(engine::ScrollView::Direction::VERTICAL);
        tableView->setPosition(0, 60 * scaleY);
        tableView->setDelegate(this);
        tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
        tableView->setName("table");
        addChild(tableView);
    }
    // Only after rows is complete, because the view calls back into numberOfCellsInTableView and
    // tableCellAtIndex, which read it.
    tableView->reloadData();
    if (statusLabel) statusLabel->setString(" ");
}

// The button is hidden and disabled, not removed, so it stays a child of the menu and loginButton
// stays valid for later calls.
void HighScore::onLoginMessage(int code, const char* /*username*/, const char* /*password*/) {
    if (code > 0 && loginButton) {
        loginButton->setEnabled(false);
        loginButton->setVisible(false);
    }
}

void HighScore::onLoginSynced(bool succeeded) {
    if (succeeded) return;
    ToastSystem::system()->showText(getTextMuliLanguage("Login failed, please try again",
                                                        "Đăng nhập không thành công, hãy thử lại",
                                                        engine::Application::getCurrentLanguageCode()));
}

void HighScore::loginButtonClicked(engine::Ref* /*sender*/) {
    AccountSystem::system()->showLogin();
}

// Fixed for every index. The 40 sets the row spacing, so the view's height of 150 shows three and
// three quarter rows. The labels are placed by screen width and may reach past the 60.
engine::Size HighScore::tableCellSizeForIndex(engine::TableView* /*table*/, ssize_t /*idx*/) {
    return {60, 40};
}

ssize_t HighScore::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return static_cast<ssize_t>(rows.size());
}

engine::TableViewCell* HighScore::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // The negative test comes first: cast to an unsigned size, -1 would become a huge number. Past
    // the end there is no row to read, so no cell is given.
    if (idx < 0 || static_cast<std::size_t>(idx) >= rows.size()) return nullptr;
    const ScoreData& row = *rows[static_cast<std::size_t>(idx)];
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        // A reused cell still holds the texts of the row it showed before, so all three are
        // rewritten. Positions stay, since they depend only on the screen width and the fixed cell
        // height.
        for (int tag : {kRankTag, kNameTag, kScoreTag}) {
            if (auto* label = dynamic_cast<engine::Label*>(cell->getChildByTag(tag))) {
                label->setString(rowText(tag, row));
            }
        }
        return cell;
    }
    cell = CustomTableViewCell::create();
    // Set before the height is read for the labels: 40 gives h / 2 = 20, the middle of the row.
    cell->setContentSize(tableCellSizeForIndex(table, idx));
    const float h = cell->getContentSize().height;
    struct Column {
        int tag;
        engine::Vec2 anchor;
        engine::Vec2 position;
    };
    const Column columns[] = {
        {kRankTag, {0.0f, 0.5f}, {20, h / 2}},
        {kNameTag, {0.0f, 0.5f}, {winSize.width / 3, h / 2}},
        {kScoreTag, {1.0f, 0.5f}, {winSize.width - 20, h / 2}},
    };
    // On a screen 480 wide the rank starts at 20, the name at 160, and the score, anchored on its
    // right, ends at 460.
    for (const Column& column : columns) {
        engine::Label* label = bitmapLabel(rowText(column.tag, row));
        label->setAnchorPoint(column.anchor);
        label->setPosition(column.position);
        label->setTag(column.tag);
        cell->addChild(label);
    }
    return cell;
}
