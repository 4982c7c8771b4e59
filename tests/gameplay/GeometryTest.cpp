// The run's geometry against the pictures' sizes: for every threat of plain spawning and of the
// nineteen boss rows, a way through that a skilled player has — stand under it, jump it, shoot it
// from the ground, or shoot it mid-jump. Every figure is measured on the game's own objects over
// the generated pictures: the player's box and its jump, the bullets' line, and each threat's
// box frame by frame as the scene moves it (its own actions, drops, throws and falls). A picture
// resized later so that it closes a way fails its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "collision/RectShape.h"
#include "gameplay/BossWaves.h"
#include "objects/Bullet.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "objects/enemies/BulletEnemy.h"
#include "objects/enemies/RunningEnemy.h"

namespace {

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The shape's box as the resolver tests it; touching edges count as a hit.
Box boxOf(GameObject* object) {
    object->shape->preparingShapeBeforeCollision();
    const auto& b = object->shape->worldBounds();
    return {b.minX, b.minY, b.maxX, b.maxY};
}
bool overlapX(const Box& a, const Box& b) {
    return !(a.maxX < b.minX || b.maxX < a.minX);
}
bool overlapY(float aLow, float aHigh, float bLow, float bHigh) {
    return !(aHigh < bLow || bHigh < aLow);
}

enum class Way { Stand, Jump, Shoot, ShootMidJump, ShootFromHops, None };
const char* nameOf(Way way) {
    switch (way) {
    case Way::Stand:
        return "stand under";
    case Way::Jump:
        return "jump";
    case Way::Shoot:
        return "shoot";
    case Way::ShootMidJump:
        return "shoot mid-jump";
    case Way::ShootFromHops:
        return "shoot from hops";
    default:
        return "NONE";
    }
}

std::string threatName(GameObject* object) {
    using namespace ObjectKind;
    if (dynamic_cast<BulletEnemy*>(object)) {
        switch (object->objectType) {
        case kProjectileBall:
            return "ball (projectile)";
        case kProjectileStone:
            return "stone (projectile)";
        case kProjectileThunder:
            return "thunder (projectile)";
        case kProjectileHook:
            return "hook (projectile)";
        default:
            return "projectile " + std::to_string(object->objectType);
        }
    }
    static const std::map<int, const char*> names{
        {kRunner, "runner"},
        {kLeaper, "leaper"},
        {kParachutist, "parachutist"},
        {kBallFigure, "ball figure"},
        {kTower, "tower"},
        {kDice, "dice"},
        {kCapWearer, "cap wearer"},
        {kDemon, "demon"},
        {kBall, "ball"},
        {kSquare, "square"},
        {kStoneGiant, "stone giant"},
        {kHelicopter, "helicopter"},
        {kBallDropper, "ball dropper"},
        {kAlienShip, "alien ship"},
        {kCatapult, "catapult"},
        {kToughRunner, "tough runner"},
        {kWall, "wall"},
        {kDinosaur, "dinosaur"},
        {kPirate, "pirate"},
        {kShieldRunner, "shield runner"},
        {kGunner, "gunner"},
        {kGrowingShield, "growing shield"},
        {kMagnet, "magnet"},
        {kCloud, "cloud"},
        {kTank, "tank"},
    };
    const auto found = names.find(object->objectType);
    return found != names.end() ? found->second : "kind " + std::to_string(object->objectType);
}

// One object's boxes, frame by frame, from the frame it appeared.
struct Trace {
    std::string name;
    GameObject* object = nullptr;
    int firstFrame = 0;
    int hitsToKill = 1;
    bool shootable = true;
    // A growing shield bursts every bullet within its radius: at its smallest it must leave the
    // body's edge open.
    bool shieldCloses = false;
    std::vector<Box> boxes;
    std::vector<bool> active;
};

// What a threat leaves the player: the best way, and the figures behind it.
struct Verdict {
    Way way = Way::None;
    float low = 0, high = 0; // its band in the player's column (or, never there, anywhere)
    float speed = 0;         // units per second, across
    int firstBad = -1;       // frame of the first crossing that cannot be stood or jumped
    int hitsNeeded = 1;
    int hitsAvailable = 0;
};

class Geometry : public gameplay_test::GameplayTest {
protected:
    // Held fire shoots every 0.15 s; at 60 frames a second that is every tenth frame at best.
    static constexpr int kShotFrames = 10;
    // Landing and lifting off again take a few frames between two jumps.
    static constexpr int kJumpGap = 6;

    // The standing player's box, its jump (rise per frame), and the bullets' line at rest.
    Box player;
    std::vector<float> arc;
    float lineLow = 0, lineHigh = 0;

    void measurePlayer() {
        GameSence* scene = startQuietRun();
        player = boxOf(scene->player);
        scene->fireBullet();
        const Box bullet = boxOf(scene->bullets.back());
        lineLow = bullet.minY;
        lineHigh = bullet.maxY;
        const float ground = scene->player->getPositionY();
        scene->player->jump();
        do {
            scene->updateCharactor(kDt);
            arc.push_back(scene->player->getPositionY() - ground);
        } while (scene->player->actionState != Player::kOnGround && arc.size() < 600);
        arc.pop_back(); // the landing frame stands on the ground
    }

    // The objects a scene moves, traced for `frames`, the player kept out of every collision.
    std::vector<Trace> trace(GameSence* scene, int frames) {
        scene->player->shape->active = false;
        std::vector<Trace> traces;
        std::map<GameObject*, std::size_t> index;
        for (int frame = 0; frame < frames; ++frame) {
            for (GameObject* object : scene->gameObjects) {
                if (!object->shape || object->objectState == GameObject::kStateRemoved) continue;
                auto [at, fresh] = index.try_emplace(object, traces.size());
                if (fresh) {
                    object->retain();
                    Trace t;
                    t.name = threatName(object);
                    t.object = object;
                    t.firstFrame = frame;
                    t.hitsToKill = hitsToKill(object);
                    t.shootable = (object->shape->categoryBits & CollisionBits::kPlayerBulletMask) != 0 &&
                                  object->objectType != ObjectKind::kTower;
                    if (auto* runner = dynamic_cast<RunningEnemy*>(object); runner && runner->autoShield) {
                        const float radius = runner->shieldSprite->getContentSize().width / 2;
                        t.shieldCloses = radius >= (boxOf(object).maxX - boxOf(object).minX) / 2;
                    }
                    traces.push_back(t);
                }
                Trace& t = traces[at->second];
                const bool inPlay = object->objectState == GameObject::kStateInPlay && object->shape->active;
                t.boxes.push_back(boxOf(object));
                t.active.push_back(inPlay);
            }
            harness.step();
        }
        for (Trace& t : traces) t.object->release();
        return traces;
    }

    static int hitsToKill(GameObject* object) {
        switch (object->objectType) {
        case ObjectKind::kBall: {
            // Shrinks by a tenth a hit down to 0.4, then dies.
            int hits = 1;
            for (float scale = object->getScale(); scale >= 0.4f; scale -= 0.1f) ++hits;
            return hits;
        }
        case ObjectKind::kDemon:
        case ObjectKind::kCapWearer:
            return object->hitPoints + 1;
        default:
            return object->objectType > ObjectKind::kBall ? object->hitPoints + 1 : 1;
        }
    }

    // Whether the player, jumping at frame `start` (or standing when start is past `to`), is
    // clear of the box at every frame of [from, to].
    bool clear(const Trace& t, int from, int to, int start) const {
        for (int f = from; f <= to; ++f) {
            const int inAir = f - start;
            const float rise = inAir >= 0 && inAir < static_cast<int>(arc.size()) ? arc[inAir] : 0.0f;
            const Box& b = t.boxes[f];
            if (t.active[f] && overlapY(player.minY + rise, player.maxY + rise, b.minY, b.maxY)) return false;
        }
        return true;
    }

    // The mid-jump shots that meet a band: the share of a jump cycle whose line crosses it.
    float midJumpShare(float low, float high) const {
        int frames = 0;
        for (float rise : arc)
            if (overlapY(lineLow + rise, lineHigh + rise, low, high)) ++frames;
        return static_cast<float>(frames) / static_cast<float>(arc.size() + kJumpGap);
    }

    // The alien ships' row played out: every parachutist shot lifts the player by a hop, so held
    // fire from the ground climbs until the bullets' line meets the ships. Fire starts `start`
    // frames into the wave, one shot every kShotFrames, and stops once both ships are down; the
    // player, who can be hit throughout, must then come down to the ground unhurt. The frame the
    // ships went down and the highest the player rose, or -1 when this start does not get there.
    struct Climb {
        int shipsDownAt = -1;
        float highestY = 0.0f;
        int shipHits = 0;
    };
    Climb climbToTheShips(int row, int start) {
        Climb climb;
        GameSence* scene = startQuietRun();
        scene->wave = row;
        scene->createBoss(row);
        std::vector<GameObject*> ships;
        for (GameObject* object : scene->gameObjects) {
            object->retain();
            ships.push_back(object);
        }
        const float ground = scene->player->getPositionY();
        int landedAt = -1;
        for (int frame = 0; frame < 45 * 60 && !scene->runOver; ++frame) {
            const bool down = std::all_of(ships.begin(), ships.end(), [](GameObject* ship) {
                return ship->objectState != GameObject::kStateInPlay;
            });
            if (down && climb.shipsDownAt < 0) climb.shipsDownAt = frame;
            if (climb.shipsDownAt < 0 && frame >= start && (frame - start) % kShotFrames == 0)
                scene->fireBullet();
            // Nothing else comes while the player is on the way down.
            scene->bossWaveActive = true;
            climb.highestY = std::max(climb.highestY, scene->player->getPositionY());
            harness.step();
            if (climb.shipsDownAt >= 0 && scene->player->getPositionY() <= ground) {
                landedAt = frame;
                break;
            }
        }
        for (GameObject* ship : ships) {
            climb.shipHits += ship->objectState == GameObject::kStateInPlay ? 0 : 1;
            ship->release();
        }
        if (scene->runOver || landedAt < 0) climb.shipsDownAt = -1;
        return climb;
    }

    Verdict judge(const Trace& t) const {
        Verdict v;
        const int n = static_cast<int>(t.boxes.size());
        bool seen = false, jumped = false;
        for (int f = 0; f < n;) {
            if (!t.active[f] || !overlapX(t.boxes[f], player)) {
                ++f;
                continue;
            }
            int end = f;
            while (end + 1 < n && t.active[end + 1] && overlapX(t.boxes[end + 1], player)) ++end;
            for (int g = f; g <= end; ++g) {
                v.low = seen ? std::min(v.low, t.boxes[g].minY) : t.boxes[g].minY;
                v.high = seen ? std::max(v.high, t.boxes[g].maxY) : t.boxes[g].maxY;
                seen = true;
            }
            if (f > 0) v.speed = std::fabs(t.boxes[f].minX - t.boxes[f - 1].minX) * 60.0f;
            if (!clear(t, f, end, n)) {
                bool anyJump = false;
                for (int start = f - static_cast<int>(arc.size()); start <= f && !anyJump; ++start)
                    anyJump = clear(t, f, end, start);
                if (!anyJump) {
                    v.firstBad = f;
                    break;
                }
                jumped = true;
            }
            f = end + 1;
        }
        if (!seen && n > 0) {
            v.low = t.boxes[0].minY;
            v.high = t.boxes[0].maxY;
            for (int f = 1; f < n; ++f) {
                v.low = std::min(v.low, t.boxes[f].minY);
                v.high = std::max(v.high, t.boxes[f].maxY);
            }
        }
        v.hitsNeeded = t.hitsToKill;
        if (v.firstBad < 0) {
            v.way = jumped ? Way::Jump : Way::Stand;
            return v;
        }
        if (!t.shootable || t.shieldCloses) return v;
        // Shots that meet it before it comes down on the player: from the ground, or mid-jump.
        int ground = 0;
        float midJump = 0.0f;
        for (int f = 0; f < v.firstBad; ++f) {
            if (!t.active[f]) continue;
            const Box& b = t.boxes[f];
            if (overlapY(lineLow, lineHigh, b.minY, b.maxY)) ++ground;
            midJump += midJumpShare(b.minY, b.maxY);
        }
        const int fromGround = ground / kShotFrames;
        const int fromAir = static_cast<int>(midJump) / kShotFrames;
        v.hitsAvailable = std::max(fromGround, fromAir);
        if (fromGround >= v.hitsNeeded)
            v.way = Way::Shoot;
        else if (fromAir >= v.hitsNeeded)
            v.way = Way::ShootMidJump;
        return v;
    }
};

// One row of the table: a threat and the way through it the pictures leave.
struct Expected {
    int row; // boss row, or -1 for plain spawning
    const char* threat;
    Way way;
};

TEST_F(Geometry, EveryThreatOfPlainSpawningAndOfTheNineteenBossRowsLeavesAWayThrough) {
    measurePlayer();
    ASSERT_FALSE(arc.empty());
    const float apex = *std::max_element(arc.begin(), arc.end());
    std::printf("player box %.1f..%.1f (x %.1f..%.1f), jump apex %.1f over %zu frames, bullets' line "
                "%.1f..%.1f standing, up to %.1f..%.1f mid-jump\n",
                player.minY, player.maxY, player.minX, player.maxX, apex, arc.size(), lineLow, lineHigh,
                lineLow + apex, lineHigh + apex);

    // What each row sends, traced long enough for the slowest walker to cross the screen.
    std::map<std::pair<int, std::string>, Verdict> verdicts;
    auto keep = [&](int row, const Trace& t) {
        const Verdict v = judge(t);
        auto [at, fresh] = verdicts.try_emplace({row, t.name}, v);
        // The worst of its kind decides; a threat that never reaches the player keeps its band.
        if (!fresh && static_cast<int>(v.way) > static_cast<int>(at->second.way)) at->second = v;
    };
    {
        // Plain spawning: from each edge, down a ladder, from the sky; leapers while towers stand.
        GameSence* scene = startQuietRun();
        for (int side = 0; side < 2; ++side) {
            scene->sendPlainEnemy(scene->makePlainEnemy(side), side, {});
            GameSence::PlainEntry ladder;
            ladder.viaEntry = true;
            scene->sendPlainEnemy(scene->makePlainEnemy(side), side, ladder);
            GameSence::PlainEntry sky = ladder;
            sky.fromSky = true;
            sky.skyDrift = 0;
            scene->sendPlainEnemy(scene->makePlainEnemy(side), side, sky);
        }
        for (const Trace& t : trace(scene, 12 * 60)) keep(-1, t);
        GameSence* leaping = startQuietRun();
        leaping->bossClearsField = true;
        for (int side = 0; side < 2; ++side) leaping->sendPlainEnemy(leaping->makePlainEnemy(side), side, {});
        for (const Trace& t : trace(leaping, 6 * 60)) keep(-1, t);
    }
    // Boss killers: the frame by which the boss is down, so that what it throws later never comes.
    for (int row = 0; row < kBossWaveCount; ++row) {
        GameSence* scene = startQuietRun();
        const int wave = row == 0 ? kBossWaveCount : row;
        scene->wave = wave;
        scene->createBoss(wave);
        const std::vector<Trace> traces = trace(scene, 45 * 60);
        // What the boss throws that can be neither dodged nor shot must never come: the boss is
        // down before that, by the shots that meet it (from the ground, or else mid-jump).
        int firstDoomed = -1;
        for (const Trace& t : traces)
            if (t.firstFrame > 0 && judge(t).way == Way::None &&
                (firstDoomed < 0 || t.firstFrame < firstDoomed))
                firstDoomed = t.firstFrame;
        int bossDownBy = -1;
        for (const Trace& t : traces) {
            if (t.firstFrame != 0) continue;
            Verdict v = judge(t);
            if (firstDoomed >= 0) {
                v.way = Way::None;
                int ground = 0;
                float air = 0.0f;
                const int until = std::min(firstDoomed, static_cast<int>(t.boxes.size()));
                for (int f = 0; f < until && t.shootable && !t.shieldCloses; ++f) {
                    const Box& b = t.boxes[f];
                    if (overlapY(lineLow, lineHigh, b.minY, b.maxY)) ++ground;
                    air += midJumpShare(b.minY, b.maxY);
                    const bool byGround = ground / kShotFrames >= v.hitsNeeded;
                    if (byGround || static_cast<int>(air) / kShotFrames >= v.hitsNeeded) {
                        v.way = byGround ? Way::Shoot : Way::ShootMidJump;
                        bossDownBy = std::max(bossDownBy, f);
                        break;
                    }
                }
                v.hitsAvailable = std::max(ground, static_cast<int>(air)) / kShotFrames;
                if (v.way == Way::None) bossDownBy = -1;
            }
            auto [at, fresh] = verdicts.try_emplace({row, t.name}, v);
            if (!fresh && static_cast<int>(v.way) > static_cast<int>(at->second.way)) at->second = v;
        }
        for (const Trace& t : traces) {
            if (t.firstFrame == 0) continue;
            // Thrown after the boss is down: it never comes.
            if (bossDownBy >= 0 && t.firstFrame > bossDownBy) continue;
            keep(row, t);
        }
    }

    // The ships' row: no shot from the ground or a jump reaches them, but a shot parachutist
    // lifts the player (a hop), and hops in a row climb. Held fire started any time in the first
    // seconds of the wave brings the ships down before their drops come over the player.
    for (int row = 0; row < kBossWaveCount; ++row) {
        if (kBossWaves[static_cast<std::size_t>(row)].kind != ObjectKind::kAlienShip) continue;
        int firstStart = -1, lastStart = -1, latestDown = -1, starts = 0, tried = 0;
        float highest = 0.0f;
        for (int start = 0; start <= 15 * 60; start += 30) {
            const Climb climb = climbToTheShips(row, start);
            ++tried;
            if (climb.shipsDownAt < 0) continue;
            ++starts;
            if (firstStart < 0) firstStart = start;
            lastStart = start;
            latestDown = std::max(latestDown, climb.shipsDownAt);
            highest = std::max(highest, climb.highestY);
        }
        std::printf(
            "row %d: held fire started at %d of %d half seconds, %.1f s to %.1f s into the wave, climbs "
            "to %.1f and downs the ships by %.1f s\n",
            row, starts, tried, firstStart / 60.0, lastStart / 60.0, highest, latestDown / 60.0);
        if (firstStart < 0) continue;
        for (const char* name : {"alien ship", "parachutist"}) {
            auto found = verdicts.find({row, name});
            if (found == verdicts.end()) continue;
            found->second.way = Way::ShootFromHops;
        }
    }

    std::printf("%-4s %-22s %-15s %-15s %8s %6s %6s\n", "row", "threat", "band in column", "way", "speed",
                "hits", "avail");
    for (const auto& [key, v] : verdicts)
        std::printf("%-4d %-22s %6.1f..%-7.1f %-15s %8.1f %6d %6d\n", key.first, key.second.c_str(), v.low,
                    v.high, nameOf(v.way), v.speed, v.hitsNeeded, v.hitsAvailable);

    const Expected expected[] = {
        {-1, "leaper", Way::Jump},
        {-1, "runner", Way::Jump},
        {0, "demon", Way::Shoot},
        {0, "runner", Way::Jump},
        {1, "ball", Way::Shoot},
        {1, "runner", Way::Jump},
        {2, "square", Way::Stand},
        {3, "runner", Way::Jump},
        {3, "stone (projectile)", Way::Jump},
        {3, "stone giant", Way::Shoot},
        {4, "cloud", Way::ShootMidJump},
        {4, "thunder (projectile)", Way::Jump},
        {5, "runner", Way::Jump},
        {5, "tough runner", Way::Shoot},
        {6, "helicopter", Way::ShootMidJump},
        {6, "runner", Way::Jump},
        {7, "ball (projectile)", Way::Stand},
        {7, "catapult", Way::Shoot},
        {8, "wall", Way::Stand},
        {9, "dinosaur", Way::Shoot},
        {9, "runner", Way::Jump},
        {10, "hook (projectile)", Way::Jump},
        {10, "pirate", Way::Shoot},
        {10, "runner", Way::Stand},
        {11, "runner", Way::Jump},
        {11, "shield runner", Way::Shoot},
        {12, "ball (projectile)", Way::Jump},
        {12, "gunner", Way::Shoot},
        {12, "runner", Way::Jump},
        {13, "growing shield", Way::Shoot},
        {13, "runner", Way::Jump},
        {14, "ball dropper", Way::Stand},
        {14, "ball figure", Way::Jump},
        {14, "runner", Way::Jump},
        // No line fired from the ground or a jump reaches the ships (their box starts at the
        // ground + 2 × 150, the highest line fired mid-jump ends below it), and the drops that
        // come over the player's column (every 0.3 s from each ship, 12 units apart) can be
        // neither stood under nor jumped. But a parachutist shot lifts the player by a hop, and
        // held fire hops on and on up to the ships' height before they cross the middle.
        {15, "alien ship", Way::ShootFromHops},
        {15, "parachutist", Way::ShootFromHops},
        {15, "runner", Way::Jump},
        {16, "runner", Way::Jump},
        {16, "tower", Way::Stand},
        {17, "runner", Way::Jump},
        {17, "tank", Way::Shoot},
        {18, "cap wearer", Way::Stand},
        {18, "runner", Way::Jump},
    };
    for (const Expected& e : expected) {
        const auto found = verdicts.find({e.row, e.threat});
        ASSERT_NE(found, verdicts.end()) << "row " << e.row << " sends no " << e.threat;
        EXPECT_EQ(nameOf(found->second.way), std::string(nameOf(e.way)))
            << "row " << e.row << ": " << e.threat;
    }
    // A threat the table does not name is a new one: it gets its row.
    EXPECT_EQ(verdicts.size(), std::size(expected));
}

} // namespace
