// SDL2_mixer playback: effects on mixer channels, one background music stream. The mixer (and
// the many decoders it brings) is opened when the device first is: a run that plays nothing
// never maps it.
#include "sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/DynamicLibrary.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Plays sound through SDL2_mixer functions looked up at run time and kept in one table. The first
// call that preloads or plays something opens the device through ready, which settles the state as
// open or failed; stopping, pausing and volume calls do not open it. Once opening has failed,
// calls are passed to _fallback instead. Loaded effects are cached by path and one music is held
// at a time. Callers hold effect ids, which channelOf maps back to mixer channels through
// _channelEffect.
constexpr int kChannels = 32;

// The SDL2_mixer functions used, from the library opened at run time.
struct MixerLibrary {
    // decltype takes the exact signature from the SDL_mixer header without using the function
    // itself, so the program needs no link to the library.
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_Paused) Paused = nullptr;
    decltype(&::Mix_PausedMusic) PausedMusic = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_SetPanning) SetPanning = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    // True only when the library opened and every function above was found. ready checks it before
    // the first call through the table, and the other methods call the mixer only once the device
    // is open.
    bool loaded = false;
};

// The table is filled on the first call and kept, a failed load included, so the library is looked
// for once.
const MixerLibrary& mixer() {
    static const MixerLibrary library = [] {
        MixerLibrary l;
        // Static so that it outlives this lambda: the pointers in the table are of use only while
        // the library stays loaded.
        static const DynamicLibrary sdlMixer({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
        if (!sdlMixer.isOpen()) debugLog("SdlAudioBackend: no SDL2_mixer (%s)", sdlMixer.getError().c_str());
        bool all = sdlMixer.isOpen();
        auto bind = [&](auto& function, const char* name) {
            // Each missing function is logged by name. When the library did not open at all, the
            // one message above is enough and all is already false.
            if (!sdlMixer.bind(function, name) && sdlMixer.isOpen()) {
                debugLog("SdlAudioBackend: SDL2_mixer has no %s", name);
                all = false;
            }
        };
        bind(l.AllocateChannels, "Mix_AllocateChannels");
        bind(l.CloseAudio, "Mix_CloseAudio");
        bind(l.FreeChunk, "Mix_FreeChunk");
        bind(l.FreeMusic, "Mix_FreeMusic");
        bind(l.GetChunk, "Mix_GetChunk");
        bind(l.HaltChannel, "Mix_HaltChannel");
        bind(l.HaltMusic, "Mix_HaltMusic");
        bind(l.Init, "Mix_Init");
        bind(l.LoadMUS, "Mix_LoadMUS");
        bind(l.LoadWAV, "Mix_LoadWAV");
        bind(l.OpenAudio, "Mix_OpenAudio");
        bind(l.Pause, "Mix_Pause");
        bind(l.PauseMusic, "Mix_PauseMusic");
        bind(l.Paused, "Mix_Paused");
        bind(l.PausedMusic, "Mix_PausedMusic");
        bind(l.PlayChannel, "Mix_PlayChannel");
        bind(l.PlayMusic, "Mix_PlayMusic");
        bind(l.Playing, "Mix_Playing");
        bind(l.PlayingMusic, "Mix_PlayingMusic");
        bind(l.Quit, "Mix_Quit");
        bind(l.Resume, "Mix_Resume");
        bind(l.ResumeMusic, "Mix_ResumeMusic");
        bind(l.SetPanning, "Mix_SetPanning");
        bind(l.Volume, "Mix_Volume");
        bind(l.VolumeMusic, "Mix_VolumeMusic");
        l.loaded = all;
        return l;
    }();
    return library;
}

// Turns 0..1 into the mixer's 0..128, rounded: 0.5 gives 64 and 0.3 gives 38. The clamp also keeps
// out negative values, which the mixer takes as a question about the volume rather than a change.
int mixerVolume(float unit) {
    return static_cast<int>(std::lround(std::clamp(unit, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() {
    // Only an open device has anything to release; ready has already undone its own steps when it
    // failed.
    if (_state != DeviceState::Open) return;
    // Playback stops before the music and chunks are freed, and they are freed before the device
    // closes.
    mixer().HaltChannel(-1);
    mixer().HaltMusic();
    if (_music) mixer().FreeMusic(_music);
    for (auto& [path, chunk] : _chunks) mixer().FreeChunk(chunk);
    mixer().CloseAudio();
    mixer().Quit();
    // Left running when some other part of the program had started it before this backend.
    if (_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open() {
    return ready();
}

// Opens the device on first need and remembers the outcome. After a failure it returns false
// straight away, without another attempt or another log line.
bool SdlAudioBackend::ready() {
    if (_state == DeviceState::Open) return true;
    if (_state == DeviceState::Failed) return false;
    if (!mixer().loaded) {
        debugLog("SdlAudioBackend: no mixer; sound is off");
        _state = DeviceState::Failed;
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            debugLog("SdlAudioBackend: no audio device (%s); sound is off", SDL_GetError());
            _state = DeviceState::Failed;
            return false;
        }
        _ownsAudioSubsystem = true;
    }
    // Loads the MP3 and OGG decoders; paired with Quit in the failure branch below and in the
    // destructor.
    mixer().Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // 44.1 kHz, signed 16-bit samples, stereo, in buffers of 1024 sample frames, which is about 23
    // ms of sound each.
    if (mixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        debugLog("SdlAudioBackend: cannot open the audio device (%s); sound is off", SDL_GetError());
        mixer().Quit();
        if (_ownsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsAudioSubsystem = false;
        _state = DeviceState::Failed;
        return false;
    }
    // The mixer marks a paused channel with the tick count of the pause, so a pause within
    // the first millisecond after start-up would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    // The mixer returns how many channels it really has, and both arrays take that size, so a
    // channel number is also the index of its id and gain. An id of 0 marks a channel with no
    // effect.
    int channels = mixer().AllocateChannels(kChannels);
    _channelEffect.assign(static_cast<std::size_t>(channels), 0);
    _channelGain.assign(static_cast<std::size_t>(channels), 1.0f);
    // Brings in a music volume set while the device was closed. The effects volume needs no such
    // step, as playEffect applies it to each sound.
    mixer().VolumeMusic(mixerVolume(_musicVolume));
    _state = DeviceState::Open;
    return true;
}

// Returns the cached chunk or loads it. The cache owns the chunk until unloadEffect or the
// destructor frees it. A failed load is not cached, so the next call tries the file again.
Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = mixer().LoadWAV(path.c_str());
    if (!chunk) {
        debugLog("SdlAudioBackend: cannot load %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    _chunks[path] = chunk;
    return chunk;
}

bool SdlAudioBackend::loadMusic(const std::string& path) {
    // Music that was preloaded, or stopped without release, is used again without reading the
    // file.
    if (_music && _musicPath == path) return true;
    // The old music is stopped and freed before the new one loads, so preloading another path
    // silences what is playing, and a failed load leaves no music at all.
    if (_music) {
        mixer().HaltMusic();
        mixer().FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
    }
    _music = mixer().LoadMUS(path.c_str());
    if (!_music) {
        debugLog("SdlAudioBackend: cannot load music %s: %s", path.c_str(), SDL_GetError());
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
    if (mixer().PlayMusic(_music, loop ? -1 : 1) != 0) {
        debugLog("SdlAudioBackend: cannot play music %s: %s", path.c_str(), SDL_GetError());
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
    mixer().HaltMusic();
    // Without releaseData the music stays loaded, and playing the same path again skips the load.
    if (releaseData && _music) {
        mixer().FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
    }
}

void SdlAudioBackend::pauseMusic() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.pauseMusic();
        return;
    }
    mixer().PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.resumeMusic();
        return;
    }
    mixer().ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    if (_state != DeviceState::Open) return _fallback.isMusicPlaying();
    // The mixer counts paused music as playing, so the pause has to be asked for separately.
    return mixer().PlayingMusic() != 0 && mixer().PausedMusic() == 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // Volume changes alone do not open the device; it takes the value when it opens.
    if (_state == DeviceState::Open)
        mixer().VolumeMusic(mixerVolume(_musicVolume));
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
    // A chunk must not be freed while a channel plays it, so every channel that holds it is halted
    // first, whichever effect id started it.
    for (int channel = 0; channel < static_cast<int>(_channelEffect.size()); ++channel) {
        if (mixer().GetChunk(channel) == it->second) mixer().HaltChannel(channel);
    }
    mixer().FreeChunk(it->second);
    _chunks.erase(it);
}

// Returns an id for the started sound, or 0 when it could not start. The id is not the channel
// number, because channels are used again for later sounds.
unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!ready()) return _fallback.playEffect(path, loop, pitch, pan, gain);
    if (pitch != 1.0f && !_pitchWarned) {
        debugLog("SdlAudioBackend: pitch %.2f ignored; effects play at their own pitch",
                 static_cast<double>(pitch));
        _pitchWarned = true;
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    // Channel -1 picks a free one. The last argument counts repeats after the first play, so 0 is
    // once here, where PlayMusic takes 1 for that.
    int channel = mixer().PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel outside the arrays has no place for an id or gain and could not be controlled
    // later, so its sound is halted at once.
    if (channel < 0 || channel >= static_cast<int>(_channelEffect.size())) {
        debugLog("SdlAudioBackend: no free channel for %s", path.c_str());
        if (channel >= 0) mixer().HaltChannel(channel);
        return 0;
    }
    unsigned id = _nextId++;
    // After the largest unsigned value the counter wraps to 0, which means no effect, so it is
    // moved on to 1.
    if (_nextId == 0) _nextId = 1;
    // Replaces the id of the sound that used this channel before, so a stop or pause with that old
    // id finds nothing.
    _channelEffect[static_cast<std::size_t>(channel)] = id;
    _channelGain[static_cast<std::size_t>(channel)] = std::clamp(gain, 0.0f, 1.0f);
    // A channel keeps the volume of its last sound, so it is set anew for each play.
    applyChannelVolume(channel);
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side. A pan of 0.5 gives left 128 and right 255; -1 gives left
    // 255 and right 0.
    auto left = static_cast<Uint8>(std::lround(255.0f * (p > 0.0f ? 1.0f - p : 1.0f)));
    auto right = static_cast<Uint8>(std::lround(255.0f * (p < 0.0f ? 1.0f + p : 1.0f)));
    mixer().SetPanning(channel, left, right); // 255/255 also clears a pan left by the channel's last sound
    return id;
}

int SdlAudioBackend::channelOf(unsigned id) const {
    // Slots without an effect hold 0, so looking for 0 would match one of them.
    if (id == 0) return -1;
    for (std::size_t channel = 0; channel < _channelEffect.size(); ++channel) {
        if (_channelEffect[channel] == id) return static_cast<int>(channel);
    }
    return -1;
}

void SdlAudioBackend::applyChannelVolume(int channel) {
    // The sound's own gain times the common volume: 0.5 and 0.5 make 0.25, which is 32 on the
    // mixer's scale.
    mixer().Volume(channel, mixerVolume(_channelGain[static_cast<std::size_t>(channel)] * _effectsVolume));
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.stopEffect(id);
        return;
    }
    int channel = channelOf(id);
    if (channel >= 0) {
        mixer().HaltChannel(channel);
        // Forgets the id, so later calls with it do nothing.
        _channelEffect[static_cast<std::size_t>(channel)] = 0;
    }
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.pauseEffect(id);
        return;
    }
    if (int channel = channelOf(id); channel >= 0) mixer().Pause(channel);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.resumeEffect(id);
        return;
    }
    if (int channel = channelOf(id); channel >= 0) mixer().Resume(channel);
}

void SdlAudioBackend::stopAllEffects() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.stopAllEffects();
        return;
    }
    // Channel -1 stands for all channels, here and in the pause and resume calls below.
    mixer().HaltChannel(-1);
    std::fill(_channelEffect.begin(), _channelEffect.end(), 0u);
}

void SdlAudioBackend::pauseAllEffects() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.pauseAllEffects();
        return;
    }
    // The ids are kept, so a single effect can still be resumed or stopped by its own.
    mixer().Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    if (_state != DeviceState::Open) {
        if (_state == DeviceState::Failed) _fallback.resumeAllEffects();
        return;
    }
    // This also resumes effects that were paused one by one with pauseEffect.
    mixer().Resume(-1);
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const {
    if (_state != DeviceState::Open) return _fallback.isEffectPlaying(id);
    int channel = channelOf(id);
    // Finding the id is not enough: a sound that ended by itself keeps its slot until the channel
    // is used again, and a paused channel still counts as playing.
    return channel >= 0 && mixer().Playing(channel) != 0 && mixer().Paused(channel) == 0;
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_state == DeviceState::Failed) _fallback.setEffectsVolume(volume);
    if (_state != DeviceState::Open) return;
    // Each channel is worked out again from its stored gain, so sounds already playing follow the
    // change and keep their loudness relative to each other.
    for (int channel = 0; channel < static_cast<int>(_channelEffect.size()); ++channel)
        applyChannelVolume(channel);
}

} // namespace engine
