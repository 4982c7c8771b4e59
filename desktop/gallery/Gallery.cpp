// The gallery's shots, the frames between them, the pictures and the index page.
#include "Gallery.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h> // environ, for the children

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <thread>

#include "LayoutCheck.h"
#include "LayoutExceptions.h"
#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "engine/Application.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/View.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "objects/Player.h"
#include "objects/enemies/Enemy.h"
#include "online/ScoreData.h"
#include "persistence/UserData.h"
#include "runner/DesktopLauncher.h"
#include "runner/DesktopOptions.h"
#include "scenes/DailyReward.h"
#include "scenes/HighScore.h"
#include "scenes/ResultScene.h"
#include "ui/PopupTopLayer.h"

namespace desktop {

namespace {

// Enough for entrance actions and the loading caption's first blink.
constexpr int kSettleFrames = 8;
// Eight settling frames of this length add up to 0.8 seconds of scene time.
constexpr float kSettleFrameTime = 0.1f;

// Returns what is really running after the change and not the scene that was asked for, so the
// result is null when another scene took over. Callers must check it.
HomeScene* showHome(GalleryStage& stage) {
    stage.show(HomeScene::scene());
    return dynamic_cast<HomeScene*>(stage.running());
}

// As with showHome, the result is null when the result scene is not the one running.
ResultScene* showResult(GalleryStage& stage) {
    ResultData_ data;
    data.score = 1250;
    data.finalScore = 1250;
    // Stored as the end of a run stores it: the board's best and the table's own line show it.
    UserData::setHighScore(data.finalScore);
    stage.show(ResultScene::create(data));
    return dynamic_cast<ResultScene*>(stage.running());
}

void loading(GalleryStage& stage) {
    // One blink of the caption, which is back in full; well before the home menu takes over.
    stage.show(LoadingScene::scene());
    // 1.2 seconds of scene time.
    stage.step(12, kSettleFrameTime);
}

void home(GalleryStage& stage) {
    HomeScene* scene = showHome(stage);
    if (!scene) return;
    const engine::Size win = scene->winSize;
    // The points are fractions of the window, so the holes keep their places at every window size:
    // across 1136 they fall at about 227, 966 and 454.
    for (const engine::Vec2 at : {engine::Vec2(win.width * 0.2f, win.height * 0.7f),
                                  engine::Vec2(win.width * 0.85f, win.height * 0.72f),
                                  engine::Vec2(win.width * 0.4f, win.height * 0.3f)})
        scene->pokeHoleAtPoint(at);
    stage.step(kSettleFrames, kSettleFrameTime);
}

void homeSwitch(GalleryStage& stage) {
    HomeScene* scene = showHome(stage);
    if (!scene) return;
    scene->switchButtonHandler(nullptr);
    // The dialog drops in over a second.
    stage.step(15, 0.1f);
}

void gameRun(GalleryStage& stage) {
    _GameData data;
    data.level = 1;
    auto* run = GameSence::create(data);
    stage.show(run);
    // Spawning until the first enemy has been on the field for half a second, at most eight
    // seconds: the idle player is shot before it is hit.
    auto enemies = [run] {
        for (GameObject* object : run->gameObjects)
            if (dynamic_cast<Enemy*>(object)) return true;
        return false;
    };
    // 120 steps of a fifteenth of a second make the eight seconds, and the 8 steps below make
    // about 0.53. Both loops stop when the run ends, and Gallery::unexpected then reports the
    // shot.
    for (int i = 0; i < 120 && !enemies() && !run->runOver; ++i) stage.step(1, 1.0f / 15.0f);
    for (int i = 0; i < 8 && !run->runOver; ++i) stage.step(1, 1.0f / 15.0f);
}

// The tutorial played up to `step` as a newcomer would: a jump, the shot, a tap to go on while
// the bounce is explained, the jump over the returning bullet.
template <int step> void tutorial(GalleryStage& stage) {
    // The steps build on one another: each block below is entered when the wanted step is at or
    // beyond its own, so the shot of the bounce plays the jump and the bullet but leaves out the
    // rest. This relies on the step constants rising in the order of play.
    stage.show(HowToPlayScene::create());
    auto* scene = dynamic_cast<HowToPlayScene*>(stage.running());
    if (!scene) return;
    constexpr float kFrame = 1.0f / 30.0f;
    auto stepUntil = [&](auto done) {
        // Gives up after 300 frames, ten seconds of scene time, so a tutorial that gets stuck
        // cannot hang the gallery.
        for (int i = 0; i < 300 && !done(); ++i) stage.step(1, kFrame);
    };
    // Makes a condition for stepUntil. It compares with "at least", so a step that passes by
    // between two frames still counts.
    auto reached = [scene](int next) { return [scene, next] { return scene->step >= next; }; };
    if (step >= HowToPlayScene::kStepFire) {
        scene->player->jump();
        stepUntil(reached(HowToPlayScene::kStepFire));
    }
    if (step >= HowToPlayScene::kStepBounce) {
        // The jump from the block above may still be in the air, so the shot waits until the
        // player has landed.
        stepUntil([scene] { return scene->player->actionState == Player::kOnGround; });
        scene->fireBullet();
        stepUntil(reached(HowToPlayScene::kStepBounce));
    }
    if (step >= HowToPlayScene::kStepAvoid) {
        scene->resumeGame();
        stepUntil(reached(HowToPlayScene::kStepAvoid));
    }
    if (step >= HowToPlayScene::kStepPlay) {
        scene->player->jump();
        stepUntil(reached(HowToPlayScene::kStepPlay));
    }
    stage.step(kSettleFrames, kSettleFrameTime);
}

// A run in play for a moment, then paused or ended by `open`.
template <typename Open> void runWithDialog(GalleryStage& stage, Open open) {
    _GameData data;
    data.level = 1;
    auto* run = GameSence::create(data);
    stage.show(run);
    stage.step(15, 1.0f / 15.0f);
    // If another scene has replaced the run during that second, the pointer may no longer be
    // valid, so `open` is not called with it.
    if (dynamic_cast<GameSence*>(stage.running()) != run) return;
    open(run);
    // The panel drops in over a second.
    stage.step(15, 0.1f);
}

// The run is marked as over before its offer opens, since the offer belongs to a run that has
// ended. The other two offers are staged the same way.
void offerVideo(GalleryStage& stage) {
    runWithDialog(stage, [](GameSence* run) {
        run->runOver = true;
        run->showVideoAdsDialog(nullptr);
    });
}

void offerInvite(GalleryStage& stage) {
    runWithDialog(stage, [](GameSence* run) {
        run->runOver = true;
        run->showInviteToRevivalDialog(nullptr);
    });
}

void offerGems(GalleryStage& stage) {
    runWithDialog(stage, [](GameSence* run) {
        run->runOver = true;
        run->showRevivalDialog(nullptr);
    });
}

// The gem offer with too few gems, Revive pressed: the toast says so over the dialog.
void offerGemsTooFew(GalleryStage& stage) {
    runWithDialog(stage, [](GameSence* run) {
        run->runOver = true;
        run->showRevivalDialog(nullptr);
    });
    // runWithDialog does not hand the run back and may have given up early, so it is looked up
    // again.
    auto* run = dynamic_cast<GameSence*>(stage.running());
    if (!run) return;
    // Taking away the whole total leaves zero gems, whatever the shots before left in the store.
    DailyReward::system()->decreaseTotalGifs(DailyReward::system()->getTotalGifs());
    // The picture is taken 0.8 seconds after this, between the toast's arrival at 0.5 and its end
    // at 2 seconds.
    run->revivalPlayer(false);
    // The toast is down after half a second and stays for one and a half.
    stage.step(8, 0.1f);
}

void pauseDialog(GalleryStage& stage) {
    runWithDialog(stage, [](GameSence* run) { run->pauseButtonHandler(nullptr); });
}

void gift(GalleryStage& stage) {
    if (!showHome(stage)) return;
    // The dialog is opened through the shared DailyReward object and not through the scene, which
    // is why GalleryStage::show and Gallery::finish have to close it themselves.
    DailyReward::system()->showGiftDialog();
    // The dialog drops in over a second.
    stage.step(15, 0.1f);
}

void result(GalleryStage& stage) {
    showResult(stage);
    stage.step(kSettleFrames, kSettleFrameTime);
}

void highScoreTable(GalleryStage& stage) {
    ResultScene* scene = showResult(stage);
    if (!scene) return;
    // The qualified name calls the base class's handler directly, even where ResultScene has one
    // of its own.
    scene->BaseHomeScene::highScoreButtonHandler(nullptr);
    stage.step(1);
    // Lets the table's own request come to its end before the rows are put in; an answer arriving
    // later could replace them.
    stage.settle();
    // The service's rows, as a reply would bring them: without a service the table says
    // "Loading error" and stays empty.
    HighScore* table = nullptr;
    // Takes the first HighScore among the popup layer's children. Without a layer or a table the
    // rows are skipped, and the dialog check reports the shot.
    if (scene->popupLayer)
        for (engine::Node* child : scene->popupLayer->getChildren())
            if (!table) table = dynamic_cast<HighScore*>(child);
    if (table) {
        // Vietnamese names, whose marks the table's font must carry, and one long enough to be cut.
        ScoreData rows[] = {{1, "Nguyễn Linh", 9000}, {2, "Trần Minh Anh", 7766},
                            {3, "grenadier", 6532},   {4, "Nguyễn Thị Thu Trang", 5298},
                            {5, "kadrin", 4064},      {6, "Lê Quang Huy", 2830}};
        // The pointers lead into the local array above, so they are good only until this function
        // returns.
        ScoreData* entries[] = {&rows[0], &rows[1], &rows[2], &rows[3], &rows[4], &rows[5]};
        table->onReceiveData(1, 0, entries, 6);
    }
    stage.step(kSettleFrames, kSettleFrameTime);
}

// The host's screens as the desktop shows them: the achievements of an installation that met a
// few enemies and played a few runs, and the cards of the rating and social buttons.
template <typename Press> void hostScreen(GalleryStage& stage, Press press) {
    // Written before the home scene is made, and written anew for each host shot, so all three
    // start from the same record. The path is joined without a separator because the writable path
    // ends in a slash.
    const std::string record =
        engine::FileUtils::getInstance()->getWritablePath() + "GameServices.properties";
    engine::FileUtils::getInstance()->writeStringToFile(
        "unlocked.vornel.unlock.00=true\nunlocked.vornel.unlock.03=true\nsteps.vornel.play.10=12\n"
        "steps.vornel.play.50=12\nsteps.vornel.play.100=12\nsteps.vornel.gift.7=2\nsteps.vornel.gift.30=2\n",
        record);
    HomeScene* scene = showHome(stage);
    if (!scene) return;
    press(scene);
    // The card drops in over a second.
    stage.step(15, 0.1f);
}

void hostAchievements(GalleryStage& stage) {
    hostScreen(stage, [](HomeScene* scene) { scene->achiementButtonHandler(nullptr); });
}

void hostRating(GalleryStage& stage) {
    hostScreen(stage, [](HomeScene* scene) { scene->rateButtonHandler(nullptr); });
}

void hostSocial(GalleryStage& stage) {
    hostScreen(stage, [](HomeScene* scene) { scene->shareButtonHandler(nullptr); });
}

void quitPopup(GalleryStage& stage) {
    HomeScene* scene = showHome(stage);
    if (!scene) return;
    // Calls the base class's version directly, whatever HomeScene does with the back button.
    scene->BaseHomeScene::backClicked();
    stage.step(kSettleFrames, kSettleFrameTime);
}

// Replaces the characters that have a meaning in the page, each in a single pass, so the
// ampersands it inserts are not replaced again. Single quotes stay as they are, so attribute
// values must stand in double quotes, as they do on both pages. Bytes of accented letters pass
// through unchanged.
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

const char* languageName(const std::string& code) {
    // Every code other than "vi" is labelled English, so a new entry in Gallery::languages needs a
    // name here too.
    return code == "vi" ? "Vietnamese" : "English";
}

// The screen `shot` left on the director: what it shows and what the layout check finds on it.
bool checkShot(const GalleryShot& shot, const std::string& language, const char* size,
               std::vector<GalleryFinding>& findings) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    bool ok = true;
    // A wrong screen fails the shot but does not end the check: the layout findings are still
    // collected for the pages.
    const std::string wrong = Gallery::unexpected(shot, scene);
    if (!wrong.empty()) {
        engine::debugLog("vornel: gallery shot %s (%s, %s) %s", shot.name, language.c_str(), size,
                         wrong.c_str());
        ok = false;
    }
    for (const LayoutFinding& finding :
         checkLayout(scene, director->getWinSize(), director->getNotificationNode())) {
        // An excused finding is kept for the pages but neither logged nor counted as a failure.
        GalleryFinding f{shot.name, language, finding.line(), Gallery::excused(shot.name, finding.line())};
        if (!f.excused) {
            engine::debugLog("vornel: gallery shot %s (%s, %s) %s", shot.name, language.c_str(), size,
                             f.line.c_str());
            ok = false;
        }
        // Moves the finding away, so this must come after the log call that uses its text.
        findings.push_back(std::move(f));
    }
    return ok;
}

// One finding per row in four fields separated by tabs, the format readFindings takes apart in the
// parent process of runSizes. With no findings the file is still written, and an old one is
// emptied.
bool writeFindings(const std::string& path, const std::vector<GalleryFinding>& findings) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const GalleryFinding& f : findings)
        out << f.shot << '\t' << f.language << '\t' << (f.excused ? "excused" : "finding") << '\t' << f.line
            << '\n';
    // Closed before the check, because buffered text may fail to reach the disk only at this
    // point.
    out.close();
    if (!out) engine::debugLog("vornel: %s could not be written", path.c_str());
    return static_cast<bool>(out);
}

} // namespace

// Gives the gallery a fresh store of its own by pointing the options at a new temporary folder.
// Without a gallery folder in the options nothing is touched. If the temporary folder cannot be
// made, writablePath stays as it was, and Gallery::run and Gallery::launch refuse to go on when it
// is empty.
GalleryStore::GalleryStore(DesktopOptions& options) {
    if (options.galleryDir.empty()) return;
    std::error_code failed;
    std::string pattern = (std::filesystem::temp_directory_path(failed) / "vornel-gallery-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own buffer;
    // afterwards pattern holds the real name.
    if (failed || !mkdtemp(pattern.data())) {
        engine::debugLog("vornel: no temporary folder for the gallery's store");
        return;
    }
    // Set only once the folder exists, so the destructor removes nothing that was not made here.
    _path = pattern;
    options.writablePath = _path + "/";
}

// Deletes the store with all it holds, so this object has to live until the gallery is done with
// it. The error is taken as a value because a destructor must not throw.
GalleryStore::~GalleryStore() {
    if (_path.empty()) return;
    std::error_code failed;
    std::filesystem::remove_all(_path, failed);
}

// Puts a scene on the director and returns once it is running and its requests are answered. The
// dialog and the toast are cleared first because neither goes away with the old scene.
void GalleryStage::show(engine::Scene* scene) {
    // A gift dialog belongs to the scene it covers, which is about to go.
    DailyReward::system()->closeGiftDialog(nullptr);
    engine::Director* director = engine::Director::getInstance();
    // So does a toast still up from the shot before.
    director->setNotificationNode(nullptr);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    // One pass of the main loop lets the new scene take over, so that running() already returns it
    // for the caller.
    step(1);
    settle();
}

void GalleryStage::step(int frames, float dt) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < frames && !director->isEnded(); ++i) {
        director->mainLoop(dt);
        // Waits for pictures still loading after every frame, so what a shot shows does not depend
        // on the speed of the disk.
        engine::TextureCache::getInstance()->waitForAsyncLoads();
    }
}

// Waits for open requests in real time, not scene time, and for five seconds at most. The queue is
// drained while waiting because replies are handed over there.
void GalleryStage::settle() {
    engine::HttpClient* http = engine::HttpClient::getInstance();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http->pendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::MainThreadQueue::instance().drain();
    }
    // Picks up what was queued between the last drain and the moment the count reached zero.
    engine::MainThreadQueue::instance().drain();
}

engine::Scene* GalleryStage::running() const {
    return engine::Director::getInstance()->getRunningScene();
}

// Draws the current state again without running the main loop, so no time passes and nothing
// moves. The notification node is drawn after the scene, which puts a toast on top.
void GalleryStage::redraw() {
    engine::Director* director = engine::Director::getInstance();
    engine::Backend* backend = director->getBackend();
    engine::View* view = director->getOpenGLView();
    if (!backend || !view) return;
    engine::Renderer& renderer = backend->beginFrame(*view);
    if (engine::Scene* scene = director->getRunningScene())
        scene->visit(renderer, engine::AffineTransform::IDENTITY);
    if (engine::Node* note = director->getNotificationNode())
        note->visit(renderer, engine::AffineTransform::IDENTITY);
    backend->endFrame();
}

// The order here is the order in which forEachShot goes through the languages and in which the
// index page sets its columns.
const std::vector<std::string>& Gallery::languages() {
    static const std::vector<std::string> codes = {"en", "vi"};
    return codes;
}

// Each row holds the name, the function that sets up the screen, and the scene and dialog that
// Gallery::unexpected then demands; an empty dialog means that none may be open. The name also
// serves as the picture's file name, the row's id on the page and the key for layout exceptions,
// so renaming a shot touches all three.
const std::vector<GalleryShot>& Gallery::shots() {
    static const std::vector<GalleryShot> table = {
        {"loading", loading, "loading", ""},
        {"home", home, "home", ""},
        {"home-switch", homeSwitch, "home", "switch"},
        {"tutorial-1", tutorial<HowToPlayScene::kStepJump>, "tutorial", ""},
        {"tutorial-2", tutorial<HowToPlayScene::kStepFire>, "tutorial", ""},
        {"tutorial-3", tutorial<HowToPlayScene::kStepBounce>, "tutorial", ""},
        {"tutorial-4", tutorial<HowToPlayScene::kStepAvoid>, "tutorial", ""},
        {"tutorial-5", tutorial<HowToPlayScene::kStepPlay>, "tutorial", ""},
        {"run", gameRun, "run", ""},
        {"offer-video", offerVideo, "run", "video-offer"},
        {"offer-invite", offerInvite, "run", "invite-offer"},
        {"offer-gems", offerGems, "run", "gem-offer"},
        {"offer-gems-too-few", offerGemsTooFew, "run", "gem-offer"},
        {"pause", pauseDialog, "run", "pause"},
        {"gift", gift, "home", "gift"},
        {"result", result, "result", ""},
        {"high-score", highScoreTable, "result", "high-score"},
        {"quit", quitPopup, "home", "quit"},
        {"host-achievements", hostAchievements, "home", "host-achievements"},
        {"host-rating", hostRating, "home", "host-rating"},
        {"host-social", hostSocial, "home", "host-social"},
    };
    return table;
}

// "pause" in "vi" becomes "pause-vi.png". The pages build their links with this as well, so they
// follow any change.
std::string Gallery::fileName(const std::string& shot, const std::string& language) {
    return shot + "-" + language + ".png";
}

// Names the scene in the words used by the shots table. A null scene fails every cast and gives
// "other".
std::string Gallery::sceneName(engine::Scene* scene) {
    if (dynamic_cast<LoadingScene*>(scene)) return "loading";
    if (dynamic_cast<HomeScene*>(scene)) return "home";
    if (dynamic_cast<HowToPlayScene*>(scene)) return "tutorial";
    if (dynamic_cast<GameSence*>(scene)) return "run";
    if (dynamic_cast<ResultScene*>(scene)) return "result";
    return "other";
}

// Returns an empty string when the screen is the expected one, otherwise the rest of a sentence
// for the log, such as "shows the run scene with no dialog, not the run scene with the pause
// dialog".
std::string Gallery::unexpected(const GalleryShot& shot, engine::Scene* scene) {
    const std::string name = sceneName(scene);
    const std::string dialog = topDialogName(scene);
    if (name != shot.scene || dialog != shot.dialog)
        return "shows the " + name + " scene with " +
               (dialog.empty() ? "no dialog" : "the " + dialog + " dialog") + ", not the " + shot.scene +
               " scene with " +
               (*shot.dialog ? "the " + std::string(shot.dialog) + " dialog" : std::string("no dialog"));
    auto* run = dynamic_cast<GameSence*>(scene);
    // The checks below are only for the plain picture of a run; under a dialog the run may well be
    // over.
    if (name != "run" || !run || *shot.dialog) return {};
    if (run->runOver || !run->running) return "shows a run that is not in play";
    // An enemy already removed does not count, even if it is still in the list.
    for (GameObject* object : run->gameObjects)
        if (dynamic_cast<Enemy*>(object) && object->objectState != GameObject::kStateRemoved) return {};
    return "shows a run with no enemy on the field";
}

// The list is parsed on the first call and kept for the rest of the process; only the matching is
// done each time.
bool Gallery::excused(const std::string& shot, const std::string& line) {
    // "shot | finding | reason" per line; "*" for every shot; "#" starts a comment line.
    static const std::vector<std::pair<std::string, std::string>> entries = [] {
        std::vector<std::pair<std::string, std::string>> list;
        std::istringstream in(kLayoutExceptions);
        for (std::string row; std::getline(in, row);) {
            if (row.empty() || row[0] == '#') continue;
            const std::size_t first = row.find(" | ");
            // If the first separator is missing, the second is set to "not found" too, so a single
            // test covers both cases.
            const std::size_t second = first == std::string::npos ? first : row.find(" | ", first + 3);
            if (second == std::string::npos) {
                engine::debugLog("vornel: layout exception without a reason ignored: %s", row.c_str());
                continue;
            }
            // Each separator is three characters long. In "run | x | y" they stand at 3 and 7, so
            // the finding starts at 6 and is 7 - 3 - 3 = 1 character long. The reason itself is
            // not kept.
            list.emplace_back(row.substr(0, first), row.substr(first + 3, second - first - 3));
        }
        return list;
    }();
    // A finding ending in "*" stands for every finding that starts with what comes before it.
    auto matches = [&line](const std::string& finding) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. A finding of just "*" leaves an empty prefix and so matches every line.
        if (!finding.empty() && finding.back() == '*')
            return line.rfind(finding.substr(0, finding.size() - 1), 0) == 0;
        return finding == line;
    };
    for (const auto& [shotName, finding] : entries)
        if ((shotName == "*" || shotName == shot) && matches(finding)) return true;
    return false;
}

namespace {

// Shared by both pages. It leaves the body open, so each page has to write the closing tags
// itself.
const char* kPageHead = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                        "<title>vornel gallery</title>\n<style>\n"
                        "body { font-family: sans-serif; background: #222; color: #eee; }\n"
                        "table { border-collapse: collapse; }\n"
                        "td, th { padding: 8px; vertical-align: top; text-align: left; }\n"
                        "img { width: 480px; border: 1px solid #555; display: block; }\n"
                        ".sizes img { width: 240px; }\n"
                        "ul { margin: 4px 0; padding-left: 16px; font-size: 12px; max-width: 480px; }\n"
                        ".finding { color: #f66; } .excused { color: #999; }\n"
                        "</style>\n</head>\n<body>\n<h1>vornel gallery</h1>\n";

// Adds the findings of one shot in one language to the cell being written, and no list at all when
// there are none. Their text is escaped here, so callers pass it raw.
void putFindings(std::string& page, const std::vector<GalleryFinding>& findings, const std::string& shot,
                 const std::string& language) {
    std::string items;
    for (const GalleryFinding& f : findings)
        if (f.shot == shot && f.language == language)
            items += std::string("<li class=\"") + (f.excused ? "excused\">excused: " : "finding\">") +
                     escapeHtml(f.line) + "</li>";
    if (!items.empty()) page += "<ul>" + items + "</ul>";
}

} // namespace

// One row per shot and one column per language. The pictures are linked by bare file name, so the
// page works only from the folder that holds them.
std::string Gallery::indexPage(const std::vector<GalleryFinding>& findings) {
    std::string page = std::string(kPageHead) + "<table>\n<tr><th>screen</th>";
    auto put = [&page](std::initializer_list<std::string_view> parts) {
        for (std::string_view part : parts) page += part;
    };
    for (const std::string& language : languages()) put({"<th>", languageName(language), "</th>"});
    page += "</tr>\n";
    for (const GalleryShot& shot : shots()) {
        const std::string name = escapeHtml(shot.name);
        put({"<tr id=\"", name, "\"><th>", name, "</th>"});
        for (const std::string& language : languages()) {
            const std::string file = escapeHtml(fileName(shot.name, language));
            put({"<td><figure><a href=\"", file, "\"><img src=\"", file, "\" alt=\"", name, " (", language,
                 ")\"></a><figcaption>", name, " · ", languageName(language), "</figcaption></figure>"});
            putFindings(page, findings, shot.name, language);
            page += "</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n</body>\n</html>\n";
    return page;
}

// One row per shot and language, one column per size. findings[i] belongs to sizes[i], so both
// lists must be in the same order. Links lead into a folder named after the size, which is where
// runSizes lets each child write.
std::string Gallery::sizesPage(const std::vector<std::string>& sizes,
                               const std::vector<std::vector<GalleryFinding>>& findings) {
    std::string page = std::string(kPageHead) + "<table class=\"sizes\">\n<tr><th>screen</th>";
    for (const std::string& size : sizes)
        page.append("<th><a href=\"")
            .append(escapeHtml(size))
            .append("/")
            .append(kIndexName)
            .append("\">")
            .append(escapeHtml(size))
            .append("</a></th>");
    page += "</tr>\n";
    for (const GalleryShot& shot : shots()) {
        for (const std::string& language : languages()) {
            const std::string name = escapeHtml(shot.name);
            page.append("<tr id=\"")
                .append(name)
                .append("-")
                .append(language)
                .append("\"><th>")
                .append(name)
                .append("<br>")
                .append(languageName(language))
                .append("</th>");
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const std::string file = escapeHtml(sizes[i] + "/" + fileName(shot.name, language));
                page.append("<td><a href=\"")
                    .append(file)
                    .append("\"><img src=\"")
                    .append(file)
                    .append("\" alt=\"")
                    .append(name)
                    .append(" (")
                    .append(language)
                    .append(", ")
                    .append(escapeHtml(sizes[i]))
                    .append(")\"></a>");
                // With fewer lists than sizes, the remaining columns show their pictures without
                // findings.
                if (i < findings.size()) putFindings(page, findings[i], shot.name, language);
                page += "</td>";
            }
            page += "</tr>\n";
        }
    }
    page += "</table>\n</body>\n</html>\n";
    return page;
}

// Reads back what writeFindings wrote. A missing file gives an empty list, and a row with fewer
// than four fields is dropped. The last field takes the rest of the row, so a tab inside a
// finding's text survives.
std::vector<GalleryFinding> Gallery::readFindings(const std::string& path) {
    std::vector<GalleryFinding> findings;
    std::ifstream in(path);
    for (std::string row; std::getline(in, row);) {
        std::istringstream fields(row);
        GalleryFinding f;
        std::string kind;
        if (std::getline(fields, f.shot, '\t') && std::getline(fields, f.language, '\t') &&
            std::getline(fields, kind, '\t') && std::getline(fields, f.line)) {
            f.excused = kind == "excused";
            findings.push_back(f);
        }
    }
    return findings;
}

// Starts this program again for each size, then joins the results into one page. Returns 0 only if
// every child ended with success and the page was written. `self` must be a path to the program,
// because posix_spawn does not search PATH.
int Gallery::runSizes(const std::string& self, const std::string& dir,
                      const std::vector<std::string>& sizes) {
    // A process per size: each starts from a newcomer's store and its own design height.
    constexpr std::size_t kAtOnce = 4;
    bool ok = true;
    // Works in batches and waits for a whole batch before starting the next: ten sizes run as 4, 4
    // and 2.
    for (std::size_t first = 0; first < sizes.size(); first += kAtOnce) {
        std::vector<pid_t> children;
        for (std::size_t i = first; i < std::min(sizes.size(), first + kAtOnce); ++i) {
            const std::string out = (std::filesystem::path(dir) / sizes[i]).string();
            std::vector<std::string> args = {self, "--gallery", out, "--size", sizes[i]};
            std::vector<char*> argv;
            argv.reserve(args.size() + 1);
            // argv points into the strings of args, so args must not change or go out of scope
            // before the spawn. The list has to end with a null pointer.
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
                engine::debugLog("vornel: the gallery at %s could not be started", sizes[i].c_str());
                ok = false;
                // A size that does not start fails the whole run but does not keep the others from
                // being made.
                continue;
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            // A child ended by a signal counts as failed, as does one with an exit code other than
            // 0. Gallery::run returns 1 when a shot fails, so that arrives here.
            if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
        }
    }
    std::vector<std::vector<GalleryFinding>> findings;
    findings.reserve(sizes.size());
    // Read in the order of the sizes, as sizesPage needs it. A size that left no file adds an
    // empty list and so keeps the columns in step.
    for (const std::string& size : sizes)
        findings.push_back(readFindings((std::filesystem::path(dir) / size / kFindingsName).string()));
    const std::string indexPath = (std::filesystem::path(dir) / kIndexName).string();
    // The folder itself is not made here; the children create it along with their own folders
    // inside it.
    std::ofstream index(indexPath, std::ios::binary | std::ios::trunc);
    index << sizesPage(sizes, findings);
    index.close();
    if (!index) {
        engine::debugLog("vornel: %s could not be written", indexPath.c_str());
        ok = false;
    }
    engine::debugLog("vornel: gallery at %zu sizes in %s%s", sizes.size(), indexPath.c_str(),
                     ok ? "" : "; some sizes failed");
    return ok ? 0 : 1;
}

// Brings the application up to the point where shots can be staged. It tests for the store again
// because forEachShot can be called without going through run.
bool Gallery::launch(DesktopLauncher& launcher, engine::Application& app) {
    if (launcher.options().writablePath.empty()) {
        engine::debugLog("vornel: the gallery has no store of its own; no gallery");
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    // No reply of the time service may open the gift dialog over another screen.
    engine::UserDefault::getInstance()->setStringForKey(DailyReward::kTimeKey,
                                                        std::to_string(DailyReward::kLatestServerTime));
    if (!app.applicationDidFinishLaunching() || !director->getOpenGLView()) {
        engine::debugLog("vornel: the application did not launch; no gallery");
        return false;
    }
    return true;
}

// Clears what lies outside the scenes, then ends the director. One more pass of the main loop with
// no time in it lets the end take effect; a director that has already ended is left alone.
void Gallery::finish() {
    DailyReward::system()->closeGiftDialog(nullptr);
    engine::Director* director = engine::Director::getInstance();
    // So does a toast still up from the shot before.
    director->setNotificationNode(nullptr);
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0.0f);
    }
}

// Stages every shot in every language and calls `visit` while the screen is still up. Returns
// false only if the launch failed; a visitor that returns false stops both loops, but the result
// is still true.
bool Gallery::forEachShot(DesktopLauncher& launcher, engine::Application& app, const Visit& visit) {
    // Remembered because the loop changes the application's language, and put back before
    // finishing.
    const std::string startLanguage = engine::Application::getCurrentLanguageCode();
    if (!launch(launcher, app)) return false;
    GalleryStage stage;
    bool going = true;
    for (const std::string& language : languages()) {
        if (!going) break;
        // Scenes read the language when they are made.
        engine::Application::setCurrentLanguageCode(language);
        for (const GalleryShot& shot : shots()) {
            shot.stage(stage);
            if (!visit(shot, language, stage)) {
                going = false;
                break;
            }
        }
    }
    engine::Application::setCurrentLanguageCode(startLanguage);
    finish();
    return true;
}

int Gallery::run(DesktopLauncher& launcher, engine::Application& app, const std::string& dir) {
    // Tested before the folder is made, so a refused run leaves nothing behind.
    if (launcher.options().writablePath.empty()) {
        engine::debugLog("vornel: the gallery has no store of its own; no gallery");
        return 1;
    }
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        engine::debugLog("vornel: gallery folder %s cannot be made: %s", dir.c_str(), made.message().c_str());
        return 1;
    }
    bool ok = true;
    int written = 0;
    std::vector<GalleryFinding> findings;
    const engine::Size frame = launcher.options().frameSize;
    char sizeText[32];
    // Whole sizes print without decimals, for example "1136x640". The text is used only in the log
    // lines.
    std::snprintf(sizeText, sizeof sizeText, "%gx%g", static_cast<double>(frame.width),
                  static_cast<double>(frame.height));
    const bool launched =
        forEachShot(launcher, app, [&](const GalleryShot& shot, const std::string& language, GalleryStage&) {
            if (!checkShot(shot, language, sizeText, findings)) ok = false;
            const std::string path = (std::filesystem::path(dir) / fileName(shot.name, language)).string();
            engine::Image image;
            // The layout check does not draw, so the captured frame is still the one the shot left
            // behind.
            if (!launcher.backend()->captureFrame(image) || !image.saveToFile(path)) {
                engine::debugLog("vornel: gallery shot %s could not be written to %s", shot.name,
                                 path.c_str());
                ok = false;
                // Returning true goes on to the next shot, so one picture that cannot be written
                // costs only itself, and the gallery still reports failure at the end.
                return true;
            }
            ++written;
            return true;
        });
    if (!launched) return 1;
    // Written for runSizes, which reads this file from each size's folder once the child has
    // ended.
    if (!writeFindings((std::filesystem::path(dir) / kFindingsName).string(), findings)) ok = false;
    const std::string indexPath = (std::filesystem::path(dir) / kIndexName).string();
    std::ofstream index(indexPath, std::ios::binary | std::ios::trunc);
    index << indexPage(findings);
    index.close();
    if (!index) {
        engine::debugLog("vornel: %s could not be written", indexPath.c_str());
        ok = false;
    }
    engine::debugLog("vornel: gallery of %d pictures in %s", written, indexPath.c_str());
    // This becomes the result of the whole gallery: 0 only if every screen was the expected one,
    // nothing unexcused was found and all files were written.
    return ok ? 0 : 1;
}

} // namespace desktop
