// The layout check on small hand-built node trees: each kind of finding from the fewest nodes
// that show it, a tidy screen that shows none, and a dialog that hides what lies under it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "gallery/LayoutCheck.h"
#include "ui/DialogKit.h"

namespace {

using engine::Node;
using engine::Vec2;

// The labels take their size from this font, so whether a caption fits its button depends on its
// real glyph widths at size 30.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The cases place nodes in these units: the centre is (568, 320), and the edges lie at 0, 1136 and
// 640.
const engine::Size kScreen{1136.0f, 640.0f};

// Places the label in `parent`'s own coordinates and returns it, so that a case can change it
// further, for example hide it.
engine::Label* text(Node* parent, const char* words, Vec2 at) {
    engine::Label* label = engine::Label::createWithTTF(words, kFont, 30.0f);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

engine::Sprite* picture(Node* parent, const char* name, Vec2 at, engine::Size size) {
    engine::Sprite* sprite = engine::Sprite::create();
    // The sprite is created without an image, so its extent comes from the size set here.
    sprite->setContentSize(size);
    sprite->setName(name);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

// A button of `size` centred at `at`, in a menu of its own at the origin.
engine::MenuItem* button(Node* parent, const char* name, Vec2 at, engine::Size size = {200.0f, 80.0f}) {
    // With the menu at the origin, `at` means the same point in `parent` as it does for a text or
    // a picture.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2::ZERO);
    parent->addChild(menu);
    engine::MenuItem* item = engine::MenuItem::create([](engine::Ref*) {});
    item->setContentSize(size);
    item->setName(name);
    item->setPosition(at);
    menu->addChild(item);
    return item;
}

// A caption at the button's centre, as DialogKit::addCaption puts it.
void caption(engine::MenuItem* item, const char* words) {
    // The label becomes a child of the item, so the centre is in the item's own coordinates: (100,
    // 40) for the default 200 by 80 button. Being a child also sets a caption apart from a stray
    // text on the same spot.
    const engine::Size size = item->getContentSize();
    text(item, words, {size.width / 2, size.height / 2});
}

// One row of the table: `build` fills an empty scene, and the check must then report exactly
// `findings`, so an extra, missing or reordered rule fails the case.
struct Case {
    const char* name;
    std::function<void(engine::Scene*)> build;
    std::vector<std::string> findings; // rule names, in the check's order
};

class LayoutCheck : public ::testing::Test {
protected:
    engine::testing::EngineHarness harness;
};

TEST_F(LayoutCheck, EachKindOfFindingFromTheFewestNodesThatShowIt) {
    using namespace desktop::LayoutRule;
    const Case cases[] = {
        {"a tidy screen",
         [](engine::Scene* s) {
             caption(button(s, "play", {400, 300}), "Play");
             text(s, "Title", {568, 560});
             picture(s, "panel", {568, 320}, {1136, 640}); // a background reaches the edges
         },
         {}},
        {"a caption wider than its button",
         [](engine::Scene* s) {
             caption(button(s, "play", {568, 300}, {60, 60}), "A much longer caption");
         },
         {kTextOutside}},
        {"a text in a panel past its edge",
         [](engine::Scene* s) {
             // The text is centred in a panel only 120 wide and runs past its sides, though it
             // stays well inside the screen.
             engine::Sprite* panel = picture(s, "panel", {568, 320}, {120, 120});
             text(panel, "Longer than the panel", {60, 60});
         },
         {kTextOutside}},
        {"a text past the screen's edge",
         [](engine::Scene* s) {
             // Centred on x = 0, so its left half is off the screen.
             text(s, "Cut", {0, 320});
         },
         {kTextOffScreen}},
        {"two texts on each other",
         [](engine::Scene* s) {
             text(s, "First", {568, 320});
             text(s, "Second", {578, 325});
         },
         {kTextOverlap}},
        {"a text on a button not its own",
         [](engine::Scene* s) {
             button(s, "play", {568, 300});
             // The same spot as a caption would take, but the text is a child of the scene and not
             // of the button.
             text(s, "Stray", {568, 300});
         },
         {kTextOverButton}},
        {"an icon on its button's caption",
         [](engine::Scene* s) {
             engine::MenuItem* item = button(s, "invite", {568, 300}, {300, 80});
             caption(item, "Invite");
             // (150, 40) is the centre of the 300 by 80 button, where the caption also sits.
             picture(item, "icon", {150, 40}, {40, 40});
         },
         {kIconOverText}},
        {"a button partly off screen",
         [](engine::Scene* s) {
             // The default width of 200 makes it span x from 1000 to 1200, past the edge at 1136.
             button(s, "close", {1100, 300});
         },
         {kButtonOffScreen}},
        {"two buttons on each other",
         [](engine::Scene* s) {
             // The buttons span x from 400 to 600 and from 500 to 700, so they share the strip
             // from 500 to 600.
             button(s, "yes", {500, 300});
             button(s, "no", {600, 300});
         },
         {kButtonUnderButton}},
        {"a dialog's panel past the top edge",
         [](engine::Scene* s) {
             Node* dialog = Node::create();
             DialogKit::nameDialog(dialog, "offer");
             s->addChild(dialog, 10);
             // The panel spans y from 500 to 700, past the top at 640.
             picture(dialog, "panel", {568, 600}, {600, 200});
         },
         {kDialogCut}},
        {"a dialog's text past the edge",
         [](engine::Scene* s) {
             Node* dialog = Node::create();
             DialogKit::nameDialog(dialog, "offer");
             s->addChild(dialog, 10);
             // Half of the text is past the right edge. Inside a dialog this counts as a cut
             // dialog, not as a text off screen.
             text(dialog, "Cut", {1136, 320});
         },
         {kDialogCut}},
        {"what lies under a dialog is not looked at",
         [](engine::Scene* s) {
             // This text and the next button sit where other cases expect a finding; here the
             // dialog above them must silence both.
             text(s, "Under", {0, 320});
             button(s, "under", {1100, 300});
             Node* dialog = Node::create();
             DialogKit::nameDialog(dialog, "quit");
             s->addChild(dialog, 10);
             caption(button(dialog, "yes", {568, 300}), "Yes");
         },
         {}},
        {"hidden and disabled nodes are not looked at",
         [](engine::Scene* s) {
             // Both nodes would be off-screen findings if they were shown and enabled, so the
             // empty result comes from their state and not from their place.
             text(s, "Hidden", {0, 320})->setVisible(false);
             engine::MenuItem* off = button(s, "off", {1100, 300});
             off->setEnabled(false);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = engine::Scene::create();
        // Each case gets a fresh scene, so no nodes carry over from the case before.
        harness.runScene(scene);
        c.build(scene);
        std::vector<std::string> rules;
        // Only the rule names are kept here; the wording of a finding is tested below.
        for (const desktop::LayoutFinding& f : desktop::checkLayout(scene, kScreen)) rules.push_back(f.rule);
        EXPECT_EQ(rules, c.findings);
    }
}

// "Yes" is centred at x = 500, just where the second button begins, so its right half lies on that
// button, and the buttons overlap as well. The captioned button is named by its quoted caption,
// the bare one by its node name.
TEST_F(LayoutCheck, AFindingNamesWhatCollidesByTextCaptionOrName) {
    engine::Scene* scene = engine::Scene::create();
    harness.runScene(scene);
    caption(button(scene, "yes", {500, 300}), "Yes");
    button(scene, "no", {600, 300});
    const std::vector<desktop::LayoutFinding> findings = desktop::checkLayout(scene, kScreen);
    std::vector<std::string> lines;
    for (const desktop::LayoutFinding& f : findings) lines.push_back(f.line());
    // The order counts too: the text finding comes before the button finding.
    EXPECT_EQ(lines, (std::vector<std::string>{"text-over-button: text \"Yes\" / button no",
                                               "button-under-button: button no / button \"Yes\""}));
}

} // namespace
