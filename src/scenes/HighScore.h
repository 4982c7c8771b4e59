// The service's high-score table, shown in the scene base's popup: while shown it sends the
// stored best score, fetches the first hundred rows and lists them; without a login it offers
// the host's login dialog.
#pragma once

#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/TableView.h"
#include "online/AccountListener.h"
#include "online/HighScoreListener.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine
class MenuItemSpriteScale;

// A row of the table.
class CustomTableViewCell : public engine::TableViewCell {
public:
    static CustomTableViewCell* create();
};

class HighScore : public engine::Layer,
                  public HighScoreListener,
                  public AccountListener,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate {
public:
    static HighScore* create();
    HighScore();
    ~HighScore() override;

    static constexpr int kMaxRows = 100;
    // Names are shown cut to this many bytes, at a whole UTF-8 character.
    static constexpr std::size_t kNameBytes = 20;

    // `closeCallback` is what the close button calls (the scene base's highScoreExitCallback).
    virtual void initHighScore(const engine::MenuItem::Callback& closeCallback);
    // The background, stretched to the screen (setting scaleX and scaleY), and the headings.
    engine::Sprite* addBackgroundAndHeadings();

    void onReceiveData(int status, int tag, ScoreData** entries, int count) override;
    void onLoginMessage(int code, const char* username, const char* password) override;
    // A refused or failed tie is told with a toast.
    void onLoginSynced(bool succeeded) override;

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    void onEnter() override;
    void onExit() override;

    void loginButtonClicked(engine::Ref* sender);

    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Made on the first delivery of rows and reloaded on every later one. A child.
    engine::TableView* tableView = nullptr;
    engine::Size winSize;
    engine::Label* yourScoreLabel = nullptr;
    engine::Label* statusLabel = nullptr;
    MenuItemSpriteScale* loginButton = nullptr; // only while no login has been made
    std::vector<std::unique_ptr<ScoreData>> rows;
    engine::MenuItem::Callback closeCallback;

private:
    void stopListening();
};
