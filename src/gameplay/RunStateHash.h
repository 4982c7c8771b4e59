// A fingerprint of a run's state: every object's position and state and the scene's own
// counters and timers. Two runs that hash alike after the same input went the same way, bit
// for bit; golden tests and replays compare it.
#pragma once

#include <cstdint>

class GameSence;

uint64_t hashRunState(const GameSence& scene);
