// A test harness for scene and engine tests: a fresh headless director with a window of a
// chosen size, a fixed clock, frames stepped with a chosen frame time, touches injected in
// design coordinates, key events, and helpers to inspect the node tree.
//
//     engine::testing::EngineHarness h({1136, 640});        // design size = frame size
//     h.runScene(MyScene::create());                          // entered after this
//     h.tap({100, 200});                                      // down + up at a design point
//     h.advance(1.5f);                                        // 90 frames of 1/60 s
//     EXPECT_NE(h.findByName("score"), nullptr);
//
// One harness at a time; its destructor resets the director and the texture and frame
// caches, unfixes the clock and removes its temporary folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Types.h"
#include "engine/View.h"
#include "headless/HeadlessBackend.h"

namespace engine {

class Director;
class Node;
class Scene;

namespace testing {

// Writes a PNG of the given size filled with one colour; false on failure.
bool writePng(const std::string& path, int width, int height, const Color4B& color = Color4B::WHITE);

class EngineHarness {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    struct Options {
        Size frameSize{1136.0f, 640.0f};
        // Zero: the frame size.
        Size designSize{};
        ResolutionPolicy policy = ResolutionPolicy::SHOW_ALL;
        // The fixed clock's start, in seconds since the epoch.
        double clockStart = 1700000000.0;
        // The temporary folder becomes the writable directory too (settings land there).
        bool isolateWritablePath = true;
        // Strict resources: a picture, frame, font or sound name that cannot be resolved goes
        // to onMissingResource (EngineMatchers.h has one that fails the test) and is kept in
        // missingResources(). Off again when the harness goes.
        bool strictResources = false;
        FileUtils::MissingResourceHandler onMissingResource;
    };

    EngineHarness();
    explicit EngineHarness(const Size& frameSize, const Size& designSize = Size::ZERO);
    explicit EngineHarness(const Options& options);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    Director* director() const;
    HeadlessBackend& backend() { return _backend; }
    View* view() const;
    Scene* runningScene() const;
    // What the last frame drew, back to front.
    const HeadlessRenderer& lastFrame() const { return _backend.getRenderer(); }

    // With strict resources: every name that was missing, as "kind \"name\"", in order.
    const std::vector<std::string>& missingResources() const { return _missingResources; }

    // A fresh folder, first in the search paths. Ends in a separator.
    const std::string& tempDir() const { return _tempDir; }
    // Writes a picture into the temporary folder (sub-folders are made); returns its full path.
    std::string writePicture(const std::string& name, int width, int height,
                             const Color4B& color = Color4B::WHITE);
    // Writes a text file (a plist, say) into the temporary folder; returns its full path.
    std::string writeFile(const std::string& name, const std::string& contents);

    // Runs (or replaces with) the scene and steps one frame, after which it has entered.
    void runScene(Scene* scene);
    // Frames of dt seconds; the clock advances by dt before each.
    void step(int frames = 1, float dt = kFrameTime);
    // As many frames of dt as it takes to cover `seconds`.
    void advance(float seconds, float dt = kFrameTime);
    // Steps until `done` holds (checked before each frame); false if it never did.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600, float dt = kFrameTime);

    // Input at design points, dispatched at once (as the next frame's input would be).
    void touchBegan(const Vec2& point, int id = 0);
    void touchMoved(const Vec2& point, int id = 0);
    void touchEnded(const Vec2& point, int id = 0);
    void touchCancelled(const Vec2& point, int id = 0);
    void tap(const Vec2& point, int id = 0);
    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);
    // The back key's release, as the game reacts to it.
    void pressBack() { keyReleased(EventKeyboard::KeyCode::KEY_BACK); }

    // Tree inspection, depth first in drawing order. The one-argument forms search the
    // running scene and then the notification node.
    Node* findByName(const std::string& name) const;
    Node* findByTag(int tag) const;
    static Node* findByName(Node* root, const std::string& name);
    static Node* findByTag(Node* root, int tag);
    static std::vector<Node*> findAll(Node* root, const std::function<bool(Node*)>& predicate);
    template <class T> static std::vector<T*> findAllOf(Node* root) {
        std::vector<T*> found;
        for (Node* node : findAll(root, [](Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
            found.push_back(dynamic_cast<T*>(node));
        return found;
    }
    // The node's content rectangle in design (world) coordinates.
    static Rect worldBox(const Node* node);
    // One line per node, indented by depth.
    static std::string dumpTree(Node* root);

private:
    void setUp(const Options& options);

    HeadlessBackend _backend;
    std::string _tempDir;
    std::vector<std::string> _savedSearchPaths;
    std::vector<std::string> _missingResources;
    bool _isolatedWritable = false;
    bool _strictResources = false;
};

} // namespace testing
} // namespace engine
