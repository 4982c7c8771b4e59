// SDL2_mixer playback: effects on mixer channels, one background music stream.
#include "sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

// Plays effects and one music stream through SDL_mixer, opening the device at the first call that
// needs it. ready() settles _state: Open sends calls to the mixer, Failed sends them to _fallback.
// Until then, stopping and pausing do nothing and volumes are only remembered. Loaded effects are
// cached by path in _chunks. Callers know a playing effect by an id, which _channelEffect ties to
// its mixer channel until the effect is stopped or a later sound takes the slot.
constexpr int kChannels = 32;

int mixerVolume(float unit) {
    // The mixer's scale ends at 128, so 0.5 becomes 64; values outside 0 to 1 are pulled to the
    // nearest end.
    return static_cast<int>(std::lround(std::clamp(unit, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() {
    // Only an open device has something to release; after a failed opening ready() has already
    // cleaned up.
    if (_state != DeviceState::Open) return;
    // Channels and music are halted before their data is freed, and the data is freed before the
    // mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    // SDL's audio is shut down only if this object started it; another user of it may still be
    // running.
    if (_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open() {
    return ready();
}

bool SdlAudioBackend::ready() {
    if (_state == DeviceState::Open) return true;
    // A failure is final, so later sounds don't try the device, and log the error, again.
    if (_state == DeviceState::Failed) return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            debugLog("SdlAudioBackend: no audio device (%s); sound is off", SDL_GetError());
            _state = DeviceState::Failed;
            return false;
        }
        _ownsAudioSubsystem = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Signed 16-bit stereo at 44100 Hz. The buffer of 1024 frames lasts about 23 ms, which adds to
    // the delay before a sound is heard.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        debugLog("SdlAudioBackend: cannot open the audio device (%s); sound is off", Mix_GetError());
        // Undoes what this attempt started, in reverse order, because the destructor skips a
        // device that never opened.
        Mix_Quit();
        if (_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsAudioSubsystem = false;
        _state = DeviceState::Failed;
        return false;
    }
    // The mixer marks a paused channel with the tick count of the pause, so a pause within
    // the first millisecond after start-up would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    int channels = Mix_AllocateChannels(kChannels);
    // Sized by the number of channels the mixer really granted; 0 marks a channel without an
    // effect.
    _channelEffect.assign(static_cast<std::size_t>(channels), 0);
    _channelGain.assign(static_cast<std::size_t>(channels), 1.0f);
    // Applies a volume that was set before the device was open.
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    _state = DeviceState::Open;
    return true;
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        debugLog("SdlAudioBackend: cannot load %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    // Only successful loads are stored, so a file that failed is tried again on the next request.
    _chunks[path] = chunk;
    return chunk;
}

bool SdlAudioBackend::loadMusic(const std::string& path) {
    // The path is cleared whenever the music is freed, so a match means the stream is still loaded
    // and can be reused.
    if (_music && _musicPath == path) return true;
    if (_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
    }
    // The previous music is gone by now, so if this load fails none is left.
    _music = Mix_LoadMUS(path.c_str());
    if (!_music) {
        debugLog("SdlAudioBackend: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    _musicPath = path;
    return true;
}

bool SdlAudioBackend::preloadMusic(const std::string& path) {
    if (!ready()) return _fallback.preloadMusic(path);
    return loadMusic(path);
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!ready()) return _fallback.playMusic(path, loop);
    if (!loadMusic(path)) return false;
    // The mixer counts plays: -1 is for ever, 1 is once.
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
        debugLog("SdlAudioBackend: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioBackend::stopMusic(bool releaseData) {
    if (_state != DeviceState::Open) {
        // Stopping or pausing needs no device: a closed one plays nothing.
        if (_state == DeviceState::Failed) _fallback.stopMusic(releaseData);
        return;
    }
    Mix_HaltMusic();
    // Without releaseData the stream stays loaded, and playing the same path again skips the load.
    if (releaseData && _music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
    }
}

void SdlAudioBackend::pauseMusic() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.pauseMusic();
        return;
    }
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.resumeMusic();
        return;
    }
    Mix_ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    if (_state != DeviceState::Open) return _fallback.isMusicPlaying();
    // The mixer still reports paused music as playing, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // Volume changes alone do not open the device; it takes the value when it opens.
    if (_state == DeviceState::Open)
        Mix_VolumeMusic(mixerVolume(_musicVolume));
    else if (_state == DeviceState::Failed)
        _fallback.setMusicVolume(volume);
}

bool SdlAudioBackend::preloadEffect(const std::string& path) {
    if (!ready()) return _fallback.preloadEffect(path);
    return chunkFor(path) != nullptr;
}

void SdlAudioBackend::unloadEffect(const std::string& path) {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.unloadEffect(path);
        return;
    }
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    // One effect can sound on several channels at once. Each of them has to stop before the chunk
    // is freed, or the mixer would read freed memory.
    for (int channel = 0; channel < static_cast<int>(_channelEffect.size()); ++channel) {
        if (Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!ready()) return _fallback.playEffect(path, loop, pitch, pan, gain);
    // Logged once per object, not for each sound.
    if (pitch != 1.0f && !_pitchWarned) {
        debugLog("SdlAudioBackend: pitch %.2f ignored; effects play at their own pitch",
                 static_cast<double>(pitch));
        _pitchWarned = true;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    // The first -1 asks for any free channel. The last argument counts repeats, not plays as for
    // music: 0 plays once, -1 loops for ever.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // The upper bound protects the two tables, which have one entry per granted channel.
    if (channel < 0 || channel >= static_cast<int>(_channelEffect.size())) {
        debugLog("SdlAudioBackend: no free channel for %s", path.c_str());
        if (channel >= 0) Mix_HaltChannel(channel);
        return 0;
    }
    unsigned id = _nextId++;
    // When the counter wraps it skips 0, which callers get as the sign of failure and the table
    // uses for an empty slot.
    if (_nextId == 0) _nextId = 1;
    _channelEffect[static_cast<std::size_t>(channel)] = id;
    _channelGain[static_cast<std::size_t>(channel)] = std::clamp(gain, 0.0f, 1.0f);
    // Set for every sound, since a mixer channel keeps the volume of the one before.
    applyChannelVolume(channel);
    // Panning only lowers the far side. A pan of 0.5 gives left 128 and right 255; -0.25 gives
    // left 255 and right 191.
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255.0f * (p > 0.0f ? 1.0f - p : 1.0f)));
    auto right = static_cast<Uint8>(std::lround(255.0f * (p < 0.0f ? 1.0f + p : 1.0f)));
    Mix_SetPanning(channel, left, right); // 255/255 also clears a pan left by the channel's last sound
    return id;
}

int SdlAudioBackend::channelOf(unsigned id) const {
    // Without this test, 0 would match the first empty slot.
    if (id == 0) return -1;
    for (std::size_t channel = 0; channel < _channelEffect.size(); ++channel) {
        if (_channelEffect[channel] == id) return static_cast<int>(channel);
    }
    return -1;
}

void SdlAudioBackend::applyChannelVolume(int channel) {
    // The effect's own gain and the overall volume multiply: 0.5 and 0.5 make 0.25, which is 32 on
    // the mixer's scale.
    Mix_Volume(channel, mixerVolume(_channelGain[static_cast<std::size_t>(channel)] * _effectsVolume));
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.stopEffect(id);
        return;
    }
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        // Clearing the slot makes the id unknown, so later calls with it do nothing.
        _channelEffect[static_cast<std::size_t>(channel)] = 0;
    }
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.pauseEffect(id);
        return;
    }
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.resumeEffect(id);
        return;
    }
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::stopAllEffects() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.stopAllEffects();
        return;
    }
    Mix_HaltChannel(-1);
    // Every id handed out so far stops matching; the music plays on.
    std::fill(_channelEffect.begin(), _channelEffect.end(), 0u);
}

void SdlAudioBackend::pauseAllEffects() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.pauseAllEffects();
        return;
    }
    // Here -1 means all channels; the music has its own pause.
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.resumeAllEffects();
        return;
    }
    Mix_Resume(-1);
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const {
    if (_state != DeviceState::Open) return _fallback.isEffectPlaying(id);
    int channel = channelOf(id);
    // A slot keeps its id after the sound has run out, so the mixer has to be asked. A paused
    // effect counts as not playing.
    return channel >= 0 && Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_state == DeviceState::Failed) _fallback.setEffectsVolume(volume);
    if (_state != DeviceState::Open) return;
    // Each channel is recomputed from its stored gain, so sounds under way follow the change and
    // keep their relative loudness.
    for (int channel = 0; channel < static_cast<int>(_channelEffect.size()); ++channel)
        applyChannelVolume(channel);
}

} // namespace engine
