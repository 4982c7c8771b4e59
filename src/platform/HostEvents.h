// The host's answers as outside events (kind "host"): a video watched or closed, a login, a
// share. The host's callbacks (and the SDK stand-ins) post them from any thread; they are
// delivered on the main thread at a frame, which a recording keeps and a replay repeats without
// the host.
//
//     host video EVENT_REWARD_WATCH_VIDEO 1
//     host login CODE USER PASSWORD
//     host fb-login CODE
//     host share CODE
//     host achievement           the leaderboard's and the achievements' answers (no values)
//     host score
#pragma once

#include <string>
#include <vector>

// Any thread.
void postHostEvent(std::vector<std::string> words);
// Main thread: `frames` frames from now (a stand-in answering on game time).
void postHostEventAfter(unsigned long long frames, std::vector<std::string> words);
// Makes the handler of "host" events known; idempotent. The application calls it at launch.
void installHostEvents();
