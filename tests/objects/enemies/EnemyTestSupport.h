// The enemy tests' stage: a headless harness over the game's generated sheets in strict-resources
// mode (a picture name that is not there fails the test), and a small scene that stands in for
// the game scene. It records every hook the enemies call, walks its objects the way the game
// scene does (finished ones leave with their shapes), and launches the projectiles it is asked
// for the way the spawner places them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "EngineMatchers.h"
#include "app/GameResources.h"
#include "collision/CollisionResolver.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Vector.h"
#include "objects/GameObject.h"
#include "objects/MyObjectFactory.h"
#include "objects/PathPoint.h"
#include "objects/enemies/BulletEnemy.h"
#include "objects/enemies/Enemy.h"
#include "persistence/DataEncrypt.h"
#include "ui/BaseHomeScene.h"

namespace enemy_test {

struct ThrownBullet {
    Enemy* thrower;
    int moveKind;
    int projectileKind;
    engine::Vec2 position;
    float moveParam;
};

struct ThrownEnemy {
    int side;
    Enemy* thrower;
};

class RecordingScene : public BaseHomeScene {
public:
    static RecordingScene* create() {
        auto* scene = new RecordingScene();
        scene->autorelease();
        return scene;
    }

    RecordingScene() {
        resolver.setOwnerWidth(
            [](void* owner) { return static_cast<GameObject*>(owner)->getContentSize().width; });
    }
    ~RecordingScene() override {
        for (GameObject* object : kept) {
            object->shape = nullptr;
            object->resolver = nullptr;
        }
    }

    void onEnter() override {
        BaseHomeScene::onEnter();
        scheduleUpdate();
    }

    // The game scene's frame, cut down: collisions filed, then the object walk.
    void update(float dt) override {
        resolver.resolve();
        for (std::size_t i = 0; i < objects.size();) {
            GameObject* object = objects.at(i);
            if (object->objectState == GameObject::kStateFinished) {
                object->objectState = GameObject::kStateRemoved;
                object->destroyCollision();
                object->removeFromParentAndCleanup(true);
                removedKinds.push_back(object->objectType);
                objects.erase(i);
            } else {
                object->update(dt);
                ++i;
            }
        }
    }

    void actionWhenDestroyObject(bool clearField) override { reports.push_back(clearField); }
    void throwEnemyFromFly(int side, Enemy* thrower) override { thrownEnemies.push_back({side, thrower}); }
    void wakeUpAllRunningEnemy() override { ++wakeUps; }
    void endGame() override { ++endGames; }

    void throwBulletFromEnemy(Enemy* thrower, int moveKind, int projectileKind, engine::Vec2 position,
                              float moveParam) override {
        thrownBullets.push_back({thrower, moveKind, projectileKind, position, moveParam});
        if (!launchProjectiles) return;
        BulletEnemy* bullet = BulletEnemy::create();
        bullet->scaleFactorX = scaleFactorX;
        bullet->initBulletEnemy(projectileKind, thrower->side, 0, this);
        bullet->initCollision(&resolver);
        bullet->setPosition(BulletEnemy::startPoint(thrower, moveKind, projectileKind, position));
        bullet->move(moveKind, moveParam);
        addChild(bullet);
        objects.pushBack(bullet);
        kept.pushBack(bullet);
        projectiles.push_back(bullet);
    }

    // Takes part in the walk: given its shape, placed and added.
    template <class T> T* play(T* object, engine::Vec2 at) {
        object->scaleFactorX = scaleFactorX;
        object->initCollision(&resolver);
        object->setPosition(at);
        addChild(object);
        objects.pushBack(object);
        kept.pushBack(object);
        return object;
    }

    bool contains(const GameObject* object) const {
        for (GameObject* listed : objects)
            if (listed == object) return true;
        return false;
    }

    CollisionResolver resolver;
    engine::Vector<GameObject*> objects;
    // Everything ever in play, so that tests may look at an object after the walk dropped it.
    engine::Vector<GameObject*> kept;
    bool launchProjectiles = true;
    std::vector<bool> reports;
    std::vector<ThrownBullet> thrownBullets;
    std::vector<ThrownEnemy> thrownEnemies;
    std::vector<BulletEnemy*> projectiles; // as launched
    std::vector<int> removedKinds;
    int wakeUps = 0;
    int endGames = 0;
};

class EnemyTest : public ::testing::Test {
protected:
    static constexpr float kDt = engine::testing::EngineHarness::kFrameTime;
    static constexpr float kW = 1136.0f;

    void SetUp() override {
        GameResources::addSearchPaths();
        GameResources::addGameSheets();
        DataEncrypt::share()->createNewData();
        scene = RecordingScene::create();
        harness.runScene(scene);
    }

    // A factory enemy of the kind in play at the point.
    template <class T = Enemy> T* spawn(int kind, int side, int level, engine::Vec2 at) {
        GameObject* made = MyObjectFactory::getObject(kind, side, level, scene);
        EXPECT_NE(made, nullptr) << "kind " << kind;
        T* enemy = dynamic_cast<T*>(made);
        EXPECT_NE(enemy, nullptr) << "kind " << kind;
        if (!enemy) return nullptr;
        return scene->play(enemy, at);
    }

    // The spawner's walk across the field along the ground line.
    static void walk(Enemy* enemy, float fromX, float toX, float speed) {
        const float y = enemy->getPositionY();
        enemy->applyPathMoveToEnemy({pointToString(fromX, y), pointToString(toX, y)}, 1.0f, speed, 0.0f);
    }

    // What the bullet–enemy handler does to a kill: the shape leaves the tests, the kind dies.
    static void kill(Enemy* enemy) {
        enemy->destroyCollision();
        enemy->onDestroy();
    }

    bool shows(engine::Sprite* sprite, const std::string& frameName) {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->findSpriteFrame(frameName));
    }

    engine::testing::EngineHarness harness{engine::testing::strictResources({1136.0f, 640.0f})};
    RecordingScene* scene = nullptr;
};

} // namespace enemy_test
