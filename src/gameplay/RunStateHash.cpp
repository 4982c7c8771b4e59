// FNV-1a over the exact bits of the values, so that the smallest drift shows.
#include "gameplay/RunStateHash.h"

#include <bit>

#include "gameplay/GameSence.h"
#include "objects/Player.h"

namespace {

// Folds a run's state into one 64-bit number, field by field in a set order. Each typed add widens
// its value and ends in the byte loop, which carries the hash from one field to the next.
class Fnv1a {
public:
    void add(uint64_t value) {
        // Bytes are taken from the lowest up by shifting, so the machine's byte order does not
        // matter: 0x0102 feeds 02, 01, then six zeros.
        for (int i = 0; i < 8; ++i) {
            _hash ^= (value >> (8 * i)) & 0xffu;
            _hash *= 0x100000001b3ull;
        }
    }
    // 0.0f and -0.0f compare equal but hash differently here.
    void add(float value) { add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
    // Going through uint32_t stops sign extension: -1 enters as 0x00000000ffffffff.
    void add(int32_t value) { add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    void add(bool value) { add(static_cast<uint64_t>(value)); }
    void addObject(const GameObject& object) {
        add(object.getPositionX());
        add(object.getPositionY());
        add(object.getRotation());
        add(object.objectState);
        add(object.objectType);
        add(object.side);
    }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 0xcbf29ce484222325ull;
};

} // namespace

uint64_t hashRunState(const GameSence& scene) {
    Fnv1a hash;
    if (const Player* player = scene.player) {
        hash.addObject(*player);
        hash.add(player->actionState);
        hash.add(player->velocityY);
    }
    // The count goes in before the items, marking where one list ends and the next begins.
    hash.add(static_cast<uint64_t>(scene.bullets.size()));
    for (const Bullet* bullet : scene.bullets) {
        hash.addObject(*bullet);
        hash.add(bullet->bounced);
    }
    hash.add(static_cast<uint64_t>(scene.gameObjects.size()));
    for (const GameObject* object : scene.gameObjects) hash.addObject(*object);
    hash.add(scene.heldFireTouches);
    hash.add(scene.autoFireTimer);
    hash.add(scene.spawnTimer);
    hash.add(scene.fireButtonHeld);
    hash.add(scene.running);
    hash.add(scene.runOver);
    hash.add(scene.wave);
    hash.add(scene.plainKills);
    hash.add(scene.score.getNumber());
    return hash.value();
}
