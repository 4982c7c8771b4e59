// The dialog kit: fitted labels, the gem row, fitted panels and their motions.
#include "ui/DialogKit.h"

#include <algorithm>
#include <utility>

#include "engine/ActionEase.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"

namespace DialogKit {

namespace {

// Building blocks for dialogs: labels measured and shrunk to a box, captions centred on buttons, a
// gem row, a panel scaled to the window, and its entry and exit motions. Label helpers go through
// fitLabel, which relies on textSize. A panel is created by addPanel without a position, so dropIn
// has to follow to place it, and riseOut later takes it away. Dialog layers are recognised by a
// prefix on their node name.
constexpr const char* kDialogPrefix = "dialog:";

} // namespace

engine::Size textSize(engine::Label* label) {
    const engine::Size measured = label->getContentSize();
    const engine::Rect ink = label->getInkBox();
    // Without ink, as with an empty text, the measured size is all there is.
    if (ink.size.width <= 0.0f) return measured;
    // The ink's extent around the box's centre: marks above a capital widen it on one side.
    const float left = std::min(0.0f, ink.getMinX());
    // For a 100-wide box with ink from -5 to 103, the edges are -5 and 103 and the width returned
    // is 108. Ink inside the box changes nothing.
    const float right = std::max(measured.width, ink.getMaxX());
    const float bottom = std::min(0.0f, ink.getMinY());
    const float top = std::max(measured.height, ink.getMaxY());
    return {right - left, top - bottom};
}

void fitLabel(engine::Label* label, engine::Size box) {
    const engine::Size text = textSize(label);
    float scale = 1.0f;
    // Both limits go through min, so the tighter side decides: 300 × 50 in a 150 × 40 box gives
    // 0.5 and 0.8, hence 0.5. Starting from 1 is what prevents enlarging.
    if (box.width > 0.0f && text.width > box.width) scale = std::min(scale, box.width / text.width);
    if (box.height > 0.0f && text.height > box.height) scale = std::min(scale, box.height / text.height);
    label->setScale(scale);
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, const TextStyle& style,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Size box) {
    engine::Label* label = engine::Label::createWithTTF(text, style.font, style.size);
    label->setColor(style.colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    fitLabel(label, box);
    parent->addChild(label);
    return label;
}

engine::Label* addCaption(engine::Node* button, const std::string& text, const TextStyle& style, float left) {
    // The zero position and missing box are provisional; placeCaption sets the real ones.
    engine::Label* caption = addLabel(button, text, style, {0.5f, 0.5f}, engine::Vec2::ZERO);
    placeCaption(caption, button, left);
    return caption;
}

void placeCaption(engine::Label* caption, engine::Node* button, float left) {
    const engine::Size size = button->getContentSize();
    const float width = size.width - left;
    // The free part's centre, and a box that keeps the same margin on both sides of it.
    const float margin = size.width * (1.0f - kCaptionWidthShare) / 2;
    // The margin is taken from the whole button's width, not from the free part. On a 200-wide
    // button with left 50 it is 14, the centre is at 125 and the text may be 122 wide.
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setPosition(left + width / 2, size.height / 2);
    fitLabel(caption, {width - 2 * margin, size.height * kCaptionHeightShare});
}

engine::Label* captionOf(engine::Node* button) {
    // Looks at direct children only, in their stored order, so another label added before the
    // caption would be returned instead.
    for (engine::Node* child : button->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    return nullptr;
}

void addGemRow(engine::Node* panel, const char* picture, engine::Vec2 at, const std::string& caption,
               int value) {
    const TextStyle kRowText{kTitleFont, 40, engine::Color3B::BLACK};
    engine::Sprite* row = engine::Sprite::create(picture);
    row->setPosition(at);
    panel->addChild(row);
    const float midY = row->getContentSize().height / 2;
    const float rowHeight = row->getContentSize().height;
    // The caption keeps the row's left part, the number the part before the gem.
    addLabel(row, caption, kRowText, {0.0f, 0.5f}, {30.0f, midY}, {250.0f, rowHeight});
    // Anchored at its right edge, the number grows leftwards from 400 to 290 at most. The caption
    // ends by 280, so the two cannot meet, and the gem starts at 410.
    addLabel(row, std::to_string(value), kRowText, {1.0f, 0.5f}, {400.0f, midY}, {110.0f, rowHeight});
    engine::Sprite* gem = engine::Sprite::createWithSpriteFrameName("gem.png");
    gem->setAnchorPoint({0.0f, 0.7f});
    gem->setPosition(410.0f, midY);
    row->addChild(gem);
}

void nameDialog(engine::Node* layer, const std::string& name) {
    layer->setName(kDialogPrefix + name);
}

std::string dialogName(const engine::Node* node) {
    const std::string& name = node->getName();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test: "dialog:high-score" gives "high-score".
    if (name.rfind(kDialogPrefix, 0) != 0) return {};
    return name.substr(std::char_traits<char>::length(kDialogPrefix));
}

engine::Sprite* addPanel(engine::Node* layer, const char* file, engine::Size win) {
    engine::Sprite* panel = engine::Sprite::create(file);
    panel->setAnchorPoint({0.5f, 0.5f});
    const engine::Size size = panel->getContentSize();
    float scale = 1.0f;
    // The margin is taken off both sides: 1000 × 500 in an 816 × 416 window allows 0.8 by width
    // and 0.8 by height.
    if (size.width > 0.0f) scale = std::min(scale, (win.width - 2 * kScreenMargin) / size.width);
    if (size.height > 0.0f) scale = std::min(scale, (win.height - 2 * kScreenMargin) / size.height);
    // In a window of 16 units or less the margins would make the scale zero or negative; the floor
    // keeps the panel visible and upright.
    panel->setScale(std::max(scale, 0.1f));
    layer->addChild(panel);
    return panel;
}

void dropIn(engine::Node* panel, engine::Size win, bool animated) {
    if (!animated) {
        panel->setPosition(win.width / 2, win.height / 2);
        return;
    }
    // The move is relative, so start and distance belong together: with a height of 720 the centre
    // goes from 1080 down by 720 to 360, the same point the unanimated branch uses.
    panel->setPosition(win.width / 2, win.height * 1.5f);
    panel->runAction(
        engine::EaseBounceOut::create(engine::MoveBy::create(kDropSeconds, {0.0f, -win.height})));
}

void riseOut(engine::Node* panel, engine::Size win, std::function<void(engine::Node*)> done) {
    // Also a relative move, so it expects the panel to be resting at the centre where dropIn
    // leaves it. The sequence calls done only after the rise has finished.
    panel->runAction(engine::Sequence::create(engine::MoveBy::create(kRiseSeconds, {0.0f, win.height}),
                                              engine::CallFuncN::create(std::move(done))));
}

} // namespace DialogKit
