// The main menu: Play (the tutorial on the very first press), the tutorial, the game service's
// leaderboard and achievements, rate and the social page, a background that takes bullet
// holes where it is touched, and the character switch dialog (laid out, its button hidden).
#pragma once

#include <initializer_list>

#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "ui/BaseHomeScene.h"

namespace engine {
class Touch;
}

class HomeScene : public BaseHomeScene {
public:
    static constexpr int kCharacterCount = 5;

    // Autoreleased: constructed, laid out, with the remote-configuration layer; touches the
    // daily reward.
    static HomeScene* scene();

    // Copies the language code and logs the "Home Screen" screen.
    HomeScene();
    ~HomeScene() override;

    // The layout, the bullet-hole structure, the touch and key listeners.
    void initScene();

    // A run, or the tutorial when "FIRST_INSTALL" is still 0 (it is set to 1 first).
    void playButtonHander(engine::Ref* sender);
    void howToPlay(engine::Ref* sender);
    // Submits the best score to the game service and opens its leaderboard.
    void highScoreButtonHandler(engine::Ref* sender) override;
    void achiementButtonHandler(engine::Ref* sender);
    void switchButtonHandler(engine::Ref* sender);
    // Character i of the switch dialog at `at`, with its name plate below.
    void addCharacter(engine::Sprite* dialog, engine::Menu* dialogMenu, int i, engine::Vec2 at);
    // Stores the pressed button's tag as the character and moves the arrow over it.
    void switchPlayer(engine::Ref* sender);
    // One hole of random rotation and a scale in [0.9, 1.1), in the hole clipper's space.
    void pokeHoleAtPoint(engine::Vec2 point);
    void showAdsQuitHander(engine::Ref* sender);
    // The first touch of the set pokes a hole where it lies on the background.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Any key closes an open popup; otherwise the back key ends the application.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);

    // Also stops the background music (its data stays loaded).
    void onExit() override;

    // The stored character, 0 … kCharacterCount − 1 (anything else stored reads as the nearest).
    static int storedCharacterId();

    std::string homeLanguageCode;
    engine::ClippingNode* holeClipper = nullptr; // retained
    engine::Node* holesLayer = nullptr;          // retained
    engine::Node* holeStencilLayer = nullptr;    // retained

    MenuItemSpriteScale* playButton = nullptr;
    MenuItemSpriteScale* tutorialButton = nullptr;
    MenuItemSpriteScale* highScoreButton = nullptr;
    MenuItemSpriteScale* switchButton = nullptr;
    MenuItemSpriteScale* achievementButton = nullptr;
    MenuItemSpriteScale* rateButton = nullptr;
    MenuItemSpriteScale* socialButton = nullptr;
    engine::Label* switchCaption = nullptr;

    // Set by the first press that leaves the scene (a run, the tutorial, quitting); every
    // later one is ignored, so two presses in one frame cannot build two scenes.
    bool leaving = false;

private:
    // Replaces the running scene with the tutorial.
    void openTutorial();
    // The remote-configuration layer, made with "Kadrin_Vornel" and "GRENSHOLT_GOOGLE".
    void addConfigLayer();
    // The daily gift check starts with the reward system's first use.
    static void touchDailyReward();
    // A caption below a small button, in the content layer.
    void addHoledBackground();
    void addMenuRows();
    void addSocialRow(std::initializer_list<engine::Label*> captionsAbove);
    engine::Label* addCaptionBelow(MenuItemSpriteScale* button, const char* english, const char* vietnamese);
};
