// The card of the desktop host's simulated video: shown over the window when the game asks the
// host for its video, counting the host's seconds down, "skip" for a skipped one, gone at the
// close notification; and the host's settings as the host reads them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/OutsideWorld.h"
#include "engine/Scene.h"
#include "gameplay/GameplayTestSupport.h"
#include "platform/VideoAds.h"
#include "platform/VideoNotifications.h"
#include "runner/DesktopVideoCard.h"
#include "runner/HostProperties.h"
#include "ui/DialogKit.h"

namespace {

using desktop::DesktopVideoCard;

engine::Label* findLabel(engine::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (auto* label = dynamic_cast<engine::Label*>(node); label && node->getName() == name) return label;
    for (engine::Node* child : node->getChildren())
        if (engine::Label* found = findLabel(child, name)) return found;
    return nullptr;
}

class DesktopVideoCardTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        harness.runScene(engine::Scene::create());
        VideoAds::videoIdAvailable = 1; // the host's own video, as a successful check leaves it
    }

    // A frame as the runner runs it: the host's answers due now are delivered, then drawn.
    void frameAt(double seconds) {
        now = seconds;
        engine::OutsideWorld::instance().beginFrame();
        harness.step();
    }

    std::string countdown(const DesktopVideoCard& card) {
        engine::Label* label = findLabel(card.card(), "countdown");
        return label ? label->getString() : "(no countdown)";
    }

    double now = 100.0;
    DesktopVideoCard::Clock clock = [this] { return now; };
};

TEST_F(DesktopVideoCardTest, TheGamesVideoShowsACardCountingTheHostsSecondsUntilTheCloseArrives) {
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        now = 100.0;
        DesktopVideoCard card(clock, DesktopVideoCard::Settings{3.0, watched});
        ASSERT_EQ(card.card(), nullptr);
        ASSERT_TRUE(VideoAds::system()->showVideoAds());
        engine::Node* shown = card.card();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(DialogKit::dialogName(shown), "host-video");
        EXPECT_EQ(countdown(card), "video 3");
        EXPECT_EQ(findLabel(shown, "skip") != nullptr, !watched);
        // Drawn over the scene, not part of it: nothing of the run sees it.
        EXPECT_EQ(shown->getParent(), nullptr);

        const std::pair<double, const char*> frames[] = {{100.5, "video 3"},
                                                         {101.0, "video 2"},
                                                         {102.2, "video 1"},
                                                         {103.0, "video 0"},
                                                         {104.0, "video 0"}};
        for (const auto& [at, text] : frames) {
            frameAt(at);
            EXPECT_EQ(countdown(card), text) << at;
        }
        // The host plays one video at a time: a second ask keeps the card and its count.
        VideoAds::system()->showVideoAds();
        EXPECT_EQ(card.card(), shown);

        // The reward alone leaves it; the close takes it away.
        postVideoNotificationOnMainThread(EVENT_REWARD_WATCH_VIDEO, watched);
        frameAt(104.1);
        EXPECT_EQ(card.card(), shown);
        postVideoNotificationOnMainThread(EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true);
        frameAt(104.2);
        EXPECT_EQ(card.card(), nullptr);

        // The next video counts from the full length again.
        VideoAds::system()->showVideoAds();
        EXPECT_EQ(countdown(card), "video 3");
    }
    // Gone with the card's owner, the game's path shows nothing.
    VideoAds::system()->showVideoAds();
    frameAt(200.0);
}

TEST_F(DesktopVideoCardTest, ASecondsLengthWithAFractionCountsItsStartedSecond) {
    DesktopVideoCard card(clock, DesktopVideoCard::Settings{1.5, true});
    VideoAds::system()->showVideoAds();
    EXPECT_EQ(countdown(card), "video 2");
    frameAt(100.6);
    EXPECT_EQ(countdown(card), "video 1");
    frameAt(101.5);
    EXPECT_EQ(countdown(card), "video 0");
}

TEST(DesktopVideoCardSettings, AreReadAsTheHostReadsThem) {
    struct Case {
        const char* name;
        std::string file;
        double seconds;
        bool watched;
    };
    const Case cases[] = {
        {"no file", "", 3.0, true},
        {"as written", "vornel.video.seconds=5\nvornel.video.watched=false\n", 5.0, false},
        {"fractions, blanks, TRUE", "vornel.video.seconds = 0.25 \nvornel.video.watched: TRUE\r\n", 0.25,
         true},
        {"1 is true", "vornel.video.watched=1\n", 3.0, true},
        {"anything else is a skip", "vornel.video.watched=yes\n", 3.0, false},
        {"not a number keeps 3 s", "vornel.video.seconds=soon\n", 3.0, true},
        {"a negative length keeps 3 s", "vornel.video.seconds=-2\n", 3.0, true},
        {"zero is a length", "vornel.video.seconds=0\n", 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DesktopVideoCard::Settings s = DesktopVideoCard::settingsOf(desktop::readProperties(c.file));
        EXPECT_DOUBLE_EQ(s.seconds, c.seconds);
        EXPECT_EQ(s.watched, c.watched);
    }
}

} // namespace
