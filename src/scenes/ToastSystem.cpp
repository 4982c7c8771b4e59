// Toasts on the engine's notification node, moved by the action manager directly since the
// node belongs to no scene.
#include "scenes/ToastSystem.h"

#include "engine/ActionManager.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"

namespace {

constexpr const char* kToastFont = "UVNBaiSau_R.TTF";
constexpr float kToastFontSize = 35.0f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kStaySeconds = 1.5f;
constexpr float kPlateMargin = 12.0f;
const engine::Color4B kPlateColour{40, 40, 40, 235};

} // namespace

ToastSystem* ToastSystem::system() {
    static ToastSystem* instance = [] {
        auto* toasts = new ToastSystem();
        toasts->initToastSystem();
        return toasts;
    }();
    return instance;
}

void ToastSystem::initToastSystem() {
    winSize = engine::Director::getInstance()->getWinSize();
}

void ToastSystem::showText(const char* text) {
    engine::Director* director = engine::Director::getInstance();
    label = engine::Label::createWithTTF(text ? text : "", kToastFont, kToastFontSize);
    director->setNotificationNode(label);
    winSize = director->getWinSize();
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    label->setPosition(winSize.width / 2, winSize.height);
    const float height = label->getContentSize().height;
    // A dark plate under the white text: a toast comes down over whatever the screen shows (on
    // a wide phone, a dialog's title), and stays readable over it.
    auto* plate = engine::LayerColor::create(kPlateColour, label->getContentSize().width + 2 * kPlateMargin,
                                             height + kPlateMargin);
    plate->setPosition(-kPlateMargin, -kPlateMargin);
    label->addChild(plate, -1);
    // Each toast's last step clears whatever toast is up then, so a toast shown while
    // another runs disappears when the earlier one's time is over.
    auto* sequence = engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, -height)),
                                              engine::DelayTime::create(kStaySeconds),
                                              engine::MoveBy::create(kSlideSeconds, engine::Vec2(0, height)),
                                              engine::CallFunc::create([this] { destroy(); }));
    director->getActionManager()->addAction(sequence, label, false);
}

void ToastSystem::destroy() {
    engine::Director::getInstance()->setNotificationNode(nullptr);
    label = nullptr;
}
