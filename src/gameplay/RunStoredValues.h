// What a run reads from the player's store at its start (the chosen character, and with it
// the picture, the hit box and where bullets start), and from the settings whether the first
// Play opens the tutorial. A recording keeps these values and a replay puts them back, so a
// replay against another store goes the same way.
#pragma once

#include <string>
#include <vector>

#include "engine/InputRecording.h"

// The keys, in the order they are recorded.
const std::vector<std::string>& runStoredKeys();
// Every key's value in the shared store (or the settings), present or not.
std::vector<engine::InputRecording::StoredValue> captureRunStoredValues();
// Into the shared store and the settings, in memory (a save writes them like any other value);
// a key recorded without a value is taken out. Values of other keys are left alone.
void applyRunStoredValues(const std::vector<engine::InputRecording::StoredValue>& values);
