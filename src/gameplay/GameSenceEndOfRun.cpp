// The end of a run, revival and pause: the death offer and its three dialogs, the revival, the
// stored and submitted score, the pause and free-gem dialogs, and the back key.
//
// The video's notifications may come from an SDK's thread and in either order (closed before
// or after the reward), late, or twice; every handler acts only while the offer it answers is
// still open, and play never resumes while the run is over or another dialog is stored.
#include "gameplay/GameSence.h"

#include <sys/types.h> // ssize_t, for the "%zd" of the reward line

#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Sprite.h"
#include "objects/GameController.h"
#include "objects/Player.h"
#include "objects/enemies/Enemy.h"
#include "persistence/UserData.h"
#include "platform/AnalyticsEvents.h"
#include "platform/ButtonPlatformSupport.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformSettings.h"
#include "platform/VideoAds.h"
#include "scenes/DailyReward.h"
#include "scenes/ToastSystem.h"
#include "ui/DialogKit.h"
#include "ui/Language.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"
#include "ui/ScreenRoutes.h"

namespace {

// Height of the button row above the panel's bottom edge. It holds for the offers, the pause
// dialog and the free-gem dialog, because addDialogMenu places the buttons of all three.
constexpr float kButtonY = 100.0f;

} // namespace

// Both texts are passed at each call and gameLanguageCode chooses between them.
// showRewardFreeGemDialog uses the result as a printf format, so there both languages must carry
// the same conversions.
const char* GameSence::text(const char* english, const char* vietnamese) const {
    return getTextMuliLanguage(english, vietnamese, gameLanguageCode);
}

// The extra reference keeps the scene alive until the queued body has run, even if the scene is
// replaced in between. The body runs later than the notification that posted it, so it must test
// the run's state itself instead of relying on what held at posting time.
void GameSence::onMainThread(std::function<void()> body) {
    retain();
    engine::MainThreadQueue::instance().post([this, body = std::move(body)] {
        body();
        release();
    });
}

void GameSence::endRunBy(int32_t cause) {
    // Only the hit that ends the run names the cause. If an enemy and a projectile both touch the
    // player in one frame, the first handler's cause stays, and handerEndGame returns at once for
    // the second.
    if (!runOver) runEndCause = cause;
    handerEndGame();
}

void GameSence::handerEndGame() {
    if (runOver) return;
    // Must be set before showOptDieDialog, which opens nothing while the run is still on. It also
    // turns a second call into a no-op, so the player dies once and one offer opens.
    runOver = true;
    engine::debugLog("GameSence: the run is over");
    if (player) player->die();
    // Effects are silenced before the death sound starts; the other way round would cut that sound
    // off too.
    engine::AudioEngine::getInstance()->stopAllEffects();
    playEffect("die-effect.wav", false);
    showOptDieDialog(player);
}

void GameSence::pauseGame() {
    running = false;
}

void GameSence::resumeGame() {
    running = true;
}

// The death offer.

void GameSence::showOptDieDialog(engine::Ref* sender) {
    // An offer opens only for a run that is over but not yet handed on, and only one at a time.
    // rivival sets openOffer back to None, which lets the next death make an offer again.
    if (!runOver || runEnded || openOffer != Offer::None) return;
    // The stage moves forward from death to death. With a video ready at stage 0, successive
    // deaths offer the video, then the invitation, then gems each time. With none ready, the first
    // death already offers the invitation and moves to stage 2, so the second death goes straight
    // to gems.
    if (deathOfferStage == 0) {
        if (videoAdsReady()) {
            showVideoAdsDialog(sender);
            deathOfferStage = 1;
            return;
        }
        engine::debugLog("video ads not ready now");
        showInviteToRevivalDialog(sender);
        deathOfferStage = 2;
    } else if (deathOfferStage == 1) {
        showInviteToRevivalDialog(sender);
        deathOfferStage = 2;
    } else {
        showRevivalDialog(sender);
    }
}

// Adapts an action without parameters to the menu callback, which also passes a sender. The action
// is moved into the button's callback, so it has to capture whatever it needs; the offers capture
// the scene.
MenuItemSpriteScale* GameSence::offerButton(const char* english, const char* vietnamese,
                                            std::function<void()> action) {
    return initButtonLanguage(
        text(english, vietnamese), [action = std::move(action)](engine::Ref*) { action(); }, "dialog_btn",
        false, 35);
}

void GameSence::showVideoAdsDialog(engine::Ref* /*sender*/) {
    auto* video = offerButton("Watch ads", "Xem video", [this] { showVideoAdsRevival(nullptr); });
    auto* no = offerButton("No", "Không", [this] { endGame(true); });
    // False means a paid revival: revivalPlayer checks and charges the gems, and leaves this offer
    // open when there are too few.
    auto* gems = offerButton("Revive by Gem", "Hồi sinh với Gem", [this] { revivalPlayer(false); });
    showOffer(Offer::Video, text("Watch video for revival?", "Xem Video để được hồi sinh?"),
              {{video, -320.0f}, {no, 320.0f}, {gems, 0.0f}});
}

void GameSence::showInviteToRevivalDialog(engine::Ref* /*sender*/) {
    auto* invite = offerButton("Invite 5 friends", "Mời 5 bạn", [this] { inviteButtonHandler(nullptr); });
    // The logo at the button's left; the caption keeps the part right of it.
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName("fb_logo.png");
    logo->setAnchorPoint({0.0f, 0.5f});
    logo->setPosition(14.0f, invite->getContentSize().height / 2);
    invite->addChild(logo);
    // The caption is moved only if the button has one. It starts after the logo's left margin of
    // 14 plus the logo's width, so the two do not overlap.
    if (engine::Label* caption = DialogKit::captionOf(invite))
        DialogKit::placeCaption(caption, invite, 14.0f + logo->getContentSize().width);
    auto* no = offerButton("No", "Không", [this] { endGame(true); });
    auto* gems = offerButton("Revive by Gem", "Hồi sinh với Gem", [this] { revivalPlayer(false); });
    showOffer(Offer::Invite, text("Invite 5 FB friend for revival?", "Mời 5 bạn FB để hồi sinh?"),
              {{invite, -320.0f}, {no, 320.0f}, {gems, 0.0f}});
}

void GameSence::showRevivalDialog(engine::Ref* /*sender*/) {
    auto* no = offerButton("No", "Không", [this] { endGame(true); });
    auto* gems = offerButton("Revive by Gem", "Hồi sinh với Gem", [this] { revivalPlayer(false); });
    showOffer(Offer::Gems, text("Do you want to revival?", "Bạn có muốn hồi sinh?"),
              {{no, -200.0f}, {gems, 200.0f}});
}

void GameSence::showOffer(Offer offer, const char* title,
                          const std::vector<std::pair<MenuItemSpriteScale*, float>>& buttons) {
    // Not a popup: the offer's backdrop lets taps through to the scene.
    engine::Sprite* panel =
        openDialog(engine::LayerColor::create(DialogKit::kBackdrop), "invite_watch_dialog.png", true);
    // Has to follow openDialog, which makes dialogLayer point at the new backdrop.
    DialogKit::nameDialog(dialogLayer, offer == Offer::Video    ? "video-offer"
                                       : offer == Offer::Invite ? "invite-offer"
                                                                : "gem-offer");
    // Records which question is on screen. The video and invitation handlers compare against it,
    // so an answer that arrives after its offer was settled has no effect.
    openOffer = offer;
    const engine::Size size = panel->getContentSize();
    DialogKit::addLabel(panel, title, DialogKit::kTitle, {0.5f, 1.0f}, {size.width / 2, size.height - 10.0f},
                        {size.width - 40.0f, 0.0f});
    engine::Sprite* man = engine::Sprite::createWithSpriteFrameName("cry_man.png");
    man->setPosition(150.0f, size.height / 2 + 50.0f);
    panel->addChild(man);
    DialogKit::addGemRow(panel, "save me.png", {size.width / 2, size.height / 2 + 100.0f},
                         text("Save me:", "Hồi sinh:"), revivalPrice());
    DialogKit::addGemRow(panel, "you have.png", {size.width / 2, size.height / 2},
                         text("You have:", "Bạn có:"), DailyReward::system()->getTotalGifs());
    addDialogMenu(panel, buttons);
}

// Common entry for every dialog of the run: it blocks the scene's buttons, pauses play, and
// returns the empty panel for the caller to fill. finishedResume undoes the blocking and the pause
// once the dialog has gone.
engine::Sprite* GameSence::openDialog(engine::LayerColor* layer, const char* panelFile, bool animated) {
    enableClickOnButton(false);
    pauseGame();
    // A dialog opened over another replaces it: one backdrop, one panel, one way out.
    if (dialogLayer) dialogLayer->removeFromParentAndCleanup(true);
    layer->setPosition(0.0f, 0.0f);
    addChild(layer, DialogKit::kRunDialogZ);
    dialogLayer = layer;
    engine::Sprite* panel = DialogKit::addPanel(layer, panelFile, winSize);
    // resumeButtonHandler finds the panel again by this tag to animate it out. Without the tag it
    // would remove the layer at once, with no animation.
    panel->setTag(kDialogPanelTag);
    DialogKit::dropIn(panel, winSize, animated);
    return panel;
}

void GameSence::addDialogMenu(engine::Node* panel,
                              const std::vector<std::pair<MenuItemSpriteScale*, float>>& buttons) {
    engine::Menu* dialogMenu = engine::Menu::create();
    // With the menu at the panel's origin, button positions are panel coordinates. On a panel 800
    // wide the centre is 400, so an offset of -320 puts a button's middle at x 80.
    dialogMenu->setPosition(0.0f, 0.0f);
    const float centreX = panel->getContentSize().width / 2;
    for (const auto& [button, offsetX] : buttons) {
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(centreX + offsetX, kButtonY);
        dialogMenu->addChild(button);
    }
    panel->addChild(dialogMenu, DialogKit::kPanelMenuZ);
}

void GameSence::showVideoAdsRevival(engine::Ref* /*sender*/) {
    if (!runOver || runEnded) return;
    VideoAds::system()->showVideoAds();
    // Tells rewardWatchVideoAds and onVideoClosed that this video answers the death offer and not
    // a free-gem request.
    revivalByVideo = true;
    revivalVideoClosed = false;
    // Cleared as soon as the video is asked for, whether or not it is watched to the end; endGame
    // passes the value on to the result scene.
    videoNotUsedForRevival = false;
}

// Revival.

void GameSence::revivalPlayer(bool free) {
    if (!runOver || runEnded) return;
    if (!free) {
        DailyReward* gems = DailyReward::system();
        // Each paid revival costs one gem more than the last, and gemRevivals counts those already
        // paid. After two, the third costs 3: a balance of 2 is refused because 2 <= 2, while a
        // balance of 3 passes and is charged 3. Free revivals do not raise the price.
        if (gems->getTotalGifs() <= gemRevivals) {
            engine::debugLog("ko du gem");
            ToastSystem::system()->showText(text("You need more Gem to revival", "Ban ko đủ Gem"));
            return;
        }
        gemRevivals += 1;
        // The counter was raised just before, so it now equals the price of this revival.
        gems->decreaseTotalGifs(gemRevivals);
        char balance[16];
        std::snprintf(balance, sizeof balance, "%i", gems->getTotalGifs());
        if (gemLabel) gemLabel->setString(balance);
        rivival(true);
    } else {
        // A free revival leaves the dialog open. The caller closes it, because after a video that
        // has to wait until the video itself is closed.
        rivival(false);
    }
}

// Clears the field and makes the run playable again. With resume true it also closes the offer;
// with false the game stays paused behind the dialog until someone calls resumeButtonHandler.
void GameSence::rivival(bool resume) {
    if (bossWaveActive) {
        // The interrupted wave comes again, warning and all, on the next tick.
        wave -= 1;
        plainKills = kPlainKillsPerBossWave;
    }
    spawnTimer = 0.0f;
    // By index: a boss that leaves may clear or add to the list on its way out.
    for (std::size_t i = 0; i < gameObjects.size(); ++i) {
        GameObject* object = gameObjects.at(i);
        if (object->objectState == GameObject::kStateRemoved) continue;
        // The shape goes first, so nothing left from before the death can touch the revived player
        // while it is on its way out. Enemies then leave through their own onRemoved, while other
        // objects are simply marked finished.
        object->destroyCollision();
        if (auto* enemy = dynamic_cast<Enemy*>(object))
            enemy->onRemoved();
        else
            object->objectState = GameObject::kStateFinished;
    }
    for (Bullet* bullet : bullets) {
        if (bullet->objectState == GameObject::kStateRemoved) continue;
        bullet->destroyCollision();
        bullet->objectState = GameObject::kStateFinished;
    }
    // Has to come before resumeButtonHandler, which refuses to close a dialog while the run is
    // over.
    runOver = false;
    openOffer = Offer::None;
    // Takes the player out of the dead state; BulletVsPlayer ignores hits for as long as the
    // player is in it.
    if (player) player->actionState = Player::kOnGround;
    if (resume) resumeButtonHandler(nullptr);
}

// The end of the run.

void GameSence::endGame(bool /*giveUp*/) {
    // A give-up and a queued skip (or back) can both arrive: the run is stored and handed on once.
    if (runEnded) return;
    // Set before anything else, because the video, invitation, resume and back-key handlers all
    // test it and then leave the ended run alone.
    runEnded = true;
    pauseGame();
    engine::AudioEngine::getInstance()->stopAllEffects();
    playEffect("die-effect.wav", false);
    running = false;
    const int32_t finalScore = score.getNumber();
    UserData::setHighScore(finalScore);
    UserData::save();
    ButtonPlatformSupport::submitScore(finalScore);
    // Starts from a value-initialised result, so nothing from an earlier assignment reaches the
    // result scene, and then fills in what this run knows.
    runResult = ResultData_{};
    runResult.finalScore = finalScore;
    runResult.score = finalScore;
    runResult.unused5 = false;
    runResult.videoNotUsedForRevival = videoNotUsedForRevival;
    engine::Director::getInstance()->replaceScene(ResultScene::create(runResult));
}

void GameSence::goHome() {
    engine::Director::getInstance()->replaceScene(ScreenRoutes::homeScene());
}

// Pause.

void GameSence::pauseButtonHandler(engine::Ref* /*sender*/) {
    // dialogLeaving covers the moment when a closing panel is still moving out although
    // dialogLayer is already null. Without it a pause could open over the departing dialog.
    if (dialogLayer || dialogLeaving || runOver || runEnded) return;
    enableClickOnButton(false);
    pauseGame();
    showPauseDialog(true);
}

void GameSence::showPauseDialog(bool animated) {
    // A popup: it swallows the touches, so nothing fires or moves under the pause.
    engine::Sprite* panel =
        openDialog(PopupTopLayer::create(DialogKit::kBackdrop), "pause_dialog.png", animated);
    DialogKit::nameDialog(dialogLayer, "pause");
    const engine::Size size = panel->getContentSize();
    DialogKit::addLabel(panel, text("PAUSE", "TẠM DỪNG"), DialogKit::kTitle, {0.5f, 0.5f},
                        {size.width / 2, size.height / 2 + 100.0f}, {size.width - 40.0f, 0.0f});
    auto* resume = initButtonLanguage(
        text("Resume", "Tiếp tục"), [this](engine::Ref* s) { resumeButtonHandler(s); }, "menu_resume_r",
        false, 35);
    auto* home = initButtonLanguage(
        "Menu", [this](engine::Ref* s) { menuButtonHandler(s); }, "menu_menu", false, 35);
    addDialogMenu(panel, {{resume, 180.0f}, {home, -180.0f}});
}

// Closes whichever dialog is open, in two steps: the panel rises out, then finishedResume removes
// the layer and restarts play. A free-gem dialog is refused while its reward is pending, so it can
// only be left through rewardFreeGem.
void GameSence::resumeButtonHandler(engine::Ref* /*sender*/) {
    // The run over, only a revival or the end of the run closes the offer.
    if (!dialogLayer || freeGemPending || runOver || runEnded) return;
    engine::LayerColor* layer = dialogLayer;
    // Cleared before the animation starts, so a second tap finds no dialog and returns. From here
    // until the panel has gone, dialogLeaving stands for it.
    dialogLayer = nullptr;
    engine::Node* panel = layer->getChildByTag(kDialogPanelTag);
    if (!panel) {
        layer->removeFromParentAndCleanup(true);
        finishedResume(nullptr);
        return;
    }
    dialogLeaving = true;
    DialogKit::riseOut(panel, winSize, [this](engine::Node* n) { finishedResume(n); });
}

// Called with the panel when its animation ends, or with null when there is no panel to remove, as
// after a skipped free-gem video. A null call leaves dialogLeaving alone, so a dialog still moving
// out keeps play paused and restarts it when its own call comes.
void GameSence::finishedResume(engine::Node* node) {
    if (node) {
        dialogLeaving = false;
        if (engine::Node* layer = node->getParent()) layer->removeFromParentAndCleanup(true);
    }
    // Another dialog opened meanwhile, or the run ended: it stays paused.
    if (dialogLayer || dialogLeaving || runOver || runEnded) return;
    enableClickOnButton(true);
    resumeGame();
}

void GameSence::menuButtonHandler(engine::Ref* /*sender*/) {
    // Marking the run ended makes late video or invitation answers do nothing. This way out
    // bypasses endGame, so neither the score submission nor the result scene takes place.
    if (runEnded) return;
    runEnded = true;
    goHome();
}

void GameSence::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* /*event*/) {
    if (keyCode != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (dialogLeaving || runEnded) return;
    // With a dialog open, the back key declines a death offer or closes the pause dialog, while a
    // pending free-gem dialog stays open. With no dialog it pauses the game.
    if (dialogLayer) {
        if (runOver)
            endGame(true);
        else
            resumeButtonHandler(nullptr);
    } else {
        pauseButtonHandler(nullptr);
    }
}

// Free gems and the video's notifications.

void GameSence::freeGem(engine::Ref* /*sender*/) {
    if (runOver || runEnded || dialogLayer) return;
    if (!videoAdsReady()) {
        ToastSystem::system()->showText(text("Video ads not ready now", "Video ads tạm thời chưa có"));
        return;
    }
    // Paused without opening a dialog, so closing the video does not restart play by itself. Play
    // goes on from finishedResume after a skip, or after the reward dialog is confirmed.
    pauseGame();
    revivalByVideo = false;
    freeGemVideo = true;
    VideoAds::system()->showVideoAds();
    AnalyticsEvents::send(AnalyticsEvents::FreeGem);
    // The SDK keeps one listener: setting it again replaces, never adds.
    PlatformServices::social().setListener(this);
}

void GameSence::rewardWatchVideoAds(engine::Ref* sender) {
    // The value is read here, on the calling thread, and only the plain bool travels to the queue,
    // so the sender need not outlive this call. A null sender or one of another type counts as not
    // watched.
    auto* boxed = dynamic_cast<engine::Bool*>(sender);
    const bool watched = boxed && boxed->getValue();
    onMainThread([this, watched] {
        if (runEnded) return;
        // Judged when the queued body runs. If the player has meanwhile revived with gems,
        // openOffer is None and the reward changes nothing.
        const bool forRevival = revivalByVideo && runOver && openOffer == Offer::Video;
        const bool forFreeGem = freeGemVideo && !runOver;
        if (watched) {
            engine::debugLog("watch video ads finish %zd", static_cast<ssize_t>(revivalByVideo));
            if (forRevival) {
                revivalPlayer(true);
                // Closed before it paid: nothing else will take the offer away.
                if (revivalVideoClosed) resumeButtonHandler(nullptr);
            } else if (forFreeGem) {
                // Set before the dialog opens: rewardFreeGem pays only while it is true, and
                // resumeButtonHandler will not close the dialog until it is cleared.
                freeGemPending = true;
                engine::debugLog("VideoAds::onVungleAdReward()");
                showRewardFreeGemDialog(nullptr);
            }
        } else {
            engine::debugLog("skiped watch video ads");
            if (forRevival || forFreeGem)
                ToastSystem::system()->showText(
                    text("Skip video not get reward", "Không xem hết video, không được thưởng"));
            if (forRevival)
                endGame(false);
            else if (forFreeGem)
                finishedResume(nullptr);
        }
        // One answer uses up the request, so a repeated notification matches neither case and
        // neither pays nor ends anything.
        revivalByVideo = false;
        revivalVideoClosed = false;
        freeGemVideo = false;
    });
}

void GameSence::onVideoClosed(engine::Ref* /*sender*/) {
    // Handles both orders. Closed first, the offer is still open, so the closing is only noted and
    // the reward handler resumes play. Closed after the reward, the revival has already settled
    // the offer, so the dialog is closed here.
    onMainThread([this] {
        if (revivalByVideo && runOver && openOffer == Offer::Video)
            revivalVideoClosed = true;
        else
            resumeButtonHandler(nullptr);
    });
}

void GameSence::showRewardFreeGemDialog(engine::Ref* /*sender*/) {
    engine::Sprite* panel =
        openDialog(engine::LayerColor::create(DialogKit::kBackdrop), "pause_dialog.png", true);
    DialogKit::nameDialog(dialogLayer, "free-gem");
    const engine::Size size = panel->getContentSize();
    char reward[64];
    // The translated text is the format itself, so each language needs exactly one %d for the gem
    // count. A longer text would be cut to fit the 64 bytes, terminator included.
    std::snprintf(reward, sizeof reward, text("reward %d gem", "Thưởng %d Gem"), kFreeGems);
    DialogKit::addLabel(panel, reward, {DialogKit::kTitleFont, 35, DialogKit::kCaptionGrey}, {0.5f, 1.0f},
                        {size.width / 2, size.height - 100.0f}, {size.width - 40.0f, 0.0f});
    auto* ok = initButtonLanguage(
        "Ok", [this](engine::Ref*) { rewardFreeGem(); }, "button_container_menu", false, 30);
    addDialogMenu(panel, {{ok, 0.0f}});
}

void GameSence::rewardFreeGem() {
    // Pays once: a second tap on the button while the panel rises out finds the flag cleared.
    if (!freeGemPending) return;
    DailyReward* gems = DailyReward::system();
    gems->increaseTotalGifs(kFreeGems);
    updateTotalGem(nullptr);
    // Must be cleared before the next call, since resumeButtonHandler returns early while a reward
    // is pending.
    freeGemPending = false;
    resumeButtonHandler(nullptr);
}

// The invitation.

void GameSence::inviteButtonHandler(engine::Ref* /*sender*/) {
    if (!runOver || openOffer != Offer::Invite) return;
    SocialSdk& social = PlatformServices::social();
    if (social.isLoggedIn()) {
        inviteFriendFB();
        return;
    }
    // Noted before the login starts, so that onLogin can recognise a login made for the invitation
    // and carry on with it.
    socialLoginPurpose = 2;
    social.login({"public_profile", "email", "user_friends"});
}

void GameSence::onLogin(bool ok, const std::string& /*message*/) {
    // The offer is tested again because the player may have settled it during the login. A failed
    // login changes nothing and leaves the offer open for another choice.
    if (ok && socialLoginPurpose == 2 && runOver && openOffer == Offer::Invite) inviteFriendFB();
}

void GameSence::inviteFriendFB() {
    PlatformServices::social().inviteFriends(PlatformSettings::inviteAppLink,
                                             PlatformSettings::invitePreviewPicture);
    AnalyticsEvents::send(AnalyticsEvents::InviteFriend);
}

void GameSence::onInviteFriendsResult(bool ok, const std::string& /*message*/) {
    // A late answer, after the offer was settled some other way, changes nothing.
    if (!runOver || runEnded || openOffer != Offer::Invite) return;
    // The free revival clears runOver but leaves the dialog up, so it is closed right after, in
    // that order. An unsuccessful invitation ends the run, unlike a failed login.
    if (ok) {
        revivalPlayer(true);
        resumeButtonHandler(nullptr);
    } else {
        endGame(true);
    }
}

void GameSence::onInviteFriendsWithInviteIdsResult(bool ok, const std::string& message) {
    engine::debugLog("on invite friends with invite ids %s= '%s'", ok ? "ok" : "error", message.c_str());
}

// The three sharing results are only logged and shown in a message box; they do not touch the
// run's state.
void GameSence::onSharedSuccess(const std::string& message) {
    engine::debugLog("##FB onSharedSuccess:%s", message.c_str());
    engine::messageBox("share success", "");
}

void GameSence::onSharedFailed(const std::string& message) {
    engine::debugLog("##FB onSharedFailed:%s", message.c_str());
    engine::messageBox("share failed", "");
}

void GameSence::onSharedCancel() {
    engine::debugLog("##FB onSharedCancel");
    engine::messageBox("share cancel", "");
}
