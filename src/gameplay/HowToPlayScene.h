// The tutorial: a scripted first run on the game scene's frame. No enemy comes and nothing ends
// the run; five steps walk the player through jumping, firing, the bullet's bounce off the edge
// and jumping over the returning bullet, under a dark overlay with holes over what matters.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "gameplay/GameSence.h"

class HowToPlayScene : public GameSence {
public:
    // The steps, in order; each one's line is shown while it lasts.
    static constexpr int kStepJump = 0;
    static constexpr int kStepFire = 1;
    static constexpr int kStepBounce = 2;
    static constexpr int kStepAvoid = 3;
    static constexpr int kStepPlay = 4;
    static constexpr int kStepCount = 5;
    static constexpr int kClipperTag = 101;

    static const std::array<std::string, kStepCount> englishTexts;

    // Autoreleased: constructed, then initColision and initComponent (which shows step 0).
    static HowToPlayScene* create();

    HowToPlayScene();
    ~HowToPlayScene() override;

    // The resolver with the three handlers a tutorial can meet.
    void initColision();
    void initComponent();
    // The dark overlay: an inverted clipper over a dimming layer, the stencil's white shapes
    // cut out of it.
    void setupClipping();
    // The current step's line, hand, highlights and run state.
    void showTutorial();
    // The line of the current step in the scene's language.
    const std::string& currentText() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // The one scripted pair, and only in step 1; every call resets the auto-fire timer.
    void fireBullet() override;

    // The tutorial's pause also switches the pad off (and resume on).
    void pauseGame();
    void resumeGame();
    // Nothing ends a tutorial.
    void handerEndGame();
    void BulletVsEnemy(ShapeCollision* bullet, ShapeCollision* enemy);
    void EnemyVsPlayer(ShapeCollision* enemy, ShapeCollision* playerShape);
    void BulletVsPlayer(ShapeCollision* bullet, ShapeCollision* playerShape);
    // The game scene's walk, plus the steps the bounced bullets move on.
    void updateBullets(float dt);
    // While step 2 shows, any touch only resumes; otherwise the game scene's split. The game
    // scene's end of touches serves as it is.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // The back key goes home, at any step.
    void onControllerPressedWhileOff() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    // A real run at level 1.
    void playButtonHander(engine::Ref* sender);

    // Set by the first scene change (Play or back): later taps and keys are ignored, or two in
    // one frame would build two scenes.
    bool leaving = false;

    std::vector<std::string> vietnameseTexts;
    engine::Label* textLabel = nullptr;           // child of the content layer
    engine::Sprite* hand = nullptr;               // child of the content layer
    engine::DrawNode* highlightStencil = nullptr; // held by the clipper
    int step = kStepJump;
    MenuItemSpriteScale* playButton = nullptr;
    bool firstShotPending = true;
    std::string ownLanguageCode;
    engine::ClippingNode* highlightClipper = nullptr; // child of the scene

private:
    // `at` moved so that all of `node` is on screen.
    engine::Vec2 onScreen(const engine::Node* node, engine::Vec2 at) const;
    // The last step: the Play button above the player, the hand beside it.
    void placePlayButtonAndHand();
    void setStep(int next);
    // The white shapes: round the player, round the hand and under the line.
    void drawHighlights();
};
