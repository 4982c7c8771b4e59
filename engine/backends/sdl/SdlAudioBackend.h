// The audio backend on SDL2_mixer. The device opens at the first call that needs it; if it
// cannot open, a log line says so and the backend behaves as the null backend from then on.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the device now (otherwise the first sound does); false when it cannot.
    bool open();
    // True once the device is open; false before first use or after a failed open.
    bool isDeviceOpen() const { return _state == DeviceState::Open; }

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    // Pitch other than 1 is not supported by the mixer and is ignored (with one log line).
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    void setEffectsVolume(float volume) override;

private:
    enum class DeviceState { Closed, Open, Failed };
    bool ready(); // opens on first use; false when sound is off
    Mix_Chunk* chunkFor(const std::string& path);
    bool loadMusic(const std::string& path);
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);

    DeviceState _state = DeviceState::Closed;
    bool _ownsAudioSubsystem = false;
    AudioNullBackend _fallback;

    std::map<std::string, Mix_Chunk*> _chunks;
    _Mix_Music* _music = nullptr;
    std::string _musicPath;
    std::vector<unsigned> _channelEffect; // the effect id last started on each channel
    std::vector<float> _channelGain;
    unsigned _nextId = 1;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    bool _pitchWarned = false;
};

} // namespace engine
