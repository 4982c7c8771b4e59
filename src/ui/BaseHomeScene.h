// The common base of the game's full-screen scenes: a content layer, a menu, a background
// stretched to the window with the scale factors that follow from it, one popup slot, the
// back key, and the hooks through which the controller and the enemies reach the game scene.
#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "engine/Vector.h"

class Enemy;
class MenuItemSpriteScale;
class PopupTopLayer;

class BaseHomeScene : public engine::Scene {
public:
    // Builds the content layer (z −1 in the scene) and, through initScene, the menu; reads
    // the window size and the current language code. Subclasses lay out after this. The
    // constructor does the engine scene's init: make scenes with new and autorelease().
    BaseHomeScene();
    ~BaseHomeScene() override;

    // Creates the menu at (0, 0) in the content layer at z 1. Subclasses declare their own.
    void initScene();

    // Sprite of the frame cache, anchored bottom-left, at (x × scaleFactorX, y × scaleFactorY):
    // the point is in the background picture's own coordinates.
    engine::Sprite* addObjToScene(const char* frameName, engine::Vec2 position, int z);
    // Sprite of the frame cache, centred on the given design point.
    engine::Sprite* addObjToSceneNoScale(const char* frameName, engine::Vec2 position, int z);
    // Enables or disables every button of the menu; dialogs disable it while open.
    void enableClickOnButton(bool enabled);
    // The back key (code 6) calls backClicked(); other keys are ignored.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    // Close callback of the high-score table: closes the popup in the slot, if any.
    void highScoreExitCallback(engine::Ref* sender);

    virtual engine::Sprite* initBackground(const char* file, bool addToContent);
    // initBackground for a picture whose lowest `groundY` units are the ground (the run's and the
    // tutorial's): that part keeps its design height, so the ground always reaches the bottom
    // edge under a playfield that stands at the same height on every screen, and the sky above it
    // fills the rest. At the design size it is initBackground's picture, unchanged.
    engine::Sprite* initGroundedBackground(const char* file, float groundY);
    // A full-width strip: a narrower picture is stretched to W (and sets scaleFactorX), a
    // wider one keeps its size. Placed at the point as given.
    virtual void initBackgroundPart(const char* file, engine::Vec2 position, int z);
    // A picture button (pressed scale 0.95) added to the menu.
    virtual MenuItemSpriteScale* initButton(const char* frame, const engine::MenuItem::Callback& callback);
    // A picture button "<frameBase>.png" with a grey caption at its centre.
    virtual MenuItemSpriteScale* initButtonLanguage(const char* text,
                                                    const engine::MenuItem::Callback& callback,
                                                    const std::string& frameBase, bool addToMenu,
                                                    int fontSize);
    virtual void rateButtonHandler(engine::Ref* sender);
    virtual void highScoreButtonHandler(engine::Ref* sender);
    virtual void exitButtonHandler(engine::Ref* sender);
    virtual void downloadButtonHandler(engine::Ref* sender);
    virtual void shareButtonHandler(engine::Ref* sender);
    virtual void infoButtonHandler(engine::Ref* sender);
    virtual void infoCloseButtonHandler(engine::Ref* sender);
    // The sender must be a CheckButton: its state switches all sound on or off.
    virtual void volumeButtonHandler(engine::Ref* sender);
    // Closes the popup in the slot, else opens the quit popup.
    virtual void backClicked();
    // Hooks of the game scene; the base does nothing.
    virtual void fireBullet();
    virtual void onControllerFireButtonDown();
    virtual void onControllerFireButtonUp();
    // A pad button was pressed while the pad is off.
    virtual void onControllerPressedWhileOff();
    virtual void endGame();
    // An enemy of a boss wave left play; with `clearField` it may clear the field.
    virtual void actionWhenDestroyObject(bool value);
    // A thrower releases a running enemy on its side.
    virtual void throwEnemyFromFly(int side, Enemy* thrower);
    // An enemy fires a projectile of `projectileKind` flying in `moveKind`, from `position`
    // ((0, 0): the scene chooses), with `moveParam` handed to the projectile's move.
    virtual void throwBulletFromEnemy(Enemy* thrower, int moveKind, int projectileKind, engine::Vec2 position,
                                      float moveParam);
    // A wall fell: every enemy it held walks on.
    virtual void wakeUpAllRunningEnemy();

    // Puts popup in the slot (retained) and over the scene, closing the one there before.
    void showPopup(PopupTopLayer* popup);
    // Removes the slot's popup and empties the slot; true if it was still shown.
    bool closePopup();

    void onEnter() override;
    // Removes every listener of `listeners` from the event dispatcher, then leaves.
    void onExit() override;

    // W × H in design units.
    engine::Size winSize;
    // The game scene's touch handlers act only while true.
    bool touchesEnabled = true;
    engine::Menu* menu = nullptr; // child of the content layer
    // The one popup over the scene, or null; retained by the slot, so a popup that removed
    // itself is still there to be let go (its parent is then no longer the scene).
    PopupTopLayer* popupLayer = nullptr;
    engine::Layer* contentLayer = nullptr; // child of the scene
    engine::Sprite* background = nullptr;
    std::string languageCode;
    // Listeners a subclass registered; taken off the dispatcher when the scene is left.
    engine::Vector<engine::EventListener*> listeners;
    // H ÷ background height and W ÷ background width; 1.0 until a background is set.
    float scaleFactorY = 1.0f;
    float scaleFactorX = 1.0f;
    // The rate, exit, download, share and volume handlers act only while true.
    bool buttonsEnabled = true;
};
