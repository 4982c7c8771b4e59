// The shared animation cache.
#include "engine/AnimationCache.h"

#include "engine/Animation.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Keeps animations by name in one shared cache, created on first use. The cache holds one
// reference for each entry and gives it back on replacement, removal or destruction. getAnimation
// adds no reference, so a caller that needs the animation beyond its entry must retain it.
AnimationCache* instance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!instance) instance = new AnimationCache();
    return instance;
}

void AnimationCache::destroyInstance() {
    delete instance;
    // Clearing the pointer lets the next getInstance build a new, empty cache.
    instance = nullptr;
}

AnimationCache::~AnimationCache() {
    removeAllAnimations();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Retaining comes before the old entry's release, so adding the same object again under its
    // name cannot drop its last reference.
    animation->retain();
    // emplace leaves an existing entry as it is, so a taken name is swapped by hand below.
    auto [it, added] = _animations.emplace(name, animation);
    if (!added) {
        it->second->release();
        it->second = animation;
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    if (it == _animations.end()) {
        debugLog("AnimationCache: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    it->second->release();
    _animations.erase(it);
}

void AnimationCache::removeAllAnimations() {
    for (auto& entry : _animations) entry.second->release();
    _animations.clear();
}

} // namespace engine
