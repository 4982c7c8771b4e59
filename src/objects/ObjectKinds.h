// The kind numbers of game objects (objectType). The numbers are fixed: the spawner's boss
// table, the achievement table and recorded runs refer to them.
#pragma once

#include <cstdint>

namespace ObjectKind {

// Running enemies made by the scene.
inline constexpr int32_t kRunner = 0;      // the plain walker, also thrown by kind 16
inline constexpr int32_t kLeaper = 1;      // plain enemy while the towers stand, leaps at the player
inline constexpr int32_t kParachutist = 6; // dropped by kind 18
inline constexpr int32_t kBallFigure = 8;  // dropped by kind 17

// Made by the factory.
inline constexpr int32_t kTower = 2;
inline constexpr int32_t kDice = 3;
inline constexpr int32_t kCapWearer = 4; // flees when hit
inline constexpr int32_t kDemon = 5;     // calls in an enemy when hit
inline constexpr int32_t kBall = 12;
inline constexpr int32_t kSquare = 13;
inline constexpr int32_t kStoneGiant = 14;
inline constexpr int32_t kHelicopter = 16;  // drops runners
inline constexpr int32_t kBallDropper = 17; // drops ball figures
inline constexpr int32_t kAlienShip = 18;   // drops parachutists
inline constexpr int32_t kCatapult = 19;
inline constexpr int32_t kToughRunner = 20;
inline constexpr int32_t kWall = 21;
inline constexpr int32_t kDinosaur = 22;
inline constexpr int32_t kPirate = 23;
inline constexpr int32_t kShieldRunner = 24;  // blinking shield
inline constexpr int32_t kGunner = 25;        // fires volleys
inline constexpr int32_t kGrowingShield = 26; // a shield that grows and bursts bullets
inline constexpr int32_t kMagnet = 27;
inline constexpr int32_t kCloud = 28;
inline constexpr int32_t kTank = 29;

// The player's bullet.
inline constexpr int32_t kPlayerBullet = 7;

// Enemy projectiles (BulletEnemy); kind 8 is also the ball figure above.
inline constexpr int32_t kProjectileBall = 8;
inline constexpr int32_t kProjectileStone = 9;
inline constexpr int32_t kProjectileThunder = 10;
inline constexpr int32_t kProjectileHook = 11;

} // namespace ObjectKind
