// The layout check's walk: every visible text, button and picture on top, in screen units.
#include "LayoutCheck.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "ui/DialogKit.h"

namespace desktop {

namespace {

// Half a unit either way is rounding, not a fault.
constexpr float kSlack = 0.5f;

// The walk keeps the node pointer beside the box it measured, and findings() goes back to the node
// for its description and its holder's box. The scene must therefore stay alive and unmoved
// between the two.
struct Seen {
    engine::Node* node;
    engine::Rect box;     // on screen
    engine::Node* holder; // text: its nearest button or panel (null: the screen itself)
    bool inDialog;
};

// Converts all four corners because a rotated or flipped node can put any of them at an extreme.
// The result is the upright box around them: a 10 by 10 square turned by 45 degrees gives about
// 14.1 by 14.1, so a tilted node counts as larger than it looks.
engine::Rect worldBox(const engine::Node* node, const engine::Rect& local) {
    const engine::Vec2 corners[] = {
        node->convertToWorldSpace({local.getMinX(), local.getMinY()}),
        node->convertToWorldSpace({local.getMaxX(), local.getMinY()}),
        node->convertToWorldSpace({local.getMinX(), local.getMaxY()}),
        node->convertToWorldSpace({local.getMaxX(), local.getMaxY()}),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

engine::Rect contentBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return worldBox(node, {0.0f, 0.0f, size.width, size.height});
}

// Equal boxes pass, and each edge may stick out by the slack: with an outer box from 0 to 100, an
// inner one from -0.5 to 100.5 is still inside, and one from -0.6 is not.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    // The width of the shared strip, negative when the boxes are apart. Spans 0 to 10 and 9.6 to
    // 20 share 0.4, which is within the slack, so neighbours that merely touch do not count as
    // overlapping.
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > kSlack && h > kSlack;
}

// The search starts at the node itself, so a node counts as its own ancestor.
bool isAncestor(const engine::Node* ancestor, const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// A button's image is the button itself, not a picture on it.
bool isItemImage(const engine::Node* node) {
    // A node without a parent gives a null cast here, and so false.
    const auto* item = dynamic_cast<const engine::MenuItemSprite*>(node->getParent());
    return item && (item->getNormalImage() == node || item->getSelectedImage() == node ||
                    item->getDisabledImage() == node);
}

std::string quoted(const std::string& text) {
    // The limit counts bytes, not characters. A two-byte letter that starts at byte 40 is
    // finished, giving 41 bytes, and the dots follow only if another character comes after it. A
    // text of exactly 40 bytes stays whole.
    std::string out;
    for (char c : text) {
        // Cut before a character's first byte, never inside it.
        if (out.size() >= 40 && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            out += "...";
            break;
        }
        // A line break becomes a space so that a finding stays on one line.
        out += c == '\n' ? ' ' : c;
    }
    return "text \"" + out + "\"";
}

std::string describe(const engine::Node* node) {
    if (node == nullptr) return "nothing";
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return quoted(label->getString());
    if (dynamic_cast<const engine::MenuItem*>(node)) {
        // Only direct children are searched, and an empty caption is passed over. The substr(5)
        // drops the leading "text " from the quoted form, so a caption Play reads as button
        // "Play". Without a caption the name serves, then the tag.
        for (const engine::Node* child : node->getChildren())
            if (const auto* caption = dynamic_cast<const engine::Label*>(child))
                if (!caption->getString().empty()) return "button " + quoted(caption->getString()).substr(5);
        if (!node->getName().empty()) return "button " + node->getName();
        return "button #" + std::to_string(node->getTag());
    }
    if (!node->getName().empty()) return "picture " + node->getName();
    // By its size, which stays the same at every screen size, and where it is.
    const engine::Size size = node->getContentSize();
    std::string out = "picture " + std::to_string(static_cast<int>(size.width)) + "x" +
                      std::to_string(static_cast<int>(size.height));
    // Climbs to the nearest ancestor that has a name or is a button. Such a node describes itself
    // without climbing further, so the recursion ends after one step, as in: picture 64x64 in
    // button "Play".
    for (const engine::Node* n = node->getParent(); n; n = n->getParent()) {
        if (!n->getName().empty() || dynamic_cast<const engine::MenuItem*>(n))
            return out + " in " + describe(n);
    }
    return out;
}

// Collects first and judges afterwards: visit() must have run for every tree of interest before
// findings() compares the lists, since the rules look at pairs that may come from different trees.
class Walk {
public:
    explicit Walk(engine::Size screen) : _screen{0.0f, 0.0f, screen.width, screen.height} {}

    void visit(engine::Node* node, engine::Node* holder, bool inDialog, const engine::Rect* clip = nullptr) {
        // Returning here drops the whole subtree, not just this node.
        if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
        // A scroll view shows its content through its own rectangle: what lies outside is not
        // drawn, and what lies partly outside is cut by design.
        engine::Rect viewBox;
        if (dynamic_cast<engine::ScrollView*>(node)) {
            viewBox = contentBox(node);
            // The pointer refers to this call's own local, which lives until the recursion below
            // has returned. Nothing may store it beyond that.
            clip = &viewBox;
        }
        // A label that is not wholly within the scroll view is left out, so text scrolled partly
        // out of sight raises no finding.
        if (clip && dynamic_cast<engine::Label*>(node)) {
            const engine::Rect ink = worldBox(node, dynamic_cast<engine::Label*>(node)->getInkBox());
            if (!inside(ink, *clip)) return;
        }
        // The flag is passed by value, so it holds for this node and its descendants but not for
        // its siblings.
        if (!DialogKit::dialogName(node).empty()) inDialog = true;
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            const engine::Rect ink = label->getInkBox();
            if (ink.size.width > 0.0f && ink.size.height > 0.0f)
                texts.push_back({node, worldBox(node, ink), holder, inDialog});
        } else if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
            // Disabled buttons are kept here too, because a text lying on one still reads badly.
            // Only the pressable list feeds the rules about buttons against the screen and each
            // other.
            buttons.push_back({node, contentBox(node), nullptr, inDialog});
            if (item->isEnabled() && menuEnabled(item)) pressable.push_back(buttons.back());
            holder = node;
        } else if (dynamic_cast<engine::Sprite*>(node) && !isItemImage(node)) {
            // Only a picture with a real area becomes the holder. An empty sprite passes on the
            // holder it was given, so its texts are measured against the next panel or button out.
            const engine::Rect box = contentBox(node);
            if (box.size.width > 0.0f && box.size.height > 0.0f) {
                pictures.push_back({node, box, holder, inDialog});
                holder = node;
            }
        }
        for (engine::Node* child : sortedChildren(node)) visit(child, holder, inDialog, clip);
    }

    std::vector<LayoutFinding> findings() const {
        std::vector<LayoutFinding> out;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Seen& t = texts[i];
            // The holder's box is measured now, from the node. A text with no holder has only the
            // screen to stay within.
            if (t.holder && !inside(t.box, contentBox(t.holder)))
                out.push_back({LayoutRule::kTextOutside, describe(t.node), describe(t.holder)});
            if (!inside(t.box, _screen))
                out.push_back(
                    {t.inDialog ? LayoutRule::kDialogCut : LayoutRule::kTextOffScreen, describe(t.node), ""});
            // Starting at i + 1 compares each pair once and never a text with itself.
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (overlap(t.box, texts[j].box))
                    out.push_back({LayoutRule::kTextOverlap, describe(t.node), describe(texts[j].node)});
            // A caption lies on its own button by design, so buttons above the text in the tree
            // are skipped.
            for (const Seen& b : buttons)
                if (!isAncestor(b.node, t.node) && overlap(t.box, b.box))
                    out.push_back({LayoutRule::kTextOverButton, describe(t.node), describe(b.node)});
            for (const Seen& p : pictures)
                if (!isAncestor(p.node, t.node) && isIconOf(p, t) && overlap(t.box, p.box))
                    out.push_back({LayoutRule::kIconOverText, describe(p.node), describe(t.node)});
        }
        for (std::size_t i = 0; i < pressable.size(); ++i) {
            if (!inside(pressable[i].box, _screen))
                out.push_back({LayoutRule::kButtonOffScreen, describe(pressable[i].node), ""});
            for (std::size_t j = i + 1; j < pressable.size(); ++j)
                if (overlap(pressable[i].box, pressable[j].box))
                    out.push_back({LayoutRule::kButtonUnderButton, describe(pressable[j].node),
                                   describe(pressable[i].node)});
        }
        // A full-screen picture (a background) may reach past the edges; a panel may not.
        for (const Seen& p : pictures)
            if (p.inDialog && !inside(p.box, _screen) && !inside(_screen, p.box))
                out.push_back({LayoutRule::kDialogCut, describe(p.node), ""});
        // Duplicates are judged by rule and descriptions, not by node: two different labels with
        // the same text that leave the screen give one finding. The first one found keeps its
        // place in the order.
        std::set<std::tuple<std::string, std::string, std::string>> seen;
        std::vector<LayoutFinding> unique;
        // The set takes copies of the strings before the finding is moved out, so the move cannot
        // spoil the key.
        for (LayoutFinding& f : out)
            if (seen.insert({f.rule, f.subject, f.other}).second) unique.push_back(std::move(f));
        return unique;
    }

    // Filled in the order of the walk. A pressable button has an entry in both button lists.
    std::vector<Seen> texts, buttons, pressable, pictures;

private:
    static bool menuEnabled(const engine::Node* item) {
        // The nearest menu above the item decides, and an item outside any menu counts as enabled.
        for (const engine::Node* n = item->getParent(); n; n = n->getParent())
            if (const auto* menu = dynamic_cast<const engine::Menu*>(n)) return menu->isEnabled();
        return true;
    }

    // A picture that is an icon beside or on the text: in the same button as the text, or a
    // picture no larger than a few times the text (a hand, a logo, a figure), never a panel.
    static bool isIconOf(const Seen& picture, const Seen& text) {
        if (text.holder && dynamic_cast<engine::MenuItem*>(text.holder) &&
            isAncestor(text.holder, picture.node))
            return true;
        // Without a shared button, size decides: for a text of 100 by 20, the limit is 6000 square
        // units, so a 70 by 70 picture counts as an icon and a 100 by 100 one does not.
        const float pictureArea = picture.box.size.width * picture.box.size.height;
        const float textArea = text.box.size.width * text.box.size.height;
        return pictureArea <= 3.0f * textArea && !isAncestor(picture.node, text.node);
    }

    static std::vector<engine::Node*> sortedChildren(engine::Node* node) {
        // Sorts a copy, leaving the node's own list alone. The sort must be stable so that
        // children of equal order keep the sequence in which the node lists them.
        std::vector<engine::Node*> children = node->getChildren();
        std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
            return a->getLocalZOrder() < b->getLocalZOrder();
        });
        return children;
    }

    engine::Rect _screen;
};

// The scene's children in drawing order, from the topmost dialog on (all of them when none).
std::vector<engine::Node*> onTop(engine::Node* scene) {
    std::vector<engine::Node*> children = scene->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    // The last visible dialog wins, and what is drawn after it stays in. With four children of
    // which the second and third are dialogs, the third and fourth are returned. With no dialog,
    // the index stays 0 and everything is.
    std::size_t first = 0;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->isVisible() && !DialogKit::dialogName(children[i]).empty()) first = i;
    return {children.begin() + static_cast<std::ptrdiff_t>(first), children.end()};
}

} // namespace

std::string LayoutFinding::line() const {
    return rule + ": " + subject + (other.empty() ? "" : " / " + other);
}

// The extra node is visited last, so its texts and buttons are compared with those of the scene.
// Without a scene the result is empty, even when the extra node is given.
std::vector<LayoutFinding> checkLayout(engine::Node* scene, engine::Size screen, engine::Node* above) {
    if (!scene) return {};
    Walk walk(screen);
    for (engine::Node* child : onTop(scene)) walk.visit(child, nullptr, false);
    if (above) walk.visit(above, nullptr, false);
    return walk.findings();
}

std::string topDialogName(engine::Node* scene) {
    if (!scene) return {};
    std::string name;
    // When a dialog is showing, onTop() starts with it and no later child is a visible dialog, so
    // one name at most is found.
    for (engine::Node* child : onTop(scene))
        if (child->isVisible() && !DialogKit::dialogName(child).empty()) name = DialogKit::dialogName(child);
    return name;
}

} // namespace desktop
