// The engine test harness: set-up and tear-down of a headless director, frame stepping,
// input injection and tree inspection.
#include "EngineHarness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"

namespace engine::testing {

// Builds a headless engine for one test and takes it down again. Set-up clears what an earlier
// test left in the shared singletons, then puts in the temporary folder, the fixed clock, the
// backend and the view; the destructor undoes this. In between, time moves only through step,
// which runScene, advance and stepUntil all use, while input goes straight to the director without
// running a frame. The singletons belong to the whole process, so a second live harness would
// overwrite the first one's state.
bool writePng(const std::string& path, int width, int height, const Color4B& color) {
    // Four bytes a pixel, so 2 x 3 takes 24. The casts come before the product so that it is
    // computed in size_t and not in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    Image image;
    image.initWithRawData(width, height, std::move(pixels));
    return image.saveToFile(path);
}

EngineHarness::EngineHarness() {
    setUp(Options{});
}

EngineHarness::EngineHarness(const Size& frameSize, const Size& designSize) {
    Options options;
    options.frameSize = frameSize;
    options.designSize = designSize;
    setUp(options);
}

EngineHarness::EngineHarness(const Options& options) {
    setUp(options);
}

void EngineHarness::setUp(const Options& options) {
    // Leftovers go before anything new is made, and the queue is drained after the caches so that
    // work posted for the last test does not run in this one's frames.
    Director::reset();
    TextureCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    MainThreadQueue::instance().drain();

    // mkdtemp writes the folder's name over the six X's, so this must be a writable array. On
    // failure _tempDir stays empty, and the steps that need the folder are skipped.
    char pattern[] = "/tmp/vornel-test-XXXXXX";
    if (const char* made = ::mkdtemp(pattern)) {
        _tempDir = std::string(made) + "/";
    } else {
        debugLog("EngineHarness: cannot make a temporary folder");
    }
    FileUtils* files = FileUtils::getInstance();
    // Copied before the temporary folder is added, so that the destructor can put back a list
    // without it.
    _savedSearchPaths = files->getSearchPaths();
    if (!_tempDir.empty()) files->addSearchPath(_tempDir, true);
    if (options.isolateWritablePath && !_tempDir.empty()) {
        // Dropped before the path changes, so that settings loaded from the old folder are not
        // carried into the test.
        UserDefault::destroyInstance();
        files->setWritablePath(_tempDir + "writable/");
        _isolatedWritable = true;
    }

    if (options.strictResources) {
        _strictResources = true;
        // The handler captures this, so it must be removed before the harness goes. It records the
        // name first, which keeps it in the list even if the caller's handler throws.
        FileUtils::setMissingResourceHandler(
            [this, handler = options.onMissingResource](const std::string& kind, const std::string& name) {
                _missingResources.push_back(kind + " \"" + name + "\"");
                if (handler) handler(kind, name);
            });
        FileUtils::setStrictResources(true);
    }

    // Fixed before the director is created, so that a time read during its set-up is already
    // clockStart.
    Clock::fix(options.clockStart);
    Director* d = Director::getInstance();
    d->setBackend(&_backend);
    View* v = View::create("EngineHarness", options.frameSize);
    d->setOpenGLView(v);
    // The width alone decides: a design size of {0, 640} also falls back to the frame size.
    const Size design = options.designSize.width > 0.0f ? options.designSize : options.frameSize;
    v->setDesignResolutionSize(design.width, design.height, options.policy);
}

EngineHarness::~EngineHarness() {
    TextureCache::destroyInstance(); // joins the loader; its late completions are dropped
    // The director holds a pointer to _backend, a member that lives until this body ends, so the
    // reset has to happen in here.
    Director::reset();
    MainThreadQueue::instance().drain();
    SpriteFrameCache::destroyInstance();
    // A second time, in case the reset or the drained work brought the cache back.
    TextureCache::destroyInstance();
    AutoreleasePool::current().clear();
    Clock::unfix();
    if (_strictResources) {
        // Strict mode goes off before the handler does, so no missing name is reported to an empty
        // one.
        FileUtils::setStrictResources(false);
        FileUtils::setMissingResourceHandler(nullptr);
    }
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths(_savedSearchPaths);
    if (_isolatedWritable) {
        UserDefault::destroyInstance();
        files->setWritablePath("");
    }
    if (!_tempDir.empty()) {
        std::error_code ignored;
        // The error_code form reports a failed removal instead of throwing out of the destructor.
        std::filesystem::remove_all(_tempDir, ignored);
    }
}

Director* EngineHarness::director() const {
    return Director::getInstance();
}
View* EngineHarness::view() const {
    return Director::getInstance()->getOpenGLView();
}
Scene* EngineHarness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

std::string EngineHarness::writePicture(const std::string& name, int width, int height,
                                        const Color4B& color) {
    std::string path = _tempDir + name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (!writePng(path, width, height, color)) debugLog("EngineHarness: cannot write %s", path.c_str());
    return path;
}

std::string EngineHarness::writeFile(const std::string& name, const std::string& contents) {
    std::string path = _tempDir + name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the file can be read as soon as this returns.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

void EngineHarness::runScene(Scene* scene) {
    Director* d = director();
    // Only the first scene starts the director; a later one replaces the scene that is running.
    if (d->getRunningScene()) {
        d->replaceScene(scene);
    } else {
        d->runWithScene(scene);
    }
    step();
}

void EngineHarness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run by the frame reads the time at its end. Zero or fewer
        // frames do nothing.
        Clock::advance(dt);
        director()->mainLoop(dt);
    }
}

// A part of a frame counts as a whole one: 0.06 s at 1/60 s is 3.6 frames, so four are run.
void EngineHarness::advance(float seconds, float dt) {
    if (dt <= 0.0f) return;
    // A hair under, so 1.0 s at 1/60 s is 60 frames and not 61 from rounding.
    step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

bool EngineHarness::stepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step(1, dt);
    }
    // Counts a condition that came true in the last frame; with maxFrames 0 this is the only
    // check.
    return done();
}

void EngineHarness::touchBegan(const Vec2& point, int id) {
    director()->handleInput(TouchBeganInput{id, view()->convertDesignPointToFrame(point)});
}

void EngineHarness::touchMoved(const Vec2& point, int id) {
    director()->handleInput(TouchMovedInput{id, view()->convertDesignPointToFrame(point)});
}

void EngineHarness::touchEnded(const Vec2& point, int id) {
    director()->handleInput(TouchEndedInput{id, view()->convertDesignPointToFrame(point)});
}

void EngineHarness::touchCancelled(const Vec2& point, int id) {
    director()->handleInput(TouchCancelledInput{id, view()->convertDesignPointToFrame(point)});
}

void EngineHarness::tap(const Vec2& point, int id) {
    // No frame runs between the two. A test that needs one calls touchBegan, step and touchEnded
    // itself.
    touchBegan(point, id);
    touchEnded(point, id);
}

void EngineHarness::keyPressed(EventKeyboard::KeyCode code) {
    director()->handleInput(KeyPressedInput{code});
}

void EngineHarness::keyReleased(EventKeyboard::KeyCode code) {
    director()->handleInput(KeyReleasedInput{code});
}

Node* EngineHarness::findByName(const std::string& name) const {
    // Before the first runScene there may be no scene; findAll takes a null root as an empty tree.
    Node* found = findByName(runningScene(), name);
    return found ? found : findByName(director()->getNotificationNode(), name);
}

Node* EngineHarness::findByTag(int tag) const {
    Node* found = findByTag(runningScene(), tag);
    return found ? found : findByTag(director()->getNotificationNode(), tag);
}

Node* EngineHarness::findByName(Node* root, const std::string& name) {
    // The whole tree is walked even after a match, and among equal names the first visited wins.
    auto found = findAll(root, [&](Node* n) { return n->getName() == name; });
    return found.empty() ? nullptr : found.front();
}

Node* EngineHarness::findByTag(Node* root, int tag) {
    auto found = findAll(root, [&](Node* n) { return n->getTag() == tag; });
    return found.empty() ? nullptr : found.front();
}

std::vector<Node*> EngineHarness::findAll(Node* root, const std::function<bool(Node*)>& predicate) {
    std::vector<Node*> found;
    if (root)
        root->walkTree([&](Node* n) {
            if (predicate(n)) found.push_back(n);
        });
    return found;
}

Rect EngineHarness::worldBox(const Node* node) {
    return node ? node->getWorldBoundingBox() : Rect::ZERO;
}

std::string EngineHarness::dumpTree(Node* root) {
    std::string out;
    // A std::function, since the lambda has to call itself through a name it can capture.
    std::function<void(Node*, int)> dump = [&](Node* node, int depth) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += node->getDescription();
        out += '\n';
        for (Node* child : node->getChildren()) dump(child, depth + 1);
    };
    if (root) dump(root, 0);
    return out;
}

} // namespace engine::testing
