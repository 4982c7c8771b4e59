// The run's spawn clock and what it sends: plain enemies from the edges, boss waves, and the
// way a boss wave ends.
#include "gameplay/GameSence.h"

void GameSence::updateGenMap(float dt) {
    (void)dt;
    if (spawnTimer >= kSpawnInterval) {
        spawnTimer -= kSpawnInterval;
        createEnemy();
    }
}

void GameSence::createEnemy() {
    // The spawn tick; the enemies it sends arrive with the enemy kinds.
}

void GameSence::actionWhenDestroyObject(bool clearField) {
    bossWaveActive = false;
    if (clearField && bossClearsField) {
        bossClearsField = false;
        for (GameObject* object : gameObjects) {
            if (object->objectState == GameObject::kStateRemoved) continue;
            object->destroyCollision();
            object->objectState = GameObject::kStateFinished;
        }
    }
}
