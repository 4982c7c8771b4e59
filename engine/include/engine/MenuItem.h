// Menu items: a plain item (a callback and an enabled flag), and picture items with normal,
// selected and disabled images. The menu selects an item on touch-down, unselects it when
// the touch leaves it, and activates it when the touch ends on it.
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool init() override;
    bool initWithCallback(const Callback& callback);
    NodeKind getKind() const override { return NodeKind::MenuItem; }

    // Calls the callback with the item as sender, if enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }

    // The touch area, in the parent's space: the content rectangle around the position.
    Rect rect() const;

protected:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

class MenuItemSprite : public MenuItem {
public:
    // The images become children with anchor (0, 0) at (0, 0); the item takes the normal
    // image's content size. Selected and disabled may be null (the normal image is shown).
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, const Callback& callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  const Callback& callback = nullptr);
    bool initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                              const Callback& callback);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void updateImagesVisibility();

    Node* _normalImage = nullptr; // children, owned by the tree
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    // Picture files; an empty name means no such image.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback = nullptr);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);
};

} // namespace engine
