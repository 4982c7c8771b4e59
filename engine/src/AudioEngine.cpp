// The audio engine: resolves sound names and forwards to the installed backend.
#include "engine/AudioEngine.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Turns sound names into paths, limits volumes and passes calls on to the installed backend. The
// engine starts with a backend that plays nothing, and setBackend puts one in for null, so the
// other methods use _backend without a check. Preload and play calls go through resolve, whose
// empty result ends the call.
AudioEngine*& instanceSlot() {
    // The slot is handed out by reference so that getInstance and destroyInstance can assign the
    // pointer itself.
    static AudioEngine* instance = nullptr;
    return instance;
}

float clampUnit(float value) {
    // A plain value < 0.0f is false for NaN and would let it through.
    if (!(value >= 0.0f)) return 0.0f; // NaN too
    return std::min(value, 1.0f);
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!instanceSlot()) instanceSlot() = new AudioEngine;
    return instanceSlot();
}

void AudioEngine::destroyInstance() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<AudioNullBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Assigning destroys the previous backend, and null brings back the silent one.
    _backend = backend ? std::move(backend) : std::make_unique<AudioNullBackend>();
    // The engine remembers both volumes because a new backend has not seen the earlier calls that
    // set them.
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

std::string AudioEngine::resolve(const char* file) const {
    // Null and empty names are caught here, so the callers may print the name with %s once the
    // path is not empty.
    if (!file || !*file) {
        FileUtils::reportMissingResource("sound", "");
        return "";
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    // A path that is not empty does not yet prove that the file exists, so both are checked.
    if (path.empty() || !FileUtils::getInstance()->isFileExist(path)) {
        FileUtils::reportMissingResource("sound", file);
        return "";
    }
    return path;
}

void AudioEngine::preloadBackgroundMusic(const char* file) {
    std::string path = resolve(file);
    // resolve has already reported a missing file; this line covers only a backend that refuses
    // the path.
    if (!path.empty() && !_backend->preloadMusic(path)) debugLog("AudioEngine: cannot load music %s", file);
}

void AudioEngine::playBackgroundMusic(const char* file, bool loop) {
    std::string path = resolve(file);
    if (!path.empty() && !_backend->playMusic(path, loop))
        debugLog("AudioEngine: cannot play music %s", file);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    _backend->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    _backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _backend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The limited value is stored, so setBackend later passes on the same volume.
    _musicVolume = clampUnit(volume);
    _backend->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadEffect(const char* file) {
    std::string path = resolve(file);
    if (!path.empty() && !_backend->preloadEffect(path)) debugLog("AudioEngine: cannot load effect %s", file);
}

void AudioEngine::unloadEffect(const char* file) {
    if (!file) return;
    // resolve is bypassed on purpose of the result: unloading a sound whose file is gone reports
    // nothing and still reaches the backend.
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (!path.empty()) _backend->unloadEffect(path);
}

unsigned AudioEngine::playEffect(const char* file, bool loop, float pitch, float pan, float gain) {
    std::string path = resolve(file);
    // 0 is the id for no sound, returned both for a missing file and for a backend failure.
    if (path.empty()) return 0;
    // A pan of -3 becomes -1 and a gain of 1.5 becomes 1, while pitch passes unchanged.
    unsigned id = _backend->playEffect(path, loop, pitch, std::clamp(pan, -1.0f, 1.0f), clampUnit(gain));
    if (id == 0) debugLog("AudioEngine: cannot play effect %s", file);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // The id of a failed playEffect can be passed here and to the pause and resume calls; 0 stops
    // at this test.
    if (id != 0) _backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    if (id != 0) _backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    if (id != 0) _backend->resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
    _backend->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    _backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    _backend->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampUnit(volume);
    _backend->setEffectsVolume(_effectsVolume);
}

} // namespace engine
