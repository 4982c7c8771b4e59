// Sound: background music and effects over a backend. The recording null backend is the
// default (headless, tests, no audio device); the desktop runner installs the SDL_mixer one.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// What a backend provides. Paths are resolved full paths; volumes and gains are 0..1;
// pan is -1 (left) .. 1 (right). Effect ids are never 0 (0 means nothing played).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool preloadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // `gain` is the effect's own; the backend scales it by the effects volume.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// One call as the null backend saw it.
struct AudioCall {
    std::string name; // the backend operation, e.g. "playEffect"
    std::string path;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f; // gain or volume
    unsigned id = 0;   // the effect id given or returned
    bool releaseData = false;
};

// Plays nothing; keeps every call and a plausible state (music playing until stopped,
// effects playing until stopped) for tests. Thread-safe.
class AudioNullBackend : public AudioBackend {
public:
    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    void setEffectsVolume(float volume) override;

    // A headless game plays for hours: the record keeps at least the latest kKeptCalls calls and
    // never more than twice that.
    static constexpr std::size_t kKeptCalls = 512;
    std::vector<AudioCall> calls() const;
    // The calls of one operation, in order.
    std::vector<AudioCall> calls(const std::string& name) const;
    void clearCalls();

private:
    void record(AudioCall call);
    mutable std::mutex _mutex;
    std::vector<AudioCall> _calls;
    std::vector<unsigned> _playingEffects;
    unsigned _nextId = 1;
    bool _musicLoaded = false;
    bool _musicPlaying = false;
    bool _musicPaused = false;
};

// The game's audio engine. File names resolve through the file utilities' search paths; a
// missing sound is a log line (and a strict-resource report) and plays nothing.
// Main thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void destroyInstance();

    // Takes ownership; null puts a fresh null backend in place.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return _backend.get(); }

    void preloadBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const char* file);
    void unloadEffect(const char* file);
    // Returns the effect's id, or 0 when nothing plays (missing file, no channel).
    unsigned playEffect(const char* file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return _effectsVolume; }
    // Applies to effects started afterwards and to those playing now.
    void setEffectsVolume(float volume);

private:
    AudioEngine();
    std::string resolve(const char* file) const;

    std::unique_ptr<AudioBackend> _backend;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

} // namespace engine
