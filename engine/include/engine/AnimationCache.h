// Animations by name, shared across scenes; they stay until removed.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Retains it; a name already present is replaced.
    void addAnimation(Animation* animation, const std::string& name);
    // Null, with a log line, for an unknown name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    AnimationCache() = default;
    ~AnimationCache();
    std::unordered_map<std::string, Animation*> _animations;
};

} // namespace engine
