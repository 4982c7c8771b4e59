// Achievement numbers as the game service facade takes them (ButtonPlatformSupport): the lists
// advanced by increamentAchiement and the entries of the unlock table, named by what earns them.
#pragma once

namespace Achievement {

// increamentAchiement lists.
inline constexpr int kRunsPlayed = 0;
inline constexpr int kDailyGifts = 1;

// unlockAchiement entries: met an enemy of the kind in a run.
inline constexpr int kMetBall = 0;
inline constexpr int kMetSquare = 1;
inline constexpr int kMetStoneGiant = 2;
inline constexpr int kMetCloud = 3;
inline constexpr int kMetToughRunner = 4;
inline constexpr int kMetHelicopter = 5;
inline constexpr int kMetCatapult = 6;
inline constexpr int kMetWall = 7;
inline constexpr int kMetDinosaur = 8;
inline constexpr int kMetPirate = 9;
inline constexpr int kMetShieldRunner = 10;
inline constexpr int kMetGunner = 11;
inline constexpr int kMetGrowingShield = 12;
inline constexpr int kMetBallDropper = 13;
inline constexpr int kMetAlienShip = 14;
inline constexpr int kMetTower = 15;
inline constexpr int kMetTank = 16;
inline constexpr int kMetCapWearer = 17;
inline constexpr int kMetDemon = 18;
inline constexpr int kMetDice = 19; // holds no identifier: unlocking it sends nothing

} // namespace Achievement
