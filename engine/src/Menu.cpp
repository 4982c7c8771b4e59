// Menus: the touch tracking that selects, unselects and activates their items, and the focus
// that keys move and press.
#include "engine/Menu.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"
#include "engine/MenuItem.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// The menu whose focus is drawn: one in the whole application.
Menu* focusOwner = nullptr;

// World space gives sorting and arrow keys one common measure, whatever the items' own transforms.
Vec2 worldCentre(const MenuItem* item) {
    const Size size = item->getContentSize();
    return item->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

} // namespace

const Color4B Menu::kFocusFrameColor{255, 200, 0, 255};

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    // focusOwner is a bare pointer and would otherwise outlive the menu it points to.
    if (focusOwner == this) focusOwner = nullptr;
    safeRelease(_listener);
    safeRelease(_keyListener);
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    const Size win = Director::getInstance()->getWinSize();
    // The menu's origin sits at the window's centre, so the align methods can lay items out around
    // (0, 0).
    setPosition(win.width / 2.0f, win.height / 2.0f);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    int z = 0;
    // Null entries are skipped and use up no z: {a, null, b} gives a 0 and b 1.
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    // Lets the menu be initialised again without leaking the listener from the first time.
    safeRelease(_listener);
    _listener = EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };

    safeRelease(_keyListener);
    _keyListener = EventListenerKeyboard::create();
    _keyListener->retain();
    _keyListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* e) {
        // Only a key this menu made use of is stopped; others travel on to later listeners.
        if (onKeyPressed(code)) e->stopPropagation();
    };
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Registered on entering, so that a menu cleaned up and added again still works.
    if (_listener && !_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    if (_keyListener && !_keyListener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener, this);
}

void Menu::onExit() {
    // Leaving in the middle of a touch must reset the tracking, or onTouchBegan() would refuse
    // touches after the menu is entered again.
    if (_tracking) {
        if (_selectedItem) _selectedItem->unselected();
        _selectedItem = nullptr;
        _tracking = false;
    }
    setFocus(nullptr);
    Layer::onExit();
}

// Both item pointers are cleared before the base class removes the child, which may be its end.
// _tracking stays set: the touch can still slide onto another item, and lifting it with none
// selected does nothing.
void Menu::removeChild(Node* child, bool cleanup) {
    if (child == _selectedItem) {
        _selectedItem = nullptr;
    }
    if (child == _focusedItem) setFocus(nullptr);
    Layer::removeChild(child, cleanup);
}

// Keeps at most one menu with a focused item: taking the focus clears the previous owner's.
// Passing null gives up this menu's focus but leaves another menu's alone.
void Menu::setFocus(MenuItem* item) {
    if (item && focusOwner && focusOwner != this) focusOwner->_focusedItem = nullptr;
    _focusedItem = item;
    if (item)
        focusOwner = this;
    else if (focusOwner == this)
        focusOwner = nullptr;
}

std::vector<MenuItem*> Menu::focusableItems() {
    std::vector<MenuItem*> items;
    for (Node* child : _children) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled()) items.push_back(item);
    }
    // In reading order: rows from the top, each from the left; items whose centres are less
    // than half an item's height apart make one row.
    std::stable_sort(items.begin(), items.end(), [](MenuItem* a, MenuItem* b) {
        const Vec2 pa = worldCentre(a), pb = worldCentre(b);
        const float rowHeight = std::min(a->getContentSize().height, b->getContentSize().height) / 2;
        if (std::fabs(pa.y - pb.y) > std::max(rowHeight, 1.0f)) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return items;
}

// Keys are ignored while a touch is being tracked, so the two cannot work on items at the same
// time.
bool Menu::takesKeys() const {
    if (!isRunning() || !_visible || !_enabled || _tracking) return false;
    // The menu's own flag says nothing about its ancestors, and a hidden one hides the menu too.
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

// Returns true if the key was used, which makes the listener stop the event. Arrows become unit
// vectors with y pointing up; Tab, Back Tab and Enter leave `direction` unused.
bool Menu::onKeyPressed(EventKeyboard::KeyCode code) {
    using K = EventKeyboard::KeyCode;
    Vec2 direction;
    switch (code) {
    case K::KEY_LEFT_ARROW:
        direction = Vec2(-1.0f, 0.0f);
        break;
    case K::KEY_RIGHT_ARROW:
        direction = Vec2(1.0f, 0.0f);
        break;
    case K::KEY_UP_ARROW:
        direction = Vec2(0.0f, 1.0f);
        break;
    case K::KEY_DOWN_ARROW:
        direction = Vec2(0.0f, -1.0f);
        break;
    case K::KEY_TAB:
    case K::KEY_BACK_TAB:
    case K::KEY_ENTER:
        break;
    default:
        return false;
    }
    if (!takesKeys()) return false;
    const std::vector<MenuItem*> items = focusableItems();
    if (items.empty()) return false;
    // Not found when nothing has the focus yet, and also when the focused item has since been
    // hidden or disabled; either way the focus starts over at the first item.
    const auto current = std::find(items.begin(), items.end(), _focusedItem);
    if (current == items.end()) {
        // The first key shows where the focus is; it presses nothing yet.
        setFocus(items.front());
        return true;
    }
    if (code == K::KEY_ENTER) {
        // Pressed and let go at once, as a tap would: a key may come up in another scene, or
        // never (the window lost focus), and must not leave the item held down.
        MenuItem* item = _focusedItem;
        // Activating may lead to the item or the whole menu being removed, so both are held until
        // it returns.
        retain();
        item->retain();
        item->selected();
        item->unselected();
        item->activate();
        item->release();
        release();
        return true;
    }
    if (code == K::KEY_TAB) {
        // Past the last item the focus wraps to the first; Back Tab below wraps the other way.
        setFocus(std::next(current) == items.end() ? items.front() : *std::next(current));
        return true;
    }
    if (code == K::KEY_BACK_TAB) {
        setFocus(current == items.begin() ? items.back() : *std::prev(current));
        return true;
    }
    // The nearest item that way, a step aside costing twice a step ahead; none: stay.
    const Vec2 from = worldCentre(_focusedItem);
    MenuItem* best = nullptr;
    float bestScore = 0.0f;
    for (MenuItem* item : items) {
        if (item == _focusedItem) continue;
        const Vec2 offset = worldCentre(item) - from;
        const float ahead = offset.x * direction.x + offset.y * direction.y;
        // Items behind, level with or at most half a unit ahead of the focused one do not count as
        // lying that way.
        if (ahead <= 0.5f) continue;
        const float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
        // `ahead` is the distance along the arrow and `aside` the distance across it. For the
        // right arrow, an item at offset (100, 30) scores 100 + 2 * 30 = 160, so one at (150, 0)
        // wins with 150. On equal scores the earlier item in reading order stays.
        const float score = ahead + 2.0f * aside;
        if (!best || score < bestScore) {
            best = item;
            bestScore = score;
        }
    }
    if (best) setFocus(best);
    // The key counts as used even when no item lies that way.
    return true;
}

void Menu::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    Layer::visit(renderer, parentToWorld);
    if (!_visible || !_focusedItem || !_focusedItem->isVisible()) return;
    // Goes from item to menu to world in one step, which is right only because the focused item is
    // a direct child.
    const AffineTransform itemToWorld =
        parentToWorld.concat(getNodeToParentTransform()).concat(_focusedItem->getNodeToParentTransform());
    // A frame just outside the item's box, in the item's space.
    const Size size = _focusedItem->getContentSize();
    const float w = kFocusFrameWidth;
    // The bottom and top strips include the corners, and the side strips cover just the item's
    // height, so none overlap. With w = 2 and a 100 by 40 item, the bottom is 104 by 2 and the
    // left side 2 by 40.
    const Rect sides[] = {
        Rect(-w, -w, size.width + 2.0f * w, w),
        Rect(-w, size.height, size.width + 2.0f * w, w),
        Rect(-w, 0.0f, w, size.height),
        Rect(size.width, 0.0f, w, size.height),
    };
    for (const Rect& side : sides) renderer.drawSolidRect(side, kFocusFrameColor, itemToWorld);
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    // Goes from the last child back, so where items overlap the later one gets the touch.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space takes its scale and rotation into account.
        const Vec2 local = item->convertToNodeSpace(location);
        const Size size = item->getContentSize();
        if (Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // One touch at a time: a second finger is refused while the first is tracked.
    if (_tracking || !_visible || !_enabled) return false;
    for (Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem) return false;
    // Touching again puts the keys' focus away.
    if (focusOwner) focusOwner->setFocus(nullptr);
    _tracking = true;
    _selectedItem->selected();
    return true;
}

// Off all items the selection becomes null but tracking goes on, so sliding back onto an item
// selects it again.
void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    MenuItem* current = getItemForTouch(touch);
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!_tracking) return;
    // The touch state is cleared before activate(), so that anything it sets off, such as leaving
    // the scene, finds no touch in progress.
    _tracking = false;
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    // Lifting the finger away from the items activates nothing.
    if (!item) return;
    retain();
    item->retain();
    item->unselected();
    item->activate();
    item->release();
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!_tracking) return;
    _tracking = false;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(5.0f);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starts at minus one padding because the loop adds one per child, while n children have n - 1
    // gaps. Heights 40 and 20 with padding 5 give 65, so y starts at 32.5 and the centres land at
    // 12.5 and -22.5.
    float height = -padding;
    for (Node* child : _children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : _children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(5.0f);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Same sum as for the vertical case, but running left to right: widths 40 and 20 with padding
    // 5 put the centres at -12.5 and 22.5.
    float width = -padding;
    for (Node* child : _children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : _children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

} // namespace engine
