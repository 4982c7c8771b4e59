// What every dialog of the game is built from: its fonts and colours, the z-orders, labels that
// fit their box, the gem row, a panel that fits the screen, the drop-in and the rise-out.
//
// A dialog is a backdrop layer (named "dialog:<name>", which the gallery and the layout check
// read) holding one panel picture; its texts and buttons are children of the panel, so a panel
// scaled to fit a short screen takes them along.
#pragma once

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

namespace DialogKit {

// Titles and numbers; running text; the bold captions under icons.
inline constexpr const char* kTitleFont = "UVNHollen.TTF";
inline constexpr const char* kTextFont = "UVNBaiSau_R.TTF";
inline constexpr const char* kCaptionFont = "UVNBaiSau.TTF";

inline const engine::Color3B kTitleColour{52, 51, 51};
inline const engine::Color3B kCaptionGrey{117, 117, 117};
inline const engine::Color3B kGiftBrown{93, 91, 89};
inline const engine::Color3B kDayGrey{141, 138, 135};
inline const engine::Color4B kBackdrop{0, 0, 0, 200};

// Z-orders, lowest first. A scene's own popup (high-score table, quit, switch) sits over the
// scene's content and menu; the run's dialogs over the run's HUD and pad (which use up to 5);
// the gift dialog over all of these, since the time service's answer may open it over any of
// them; within a panel, the buttons over the panel's pictures.
inline constexpr int kScenePopupZ = 5;
inline constexpr int kRunDialogZ = 10;
inline constexpr int kGiftDialogZ = 100;
inline constexpr int kPanelMenuZ = 2;

// The drop-in falls from above the screen with a bounce; the rise-out leaves by the top.
inline constexpr float kDropSeconds = 1.0f;
inline constexpr float kRiseSeconds = 0.5f;

// Kept clear between a panel and the screen's edge when the panel is scaled down to fit.
inline constexpr float kScreenMargin = 8.0f;
// A caption keeps this share of its button's width and height.
inline constexpr float kCaptionWidthShare = 0.86f;
inline constexpr float kCaptionHeightShare = 0.8f;

struct TextStyle {
    const char* font;
    float size;
    engine::Color3B colour;
};
inline const TextStyle kTitle{kTitleFont, 50, kTitleColour};

// The label's text box: its measured size, widened to the ink where marks stick out of it.
engine::Size textSize(engine::Label* label);

// Scales the label down (never up) so that its text fits `box`; a zero side is not limited.
void fitLabel(engine::Label* label, engine::Size box);

// A label at `position` with `anchor`, added to `parent`; shrunk to fit `box` when one is given.
engine::Label* addLabel(engine::Node* parent, const std::string& text, const TextStyle& style,
                        engine::Vec2 anchor, engine::Vec2 position, engine::Size box = engine::Size::ZERO);

// A caption centred in the part of `button` from `left` to its right edge, fitted to it.
engine::Label* addCaption(engine::Node* button, const std::string& text, const TextStyle& style,
                          float left = 0.0f);
// Moves and fits a button's caption as addCaption places it.
void placeCaption(engine::Label* caption, engine::Node* button, float left);
// The first label among the button's children, or null.
engine::Label* captionOf(engine::Node* button);

// A row picture with a caption at its left, a number and the gem icon at its right.
void addGemRow(engine::Node* panel, const char* picture, engine::Vec2 at, const std::string& caption,
               int value);

// The backdrop layer of a dialog, named for the gallery and the layout check.
void nameDialog(engine::Node* layer, const std::string& name);
// The name given by nameDialog, or "" for a node that is not a dialog.
std::string dialogName(const engine::Node* node);

// The dialog's panel picture in `layer`, scaled down (never up) to fit `win` with a margin.
engine::Sprite* addPanel(engine::Node* layer, const char* file, engine::Size win);

// The panel falls from above the screen to the centre of `win`, or is put there at once.
void dropIn(engine::Node* panel, engine::Size win, bool animated = true);
// The panel rises off the top of `win`, then `done` is called with it.
void riseOut(engine::Node* panel, engine::Size win, std::function<void(engine::Node*)> done);

} // namespace DialogKit
