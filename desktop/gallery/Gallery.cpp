// The gallery's shots, the frames between them, the pictures and the index page.
#include "Gallery.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <thread>

#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "engine/Application.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "objects/Player.h"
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
constexpr float kSettleFrameTime = 0.1f;

HomeScene* showHome(GalleryStage& stage) {
    stage.show(HomeScene::scene());
    return dynamic_cast<HomeScene*>(stage.running());
}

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
    stage.step(12, kSettleFrameTime);
}

void home(GalleryStage& stage) {
    HomeScene* scene = showHome(stage);
    if (!scene) return;
    const engine::Size win = scene->winSize;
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
    stage.step(kSettleFrames, kSettleFrameTime);
}

void gameRun(GalleryStage& stage) {
    _GameData data;
    data.level = 1;
    stage.show(GameSence::create(data));
    // Four seconds of spawning, a tick every coarse frame: the first enemies are on the field.
    stage.step(60, 1.0f / 15.0f);
}

// The tutorial played up to `step` as a newcomer would: a jump, the shot, a tap to go on while
// the bounce is explained, the jump over the returning bullet.
template <int step> void tutorial(GalleryStage& stage) {
    stage.show(HowToPlayScene::create());
    auto* scene = dynamic_cast<HowToPlayScene*>(stage.running());
    if (!scene) return;
    constexpr float kFrame = 1.0f / 30.0f;
    auto stepUntil = [&](auto done) {
        for (int i = 0; i < 300 && !done(); ++i) stage.step(1, kFrame);
    };
    auto reached = [scene](int next) { return [scene, next] { return scene->step >= next; }; };
    if (step >= HowToPlayScene::kStepFire) {
        scene->player->jump();
        stepUntil(reached(HowToPlayScene::kStepFire));
    }
    if (step >= HowToPlayScene::kStepBounce) {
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
    if (dynamic_cast<GameSence*>(stage.running()) != run) return;
    open(run);
    // The panel drops in over a second.
    stage.step(15, 0.1f);
}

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

void pauseDialog(GalleryStage& stage) {
    runWithDialog(stage, [](GameSence* run) { run->pauseButtonHandler(nullptr); });
}

void gift(GalleryStage& stage) {
    if (!showHome(stage)) return;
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
    scene->BaseHomeScene::highScoreButtonHandler(nullptr);
    stage.step(1);
    stage.settle();
    // The service's rows, as a reply would bring them: without a service the table says
    // "Loading error" and stays empty.
    HighScore* table = nullptr;
    if (scene->popupLayer)
        for (engine::Node* child : scene->popupLayer->getChildren())
            if (!table) table = dynamic_cast<HighScore*>(child);
    if (table) {
        // Vietnamese names, whose marks the table's font must carry, and one long enough to be cut.
        ScoreData rows[] = {{1, "Nguyễn Linh", 9000}, {2, "Trần Minh Anh", 7766},
                            {3, "grenadier", 6532},   {4, "Nguyễn Thị Thu Trang", 5298},
                            {5, "kadrin", 4064},      {6, "Lê Quang Huy", 2830}};
        ScoreData* entries[] = {&rows[0], &rows[1], &rows[2], &rows[3], &rows[4], &rows[5]};
        table->onReceiveData(1, 0, entries, 6);
    }
    stage.step(kSettleFrames, kSettleFrameTime);
}

void quitPopup(GalleryStage& stage) {
    HomeScene* scene = showHome(stage);
    if (!scene) return;
    scene->BaseHomeScene::backClicked();
    stage.step(kSettleFrames, kSettleFrameTime);
}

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
    return code == "vi" ? "Vietnamese" : "English";
}

} // namespace

GalleryStore::GalleryStore(DesktopOptions& options) {
    if (options.galleryDir.empty()) return;
    std::error_code failed;
    std::string pattern = (std::filesystem::temp_directory_path(failed) / "vornel-gallery-XXXXXX").string();
    if (failed || !mkdtemp(pattern.data())) {
        engine::debugLog("vornel: no temporary folder for the gallery's store");
        return;
    }
    _path = pattern;
    options.writablePath = _path + "/";
}

GalleryStore::~GalleryStore() {
    if (_path.empty()) return;
    std::error_code failed;
    std::filesystem::remove_all(_path, failed);
}

void GalleryStage::show(engine::Scene* scene) {
    // A gift dialog belongs to the scene it covers, which is about to go.
    DailyReward::system()->closeGiftDialog(nullptr);
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    step(1);
    settle();
}

void GalleryStage::step(int frames, float dt) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < frames && !director->isEnded(); ++i) {
        director->mainLoop(dt);
        engine::TextureCache::getInstance()->waitForAsyncLoads();
    }
}

void GalleryStage::settle() {
    engine::HttpClient* http = engine::HttpClient::getInstance();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (http->pendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::MainThreadQueue::instance().drain();
    }
    engine::MainThreadQueue::instance().drain();
}

engine::Scene* GalleryStage::running() const {
    return engine::Director::getInstance()->getRunningScene();
}

const std::vector<std::string>& Gallery::languages() {
    static const std::vector<std::string> codes = {"en", "vi"};
    return codes;
}

const std::vector<GalleryShot>& Gallery::shots() {
    static const std::vector<GalleryShot> table = {
        {"loading", loading},
        {"home", home},
        {"home-switch", homeSwitch},
        {"tutorial-1", tutorial<HowToPlayScene::kStepJump>},
        {"tutorial-2", tutorial<HowToPlayScene::kStepFire>},
        {"tutorial-3", tutorial<HowToPlayScene::kStepBounce>},
        {"tutorial-4", tutorial<HowToPlayScene::kStepAvoid>},
        {"tutorial-5", tutorial<HowToPlayScene::kStepPlay>},
        {"run", gameRun},
        {"offer-video", offerVideo},
        {"offer-invite", offerInvite},
        {"offer-gems", offerGems},
        {"pause", pauseDialog},
        {"gift", gift},
        {"result", result},
        {"high-score", highScoreTable},
        {"quit", quitPopup},
    };
    return table;
}

std::string Gallery::fileName(const std::string& shot, const std::string& language) {
    return shot + "-" + language + ".png";
}

std::string Gallery::indexPage() {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>vornel gallery</title>\n<style>\n"
                       "body { font-family: sans-serif; background: #222; color: #eee; }\n"
                       "table { border-collapse: collapse; }\n"
                       "td, th { padding: 8px; vertical-align: top; text-align: left; }\n"
                       "img { width: 480px; border: 1px solid #555; display: block; }\n"
                       "</style>\n</head>\n<body>\n<h1>vornel gallery</h1>\n<table>\n<tr><th>screen</th>";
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
                 ")\"></a><figcaption>", name, " · ", languageName(language), "</figcaption></figure></td>"});
        }
        page += "</tr>\n";
    }
    page += "</table>\n</body>\n</html>\n";
    return page;
}

int Gallery::run(DesktopLauncher& launcher, engine::Application& app, const std::string& dir) {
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
    engine::Director* director = engine::Director::getInstance();
    // No reply of the time service may open the gift dialog over another screen.
    engine::UserDefault::getInstance()->setStringForKey(DailyReward::kTimeKey,
                                                        std::to_string(DailyReward::kLatestServerTime));
    const std::string startLanguage = engine::Application::getCurrentLanguageCode();
    if (!app.applicationDidFinishLaunching() || !director->getOpenGLView()) {
        engine::debugLog("vornel: the application did not launch; no gallery");
        return 1;
    }
    GalleryStage stage;
    bool ok = true;
    int written = 0;
    for (const std::string& language : languages()) {
        // Scenes read the language when they are made.
        engine::Application::setCurrentLanguageCode(language);
        for (const GalleryShot& shot : shots()) {
            shot.stage(stage);
            const std::string path = (std::filesystem::path(dir) / fileName(shot.name, language)).string();
            engine::Image image;
            if (!launcher.backend()->captureFrame(image) || !image.saveToFile(path)) {
                engine::debugLog("vornel: gallery shot %s could not be written to %s", shot.name,
                                 path.c_str());
                ok = false;
                continue;
            }
            ++written;
        }
    }
    engine::Application::setCurrentLanguageCode(startLanguage);
    const std::string indexPath = (std::filesystem::path(dir) / kIndexName).string();
    std::ofstream index(indexPath, std::ios::binary | std::ios::trunc);
    index << indexPage();
    index.close();
    if (!index) {
        engine::debugLog("vornel: %s could not be written", indexPath.c_str());
        ok = false;
    }
    engine::debugLog("vornel: gallery of %d pictures in %s", written, indexPath.c_str());
    DailyReward::system()->closeGiftDialog(nullptr);
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0.0f);
    }
    return ok ? 0 : 1;
}

} // namespace desktop
