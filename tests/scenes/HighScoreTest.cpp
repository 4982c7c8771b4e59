// The high-score table over a loopback service: rows, the hundred-row limit, names cut at whole
// characters, repeated deliveries, the error text and the login button.
#include <gmock/gmock.h>

#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TableView.h"
#include "online/AccountSystem.h"
#include "online/HighScoreSystem.h"
#include "online/OnlineTestSupport.h"
#include "scenes/HighScore.h"
#include "scenes/ToastSystem.h"
#include "ui/MenuItemSpriteScale.h"

namespace {

using engine::testing::EngineHarness;
using online_test::GatewayTestServer;
using online_test::Replies;
using online_test::Reply;

// Drives a HighScore layer from two sides: through replies of a loopback gateway, and by calling
// the HighScoreSystem and AccountSystem callbacks directly. The fixture puts the layer in a
// running scene, and the tests pump the harness, then read the layer's labels, cells and login
// button. The layer has no table until rows arrive, so a test waits for rows or delivers them
// before it reads cells. The gateway address must be set before the layer is shown. The rows for a
// gateway reply are built here as a JSON array.
std::string table(const std::vector<std::pair<std::string, int>>& rows) {
    Json::Value array(Json::arrayValue);
    for (const auto& [name, score] : rows) {
        Json::Value row;
        row["hs_username"] = name;
        // Scores travel as JSON strings: 900 is sent as "900".
        row["hs_score"] = std::to_string(score);
        array.append(row);
    }
    return array.toStyledString();
}

class HighScoreTest : public online_test::OnlineTest {
protected:
    // A table shown in a scene of its own, as the scene base's popup shows it.
    HighScore* show() {
        engine::Scene* scene = engine::Scene::create();
        // The scene runs before the layer joins it. The scene then keeps the layer alive, so the
        // returned pointer is good only while the layer stays its child.
        harness.runScene(scene);
        HighScore* layer = HighScore::create();
        layer->initHighScore([](engine::Ref*) {});
        scene->addChild(layer);
        return layer;
    }
    // A missing table, cell or label gives "<no cell>", so a failed expectation prints text and no
    // null is followed. Tag 1 is the rank, 2 the name and 3 the score.
    static std::string cellText(HighScore* layer, ssize_t row, int tag) {
        engine::TableViewCell* cell = layer->tableView ? layer->tableView->cellAtIndex(row) : nullptr;
        auto* label = cell ? cell->getChildByTag<engine::Label>(tag) : nullptr;
        return label ? label->getString() : "<no cell>";
    }
    // Searches the whole layer and not just the tableView field, so a second table left behind by
    // a reload would be counted.
    static std::vector<engine::TableView*> tables(HighScore* layer) {
        return EngineHarness::findAllOf<engine::TableView>(layer);
    }
};

TEST_F(HighScoreTest, RowsFromTheServiceAreListedTopDownUpToAHundred) {
    // Names are cut to 20 bytes. The 25 letters end at "t"; in the second name the two-byte "é"
    // fills bytes 20 and 21, so it is dropped whole and 19 bytes remain.
    std::vector<std::pair<std::string, int>> rows = {
        {"abcdefghijklmnopqrstuvwxy", 900},                // 25 bytes of ASCII
        {std::string(19, 'e') + "\xC3\xA9" + "tail", 800}, // the 20th byte starts "é"
    };
    // Brings the list to 150 rows with falling scores, from 698 down to 551.
    for (int i = 2; i < 150; ++i) rows.emplace_back("p" + std::to_string(i), 700 - i);
    GatewayTestServer server([&](const std::string& target) {
        return GatewayTestServer::apiOf(target) == "SHighScore.get" ? Replies::ok(table(rows))
                                                                    : Replies::ok(R"({"status":0})");
    });
    useServer(server);

    HighScore* layer = show();
    EXPECT_EQ(layer->statusLabel->getString(), "loading ...");
    ASSERT_TRUE(waitFor([&] { return layer->tableView != nullptr; }));

    EXPECT_EQ(layer->numberOfCellsInTableView(layer->tableView), 100);
    // The rows past the hundredth are not kept in the layer either, so the last rank is 100
    // although 150 rows were sent.
    EXPECT_EQ(layer->rows.back()->rank, 100);
    EXPECT_EQ(layer->statusLabel->getString(), " ");
    EXPECT_EQ(cellText(layer, 0, 1), "1");
    EXPECT_EQ(cellText(layer, 0, 2), "abcdefghijklmnopqrst");
    EXPECT_EQ(cellText(layer, 0, 3), "900");
    EXPECT_EQ(cellText(layer, 1, 1), "2");
    EXPECT_EQ(cellText(layer, 1, 2), std::string(19, 'e'));
    // Top-down: the first row is the highest cell.
    const float first = EngineHarness::worldBox(layer->tableView->cellAtIndex(0)).getMidY();
    const float second = EngineHarness::worldBox(layer->tableView->cellAtIndex(1)).getMidY();
    // World y grows upwards, so the row listed first has the larger middle y.
    EXPECT_GT(first, second);
    EXPECT_THAT(server.targetsFor("SUser.getrandom"), ::testing::SizeIs(1)) << "no account yet: one is made";
}

TEST_F(HighScoreTest, EveryDeliveryReloadsTheOneTable) {
    HighScore* layer = show();
    ScoreData a{1, "alpha", 30}, b{2, "beta", 20}, c{1, "gamma", 10};
    ScoreData* firstRows[] = {&a, &b};
    ScoreData* secondRows[] = {&c};
    HighScoreSystem::system()->onReceiveData(1, 0, firstRows, 2);
    // One row after two: the new delivery replaces the old rows and does not add to them.
    HighScoreSystem::system()->onReceiveData(1, 0, secondRows, 1);
    harness.step(3);
    ASSERT_EQ(tables(layer).size(), 1u);
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->tableView), 1);
    EXPECT_EQ(cellText(layer, 0, 2), "gamma");
    // Row 1 held "beta" after the first delivery and must have no cell now.
    EXPECT_EQ(cellText(layer, 1, 2), "<no cell>");

    // Empty, then a failure: the table stays, empty, and the error is told.
    HighScoreSystem::system()->onReceiveData(1, 0, nullptr, 0);
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->tableView), 0);
    EXPECT_EQ(layer->statusLabel->getString(), " ");
    // A failure comes with a count of -1, unlike the count of 0 for an empty table, which leaves
    // the status blank.
    HighScoreSystem::system()->onReceiveData(-1, -1, nullptr, -1);
    EXPECT_EQ(layer->statusLabel->getString(), "Loading error");
    harness.step(2);
}

TEST_F(HighScoreTest, AFailedFetchShowsTheErrorAndNoTable) {
    GatewayTestServer server([](const std::string&) { return Replies::error(500); });
    useServer(server);
    HighScore* layer = show();
    ASSERT_TRUE(settle());
    EXPECT_EQ(layer->statusLabel->getString(), "Loading error");
    EXPECT_TRUE(tables(layer).empty());
}

TEST_F(HighScoreTest, TheLoginButtonOpensTheDialogAndGoesAfterALogin) {
    // Nothing listens on this port, so the requests that follow a login fail too.
    useBase("http://127.0.0.1:" + std::to_string(GatewayTestServer::closedPort()));
    HighScore* layer = show();
    ASSERT_NE(layer->loginButton, nullptr);
    harness.advance(0.2f);
    const engine::Rect box = EngineHarness::worldBox(layer->loginButton);
    harness.tap({box.getMidX(), box.getMidY()});
    EXPECT_THAT(host.loginDialogs, ::testing::SizeIs(1));

    // The first argument is the dialog's outcome: 0 for cancelled, 1 for a login with name and
    // password.
    AccountSystem::system()->onLoginMessage(0, nullptr, nullptr);
    EXPECT_TRUE(layer->loginButton->isVisible()) << "a cancelled dialog leaves the button";
    AccountSystem::system()->onLoginMessage(1, "ann", "pw");
    EXPECT_FALSE(layer->loginButton->isVisible());
    EXPECT_FALSE(layer->loginButton->isEnabled());

    // The tie cannot reach the service: the player is told.
    ASSERT_TRUE(settle());
    ASSERT_NE(ToastSystem::system()->label, nullptr);
    EXPECT_EQ(ToastSystem::system()->label->getString(), "Login failed, please try again");

    // Stores the login directly, since the tie above failed. A layer built afterwards has no
    // button at all, whereas the earlier layer only hid and disabled its own.
    AccountSystem::system()->saveAccountLogin("ann");
    EXPECT_EQ(show()->loginButton, nullptr) << "a logged-in player sees no login button";
}

TEST_F(HighScoreTest, ALayerThatHasGoneHearsNothing) {
    GatewayTestServer server([](const std::string&) { return Replies::late("[]", 100); });
    useServer(server);
    HighScore* layer = show();
    layer->removeFromParent(); // released before its rows arrive
    ASSERT_TRUE(settle());
    // Both routes into a layer are used after it has gone. There is nothing to compare: the test
    // passes if neither call reaches the released layer.
    AccountSystem::system()->onLoginMessage(1, "ann", "pw");
    ScoreData row{1, "x", 1};
    ScoreData* rows[] = {&row};
    HighScoreSystem::system()->onReceiveData(1, 0, rows, 1);
    ASSERT_TRUE(settle());
}

} // namespace
