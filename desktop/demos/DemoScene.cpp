// The demonstration scene, built from the generated assets; anything missing just stays
// empty (with the engine's log line).
#include "DemoScene.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/GameResources.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "objects/Playfield.h"

namespace desktop {

using namespace engine;

namespace {

// The picture stretched over `size`, centred on `centre`.
Sprite* stretched(const std::string& file, const Size& size, const Vec2& centre) {
    Sprite* sprite = Sprite::create(file);
    const Size own = sprite->getContentSize();
    // A picture with no size is left unscaled, which avoids dividing by zero. The two axes are
    // scaled apart, so the picture's own proportions are not kept.
    if (own.width > 0.0f && own.height > 0.0f)
        sprite->setScale(size.width / own.width, size.height / own.height);
    sprite->setPosition(centre);
    return sprite;
}

} // namespace

DemoScene* DemoScene::create() {
    return createNode<DemoScene>();
}

// Builds the whole scene once. The sheets are registered first because the sprites below are
// looked up by frame name. Layers run from the background at -1 through the panel and shapes at 1
// and the figures at 2 to the button at 3.
bool DemoScene::init() {
    if (!Scene::init()) return false;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(GameResources::kSplashSheet);
    GameResources::addGameSheets();
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    // Read once here and copied into the button's handler, so a later change of language does not
    // reach this scene's texts.
    const bool vietnamese = Application::getCurrentLanguageCode() == "vi";

    addChild(stretched("bgGame.png", win, Vec2(W / 2, H / 2)), -1);

    Label* title = Label::createWithTTF("Kadrin Vornel", "UVNHollen.TTF", 64);
    title->setColor(Color3B(52, 51, 51));
    title->setPosition(W / 2, H - 50);
    addChild(title);
    Label* english = Label::createWithTTF("Tap left side to jump", "UVNBaiSau_R.TTF", 30);
    english->setColor(Color3B(0, 0, 255));
    english->setPosition(W / 2, H - 105);
    addChild(english);
    Label* vietnameseLine = Label::createWithTTF("Chạm nửa trái điện thoại để nhảy", "UVNBaiSau_R.TTF", 30);
    vietnameseLine->setColor(Color3B(0, 0, 255));
    vietnameseLine->setPosition(W / 2, H - 145);
    addChild(vietnameseLine);
    _scoreLabel = Label::createWithBMFont("stickman.fnt", "Score: 0");
    // Anchored at its top left corner, so the text grows to the right as the score gains digits.
    _scoreLabel->setAnchorPoint(Vec2(0, 1));
    _scoreLabel->setPosition(20, H - 15);
    addChild(_scoreLabel);

    // Sets _panel, which the touch handler at the end of init uses, and already pokes the first
    // holes.
    buildPanel(Size(440, 250));

    // Sprites from the sheets: a running figure, a mirrored walker and a turning one.
    Sprite* runner = Sprite::createWithSpriteFrameName("stickmanbg0000.png");
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "stickmanbg%04d.png", i);
        // A frame that is not found is left out, so the animation runs on those that are there.
        // With all six at 0.1 seconds a lap takes 0.6 seconds.
        if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) frames.push_back(f);
    }
    if (!frames.empty())
        runner->runAction(
            RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.1f))));
    runner->setPosition(700, Playfield::standOnGround(runner->getContentSize().height));
    addChild(runner, 2);
    Sprite* walker = Sprite::createWithSpriteFrameName("Man Run1.png");
    walker->setScale(0.5f);
    walker->setFlippedX(true);
    // At half scale the middle stands a quarter of the unscaled height above the ground: a figure
    // 200 high is drawn 100 high, with its middle 50 up and its feet on the line.
    walker->setPosition(840, Playfield::kGroundY + walker->getContentSize().height * 0.25f);
    addChild(walker, 2);
    Sprite* turning = Sprite::createWithSpriteFrameName("cap guy00.png");
    turning->setScale(0.45f);
    turning->setPosition(1010, 420);
    turning->runAction(RepeatForever::create(RotateBy::create(4.0f, 360.0f)));
    addChild(turning, 2);

    // Draw-node shapes: the tutorial's kind of highlight round the runner, a hexagon outline.
    DrawNode* shapes = DrawNode::create();
    // Needs the runner's final position, so this comes after it was placed.
    shapes->drawSolidCircle(runner->getPosition(), 90.0f, 0.0f, 90, 0.5f, 1.0f, Color4F(1, 1, 1, 0.35f));
    std::vector<Vec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        // Corners are 60 degrees apart on a circle of 95 round the turning figure's middle at
        // (1010, 420). The first lies at (1105, 420), the second at about (1057.5, 502.3).
        const double a = 3.14159265358979323846 / 3.0 * i;
        hexagon.emplace_back(1010.0f + 95.0f * static_cast<float>(std::cos(a)),
                             420.0f + 95.0f * static_cast<float>(std::sin(a)));
    }
    shapes->drawPolygon(hexagon.data(), 6, Color4F(1, 0.85f, 0.2f, 0.25f), 4.0f,
                        Color4F(0.9f, 0.3f, 0.1f, 1));
    addChild(shapes, 1);

    // A health bar from the left end, filling and draining.
    _bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("bullet0.png"));
    _bar->setType(ProgressTimer::Type::BAR);
    _bar->setMidpoint(Vec2(0.0f, 0.5f));
    // Only the width follows the percentage; with the midpoint at x 0 the left end stays where it
    // is.
    _bar->setBarChangeRate(Vec2(1.0f, 0.0f));
    _bar->setScale(6.0f);
    _bar->setPosition(780, 170);
    addChild(_bar, 2);

    // A button that counts its presses.
    Sprite* normal = Sprite::createWithSpriteFrameName("menu_button_container.png");
    Sprite* pressed = Sprite::createWithSpriteFrameName("menu_button_container.png");
    pressed->setColor(Color3B(200, 200, 200));
    // The handler reads _pressesLabel when it is pressed, so it does not matter that the label is
    // created further down in init.
    MenuItemSprite* button = MenuItemSprite::create(normal, pressed, [this, vietnamese](Ref*) {
        ++_presses;
        char text[64];
        std::snprintf(text, sizeof text, vietnamese ? "Đã bấm: %d" : "Presses: %d", _presses);
        _pressesLabel->setString(text);
    });
    Label* caption = Label::createWithTTF(vietnamese ? "Chơi" : "Play", "UVNBaiSau_R.TTF", 40);
    caption->setColor(Color3B(117, 117, 117));
    caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(caption);
    button->setPosition(W - 200, 80);
    Menu* menu = Menu::create({button});
    // With the menu at the origin, the button's position reads as scene coordinates.
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 3);
    _pressesLabel = Label::createWithTTF(vietnamese ? "Đã bấm: 0" : "Presses: 0", "UVNBaiSau_R.TTF", 28);
    _pressesLabel->setColor(Color3B(52, 51, 51));
    _pressesLabel->setPosition(W - 200, 160);
    addChild(_pressesLabel, 3);

    // Clicks on the panel poke holes (the menu takes its own first).
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& all, Event*) {
        if (all.empty()) return;
        // Brings the touch into the panel's own space, where its corner is (0, 0) and where
        // pokeHole expects its point. Only the first touch of a batch is used.
        const Vec2 local = _panel->convertToNodeSpace(all.front()->getLocation());
        const Size size = _panel->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) pokeHole(local);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

// The picture serves twice, as the outer clipper's stencil and as the content of the inner one.
// The content size has to be set because init's touch test measures the panel by it.
void DemoScene::buildPanel(const Size& size) {
    // As the home scene frames its background: an outer clipper shaped by the picture and
    // an inverted one inside it at alpha 0.05 that the hole stencils cut.
    Sprite* picture = stretched("bg.png", size, Vec2(size.width / 2, size.height / 2));
    _panel = ClippingNode::create(picture);
    _panel->setContentSize(size);
    _panel->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _panel->setPosition(270, 190);
    // Both layers must exist before the first pokeHole call below, which adds to each of them.
    _holeStencils = Node::create();
    _holeRims = Node::create();
    ClippingNode* holes = ClippingNode::create(_holeStencils);
    holes->setInverted(true);
    holes->setAlphaThreshold(0.05f);
    holes->addChild(picture);
    // The rims go after the picture so that they lie over it, inside the same inverted clipper, so
    // the stencils cut them too.
    holes->addChild(_holeRims);
    _panel->addChild(holes);
    addChild(_panel, 1);
    for (Vec2 p : {Vec2(120, 150), Vec2(250, 90), Vec2(330, 180)}) pokeHole(p);
}

void DemoScene::pokeHole(const Vec2& point) {
    // The number of rims so far varies the look without random numbers: the first three holes turn
    // by 0, 77 and 154 degrees, the sixth by 385 - 360 = 25. The scale cycles through five steps
    // from 0.9 to 1.1. Both values are taken before the loop, which changes the count, so a rim
    // and its stencil match exactly.
    const float rotation = static_cast<float>((_holeRims->getChildrenCount() * 77) % 360);
    const float scale = 0.9f + 0.05f * static_cast<float>(_holeRims->getChildrenCount() % 5);
    for (auto [file, layer] :
         {std::pair{"hole_effect.png", _holeRims}, std::pair{"hole_stencil.png", _holeStencils}}) {
        Sprite* s = Sprite::create(file);
        s->setPosition(point);
        s->setRotation(rotation);
        s->setScale(scale);
        layer->addChild(s);
    }
}

void DemoScene::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
}

void DemoScene::onExit() {
    unscheduleUpdate();
    Scene::onExit();
}

void DemoScene::update(float dt) {
    _time += dt;
    // Fills in 3 s and drains in 3 s.
    const float phase = std::fmod(_time, 6.0f);
    // Rises over the first half of the six seconds and falls over the second: 1.5 and 4.5 seconds
    // both give 50, and 3 seconds gives 100.
    _bar->setPercentage(phase < 3.0f ? phase * 100.0f / 3.0f : (6.0f - phase) * 100.0f / 3.0f);
    char text[32];
    // Ten points a second with the fraction cut off, so 12.34 seconds show 123.
    std::snprintf(text, sizeof text, "Score: %d", static_cast<int>(_time * 10.0f));
    _scoreLabel->setString(text);
}

} // namespace desktop
