// The audio backend that plays nothing and remembers every call, for headless runs and tests.
#include "engine/AudioEngine.h"

#include <algorithm>

namespace engine {

namespace {

// Writes the commands it receives to a list and keeps just enough state to say what would be
// playing. Each command locks _mutex, builds an entry with named, fills in the arguments it has
// and hands it to record. Callers read the list back through calls. The two playing queries take
// the lock too but leave no entry.
AudioCall named(const char* name, const std::string& path = "") {
    AudioCall call;
    call.name = name;
    call.path = path;
    return call;
}

} // namespace

// The caller must already hold _mutex; locking it here again would deadlock, as std::mutex is not
// recursive.
void AudioNullBackend::record(AudioCall call) {
    _calls.push_back(std::move(call));
    // Trimming waits until the list passes twice the limit, so the shift is not paid on every
    // call. With a limit of 100, the 201st entry cuts the list to the newest 100.
    if (_calls.size() > 2 * kKeptCalls)
        _calls.erase(_calls.begin(), _calls.end() - static_cast<std::ptrdiff_t>(kKeptCalls));
}

bool AudioNullBackend::preloadMusic(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    record(named("preloadMusic", path));
    _musicLoaded = true;
    return true;
}

bool AudioNullBackend::playMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    AudioCall call = named("playMusic", path);
    call.loop = loop;
    record(std::move(call));
    _musicLoaded = true;
    _musicPlaying = true;
    // A pause left from earlier music would otherwise make isMusicPlaying return false for the new
    // one.
    _musicPaused = false;
    return true;
}

void AudioNullBackend::stopMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(_mutex);
    AudioCall call = named("stopMusic");
    call.releaseData = releaseData;
    record(std::move(call));
    _musicPlaying = false;
    _musicPaused = false;
    // Music stopped without releaseData still counts as loaded.
    if (releaseData) _musicLoaded = false;
}

void AudioNullBackend::pauseMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    record(named("pauseMusic"));
    // A pause with no music playing is recorded but changes no state.
    if (_musicPlaying) _musicPaused = true;
}

void AudioNullBackend::resumeMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    record(named("resumeMusic"));
    _musicPaused = false;
}

bool AudioNullBackend::isMusicPlaying() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Paused music does not count as playing, although _musicPlaying stays true for a later
    // resume.
    return _musicPlaying && !_musicPaused;
}

void AudioNullBackend::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    AudioCall call = named("setMusicVolume");
    // Volumes travel in the gain field of the entry.
    call.gain = volume;
    record(std::move(call));
}

bool AudioNullBackend::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    record(named("preloadEffect", path));
    return true;
}

void AudioNullBackend::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    record(named("unloadEffect", path));
}

unsigned AudioNullBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                      float gain) {
    std::lock_guard<std::mutex> lock(_mutex);
    unsigned id = _nextId++;
    // After the largest unsigned value the counter wraps to 0, which AudioEngine reads as a failed
    // play, so it moves on to 1.
    if (_nextId == 0) _nextId = 1;
    AudioCall call = named("playEffect", path);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.id = id;
    record(std::move(call));
    // No clock ends an effect here: even one that does not loop stays listed until it is stopped.
    _playingEffects.push_back(id);
    return id;
}

void AudioNullBackend::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    AudioCall call = named("stopEffect");
    call.id = id;
    record(std::move(call));
    // An id that is not listed removes nothing, but the call is still recorded.
    std::erase(_playingEffects, id);
}

void AudioNullBackend::pauseEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    AudioCall call = named("pauseEffect");
    call.id = id;
    // Pausing is only recorded, so isEffectPlaying stays true for a paused effect, unlike
    // isMusicPlaying for paused music.
    record(std::move(call));
}

void AudioNullBackend::resumeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    AudioCall call = named("resumeEffect");
    call.id = id;
    record(std::move(call));
}

void AudioNullBackend::stopAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record(named("stopAllEffects"));
    _playingEffects.clear();
}

void AudioNullBackend::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record(named("pauseAllEffects"));
}

void AudioNullBackend::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record(named("resumeAllEffects"));
}

bool AudioNullBackend::isEffectPlaying(unsigned id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::find(_playingEffects.begin(), _playingEffects.end(), id) != _playingEffects.end();
}

void AudioNullBackend::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    AudioCall call = named("setEffectsVolume");
    call.gain = volume;
    record(std::move(call));
}

std::vector<AudioCall> AudioNullBackend::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The list is copied under the lock, so the caller can read it while other threads go on
    // recording.
    return _calls;
}

std::vector<AudioCall> AudioNullBackend::calls(const std::string& name) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<AudioCall> matching;
    for (const AudioCall& call : _calls) {
        // Matches need the exact method name and keep the order of the calls.
        if (call.name == name) matching.push_back(call);
    }
    return matching;
}

void AudioNullBackend::clearCalls() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Only the history goes; the music flags, the listed effects and the next id stay.
    _calls.clear();
}

} // namespace engine
