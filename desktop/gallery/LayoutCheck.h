// The layout check: walks a scene's node tree as it stands and reports what a player would see
// as broken on that screen: texts cut by their button or panel or by the screen, texts on top of
// each other or of a button they do not belong to, a picture covering a button's caption,
// buttons off screen or under each other, and a dialog cut by the screen's edge.
//
// Only what is on top is looked at: when a dialog (a backdrop named by DialogKit::nameDialog)
// covers the scene, the nodes under it are not the player's to read or press.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Node;
}

namespace desktop {

struct LayoutFinding {
    // One of the rule names below.
    std::string rule;
    // What is wrong, and what it collides with ("" for a rule about one node): a text as
    // `text "..."`, a button by its name or caption, a picture by its parent's name.
    std::string subject;
    std::string other;
    // "rule: subject [/ other]"
    std::string line() const;
};

namespace LayoutRule {
inline constexpr const char* kTextOutside = "text-outside";          // past its button's or panel's edge
inline constexpr const char* kTextOffScreen = "text-off-screen";     // past the screen's edge
inline constexpr const char* kTextOverlap = "text-overlap";          // two texts on each other
inline constexpr const char* kTextOverButton = "text-over-button";   // a text on another's button
inline constexpr const char* kIconOverText = "icon-over-text";       // a button's picture on its caption
inline constexpr const char* kButtonOffScreen = "button-off-screen"; // an enabled button not all on screen
inline constexpr const char* kButtonUnderButton = "button-under-button";
inline constexpr const char* kDialogCut = "dialog-cut"; // a dialog's picture or text past the screen's edge
} // namespace LayoutRule

// Findings for `scene` on a screen of `screen` design units, each reported once. `above` is
// what the director draws over every scene (its notification node: a toast), looked at with
// the scene's top and on top of it.
std::vector<LayoutFinding> checkLayout(engine::Node* scene, engine::Size screen,
                                       engine::Node* above = nullptr);

// The name of the dialog on top of `scene` ("" when none covers it).
std::string topDialogName(engine::Node* scene);

} // namespace desktop
