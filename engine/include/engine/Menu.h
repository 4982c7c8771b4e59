// A menu: holds menu items and handles their touches with a one-by-one listener that
// swallows, so a touch on an item never reaches whole-set listeners.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/Layer.h"

namespace engine {

class Event;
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

protected:
    // The topmost enabled, visible item under the touch.
    MenuItem* getItemForTouch(Touch* touch);

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;               // a child
    EventListenerTouchOneByOne* _listener = nullptr; // retained
};

} // namespace engine
