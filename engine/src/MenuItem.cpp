// Menu items: the callback and enabled state, and the picture items' image switching.
#include "engine/MenuItem.h"

#include "engine/Sprite.h"

namespace engine {

// Holds a callback with enabled and selected flags, and lets picture items choose the child image
// that matches them. Menu drives an item through selected and unselected and then activate, which
// runs the callback only while the item is enabled. MenuItemSprite refreshes its images after each
// change of those flags or of an image; MenuItemImage only makes sprites from names and passes
// them on.
MenuItem* MenuItem::create() {
    return create(nullptr);
}

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    item->initWithCallback(callback);
    item->autorelease();
    return item;
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = callback;
    _enabled = true;
    _selected = false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove the item (or the whole menu) from the tree.
    retain();
    // A copy is run, so the function stays alive even if _callback is assigned or destroyed during
    // the call.
    Callback callback = _callback;
    callback(this);
    release();
}

void MenuItem::selected() {
    _selected = true;
}
void MenuItem::unselected() {
    _selected = false;
}
void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
}

// Gives the box in the parent's space from position, anchor and size alone; scale and rotation are
// left out, unlike in getBoundingBox. At (100, 50) with size 40 by 20 and a middle anchor it is
// (80, 40, 40, 20).
Rect MenuItem::rect() const {
    return Rect(_position.x - _contentSize.width * _anchorPoint.x,
                _position.y - _contentSize.height * _anchorPoint.y, _contentSize.width, _contentSize.height);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const Callback& callback) {
    auto* item = new MenuItemSprite();
    item->initWithNormalSprite(normalImage, selectedImage, disabledImage, callback);
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                          const Callback& callback) {
    // The base init comes first, because the image setters below read the flags it resets.
    if (!MenuItem::initWithCallback(callback)) return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    return true;
}

namespace {

// Swaps one of the item's images: the new one becomes a child at (0, 0) with anchor (0, 0).
void replaceImage(MenuItemSprite* item, Node*& slot, Node* image) {
    // Setting the same image again must stop here: addChild would refuse it for having a parent,
    // and the removal below would then take it out of the item.
    if (image == slot) return;
    if (image) {
        // The slots hold no reference of their own; being a child is what keeps an image alive.
        // The image must come without a parent, since addChild refuses one that has one.
        item->addChild(image, 0);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    }
    if (slot) item->removeChild(slot, true);
    slot = image;
}

} // namespace

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(this, _normalImage, image);
    // The item takes the normal image's size, which is also the area Menu tests for touches.
    // Clearing the image keeps the last size.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(this, _selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(this, _disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // At most one image shows, and the normal one stands in for a missing picture: a disabled item
    // without a disabled image shows normal, as does a selected one without a selected image.
    // Disabled wins over selected, so an item disabled while held changes its picture at once.
    const bool showDisabled = !_enabled && _disabledImage;
    const bool showSelected = _enabled && _selected && _selectedImage;
    if (_normalImage) _normalImage->setVisible(!showDisabled && !showSelected);
    if (_selectedImage) _selectedImage->setVisible(showSelected);
    if (_disabledImage) _disabledImage->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    // The base call changes the flag first, since the visibility is worked out from it.
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    auto* item = new MenuItemImage();
    item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback);
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback) {
    // An empty name leaves that picture out: the setters take null, and the state then falls back
    // to the normal image.
    Node* normal = normalImage.empty() ? nullptr : Sprite::create(normalImage);
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return initWithNormalSprite(normal, selected, disabled, callback);
}

} // namespace engine
