// `vornel --gallery DIR`: every scene and dialog of the game, set up one after the other on the
// director, drawn off screen and written as PNGs in each language, with an index page that shows
// the languages of each screen side by side. A designer, a translator and a reviewer see the
// whole game at a glance; a test checks that every picture was written and is not blank.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Application;
class Scene;
} // namespace engine

namespace desktop {

class DesktopLauncher;
struct DesktopOptions;

// For a gallery: a fresh temporary writable folder in `options`, removed again when this goes,
// so that the shots start from a newcomer's store and leave no one's store changed. Does
// nothing otherwise.
class GalleryStore {
public:
    explicit GalleryStore(DesktopOptions& options);
    ~GalleryStore();
    GalleryStore(const GalleryStore&) = delete;
    GalleryStore& operator=(const GalleryStore&) = delete;

private:
    std::string _path;
};

// What a shot's set-up works with: the scene it shows and the frames it lets pass.
class GalleryStage {
public:
    // Seconds per frame while a shot is set up.
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // Replaces the running scene with `scene`, runs the frame that puts it on screen and lets
    // the web requests it made come back, so that every picture shows the same thing.
    void show(engine::Scene* scene);
    // Runs `frames` frames of `dt` seconds; asynchronous texture loads are in after each.
    void step(int frames, float dt = kFrameTime);
    // Waits (a few seconds at most) until no web request is pending and their answers have run.
    void settle();
    // The running scene.
    engine::Scene* running() const;
};

struct GalleryShot {
    // Names the PNG ("<name>-<language>.png") and its row of the index page.
    const char* name;
    // Sets the screen up on the director in the current language and steps it to the moment shown.
    void (*stage)(GalleryStage& stage);
};

class Gallery {
public:
    // Side by side on the index page, in this order.
    static const std::vector<std::string>& languages();
    static const std::vector<GalleryShot>& shots();
    static std::string fileName(const std::string& shot, const std::string& language);
    static constexpr const char* kIndexName = "index.html";

    // Launches `app` through `launcher` (prepared, drawing off screen), takes every shot in every
    // language into `dir` (made when missing), writes the index page and ends the director.
    // The exit code: 0, or 1 when there is no store of its own (GalleryStore), the launch failed
    // or a picture or the page could not be written.
    static int run(DesktopLauncher& launcher, engine::Application& app, const std::string& dir);
    // The page: one row per shot, its name and a picture per language with the language named.
    static std::string indexPage();
};

} // namespace desktop
