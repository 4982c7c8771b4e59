// `vornel --gallery DIR`: every scene and dialog of the game, set up one after the other on the
// director, drawn off screen and written as PNGs in each language, with an index page that shows
// the languages of each screen side by side. A designer, a translator and a reviewer see the
// whole game at a glance; a test checks that every picture was written and is not blank.
#pragma once

#include <functional>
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
    // Draws the screen as it stands once more, with no time passing (for comparisons and
    // frame costs).
    void redraw();
};

struct GalleryShot {
    // Names the PNG ("<name>-<language>.png") and its row of the index page.
    const char* name;
    // Sets the screen up on the director in the current language and steps it to the moment shown.
    void (*stage)(GalleryStage& stage);
    // What the picture must show: the scene (Gallery::sceneName) and the dialog on top of it
    // ("" for none). A run shown with no dialog must also be in play, with enemies on the field.
    const char* scene;
    const char* dialog;
};

// A layout finding of one shot in one language, and whether the exceptions file excuses it.
struct GalleryFinding {
    std::string shot;
    std::string language;
    std::string line; // LayoutFinding::line()
    bool excused = false;
};

class Gallery {
public:
    // Side by side on the index page, in this order.
    static const std::vector<std::string>& languages();
    static const std::vector<GalleryShot>& shots();
    static std::string fileName(const std::string& shot, const std::string& language);
    static constexpr const char* kIndexName = "index.html";
    // One line per finding: shot, language, "finding" or "excused", the finding (tab-separated).
    static constexpr const char* kFindingsName = "findings.tsv";

    // "loading", "home", "tutorial", "run", "result" or "other".
    static std::string sceneName(engine::Scene* scene);
    // What is wrong with the screen for `shot` ("" when it shows what the shot names).
    static std::string unexpected(const GalleryShot& shot, engine::Scene* scene);
    // Whether the reviewed exceptions file excuses `line` in `shot`.
    static bool excused(const std::string& shot, const std::string& line);

    // Runs `self` (this program) once per size, into DIR/WxH, then writes DIR/index.html
    // with the sizes side by side and every finding; 1 when any size's gallery failed.
    static int runSizes(const std::string& self, const std::string& dir,
                        const std::vector<std::string>& sizes);
    // Launches `app` through `launcher` (prepared, drawing off screen), takes every shot in every
    // language into `dir` (made when missing), writes the index page and ends the director.
    // The exit code: 0, or 1 when there is no store of its own (GalleryStore), the launch failed
    // or a picture or the page could not be written.
    static int run(DesktopLauncher& launcher, engine::Application& app, const std::string& dir);
    // What run() does without writing anything: launches `app`, sets every shot up in every
    // language and hands it to `visit` once it is on screen; false from `visit` stops. False
    // when there is no store of its own or the launch failed.
    // forEachShot() in steps, for a caller that sets shots up itself: launch() is false, with a
    // log line, when there is no store of its own or the launch failed; finish() ends the director.
    static bool launch(DesktopLauncher& launcher, engine::Application& app);
    static void finish();
    using Visit =
        std::function<bool(const GalleryShot& shot, const std::string& language, GalleryStage& stage)>;
    static bool forEachShot(DesktopLauncher& launcher, engine::Application& app, const Visit& visit);
    // The page: one row per shot, its name and a picture per language with the language named.
    static std::string indexPage(const std::vector<GalleryFinding>& findings = {});
    static std::string sizesPage(const std::vector<std::string>& sizes,
                                 const std::vector<std::vector<GalleryFinding>>& findings);
    // Reads a findings file as written by run().
    static std::vector<GalleryFinding> readFindings(const std::string& path);
};

} // namespace desktop
