// The collision categories of the game's shapes and the masks that say what each meets. A
// shape's collision type is its category, so the combat handlers are keyed by these too.
#pragma once

#include <cstdint>

namespace CollisionBits {

inline constexpr int32_t kPlayer = 1;
inline constexpr int32_t kPlayerBullet = 2;
inline constexpr int32_t kEnemy = 4;
inline constexpr int32_t kEnemyProjectile = 8;
inline constexpr int32_t kWall = 16;

// Each category's mask: the categories it meets.
inline constexpr int32_t kPlayerMask = kPlayerBullet | kEnemy | kEnemyProjectile;         // 14
inline constexpr int32_t kPlayerBulletMask = kPlayer | kEnemy | kEnemyProjectile | kWall; // 29
inline constexpr int32_t kEnemyMask = kPlayer | kPlayerBullet | kEnemyProjectile | kWall; // 27
inline constexpr int32_t kEnemyProjectileMask = kPlayer | kPlayerBullet | kEnemy;         // 7
inline constexpr int32_t kWallMask = kPlayerBullet | kEnemy;                              // 6

static_assert(kPlayerMask == 14 && kPlayerBulletMask == 29 && kEnemyMask == 27 && kEnemyProjectileMask == 7 &&
              kWallMask == 6);

} // namespace CollisionBits
