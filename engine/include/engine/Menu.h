// A menu: holds menu items and handles their touches with a one-by-one listener that
// swallows, so a touch on an item never reaches whole-set listeners. Keys move a focus between
// the items and press the focused one (Tab: the next item; arrows: the nearest item that way;
// Enter: press). Keys go to the frontmost menu that can take them (a dialog's menu is in
// front of its scene's), and one focus at a time is drawn, as a frame around its item.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/Event.h"
#include "engine/Layer.h"

namespace engine {

class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
public:
    // Items may be null (skipped). The menu sits at the middle of the window, as usual; the
    // game's scenes place it at (0, 0).
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    NodeKind getKind() const override { return NodeKind::Menu; }

    // A disabled menu claims no touches.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    // The item being touched, or null.
    MenuItem* getSelectedItem() const { return _selectedItem; }

    // Tab, arrows and Enter; true when the menu took the key (it then goes no further).
    bool onKeyPressed(EventKeyboard::KeyCode code);
    // The item the keys have reached, or null (until a key is pressed, and after a touch).
    MenuItem* getFocusedItem() const { return _focusedItem; }
    // Draws the focus frame over the items.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    static constexpr float kFocusFrameWidth = 4.0f;
    static const Color4B kFocusFrameColor;

protected:
    // The topmost enabled, visible item under the touch.
    MenuItem* getItemForTouch(Touch* touch);

    // Visible, enabled items in child order.
    std::vector<MenuItem*> focusableItems();
    // Running, visible with its ancestors, enabled, and not following a touch.
    bool takesKeys() const;
    void setFocus(MenuItem* item);

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;               // a child
    MenuItem* _focusedItem = nullptr;                // a child
    EventListenerTouchOneByOne* _listener = nullptr; // retained
    EventListenerKeyboard* _keyListener = nullptr;   // retained
};

} // namespace engine
