// The notifications that connect the video, daily-gift and game-scene code. Every payload is
// a boxed bool (engine::Bool).
#pragma once

// true: the video was watched to the end and the reward is due; false: it was skipped.
inline constexpr const char* EVENT_REWARD_WATCH_VIDEO = "EVENT_REWARD_WATCH_VIDEO";
// The video was closed.
inline constexpr const char* EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO = "EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO";
// A claimed daily gift added gems; always true.
inline constexpr const char* EVENT_REWARD_DAILY_UPDATE_GEM = "EVENT_REWARD_DAILY_UPDATE_GEM";

// Posts `name` with a boxed `value` from the main thread: a host answer (HostEvents.h), so it
// may be called from any thread, every observer runs on the main thread, and a recording keeps it.
void postVideoNotificationOnMainThread(const char* name, bool value);
