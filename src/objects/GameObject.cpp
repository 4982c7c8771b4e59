// The object base: the shape that follows the sprite, animations by id, the hand-stepped
// action list and the path set-ups.
#include "objects/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "objects/CollisionBits.h"
#include "objects/MoveByBezier.h"
#include "objects/MoveByPath.h"
#include "objects/PathPoint.h"

// Keeps a sprite, its collision shape and its hand-stepped motion together. Position, rotation and
// flip calls are passed on to the shape once initCollisionRect has made one. An update steps the
// current animation first and the path actions after it. The path set-ups turn point strings into
// a timed move that reports to this object, and pushAction puts it in place of whatever was
// running. Actions and animations are held by a reference taken here, which has to be released
// here, while the shape stays the resolver's.
GameObject* GameObject::create() {
    return engine::createNode<GameObject>();
}

GameObject::GameObject() : winSize(engine::Director::getInstance()->getVisibleSize()) {
    // The default limit lies 100 past the visible width: 1380 for a width of 1280.
    rightLimit = winSize.width + 100.0f;
}

GameObject::~GameObject() {
    // The shape is left alone: the resolver owns it and may already be gone.
    engine::safeRelease(currentAnimation);
    for (auto& entry : animations) entry.second->release();
    animations.clear();
    clearActions();
}

void GameObject::setPosition(const engine::Vec2& position) {
    engine::Sprite::setPosition(position);
    if (shape) shape->setShapePosition(position.x, position.y);
}

void GameObject::setPosition(float x, float y) {
    engine::Sprite::setPosition(engine::Vec2(x, y));
    if (shape) shape->setShapePosition(x, y);
}

void GameObject::setPositionX(float x) {
    engine::Sprite::setPosition(engine::Vec2(x, _position.y));
    // The shape keeps its own y instead of taking the sprite's, so the two match afterwards only
    // if they matched before.
    if (shape) shape->setShapePosition(x, shape->getShapeY());
}

void GameObject::setPositionY(float y) {
    engine::Sprite::setPosition(engine::Vec2(_position.x, y));
    if (shape) shape->setShapePosition(shape->getShapeX(), y);
}

void GameObject::update(float dt) {
    animationUpdate(dt);
    stepActions(dt);
}

void GameObject::stepActions(float dt) {
    for (size_t i = 0; i < actions.size();) {
        engine::Action* action = actions[i];
        // Tested before the step, so an action that ends in this update is dropped in the next
        // one. The index stays put because the following action slides into its place.
        if (action->isDone()) {
            actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
            action->release();
            continue;
        }
        // A step may reach back into the object (an arrival that pushes the next movement),
        // which drops this action from the list: keep it alive through its own step.
        action->retain();
        action->step(dt);
        const bool stillListed = i < actions.size() && actions[i] == action;
        action->release();
        // The list was changed during the step, so the index no longer means anything. A movement
        // pushed by that step gets its own first step at the next update.
        if (!stillListed) break;
        ++i;
    }
}

void GameObject::clearActions() {
    for (engine::Action* action : actions) action->release();
    actions.clear();
}

// Without a resolver this returns false and makes no shape, though contentSize is already
// refreshed by then.
bool GameObject::initCollisionRect(CollisionResolver* newResolver, float widthShare, int32_t mask,
                                   int32_t category, const char* who) {
    contentSize = getContentSize();
    resolver = newResolver;
    if (!resolver) {
        engine::debugLog("%s::initCollision without a resolver", who);
        return false;
    }
    shape = static_cast<RectShape*>(resolver->createShape(2));
    // The size uses the scale at the time of this call, so the scale has to be set first.
    // widthShare narrows the width alone: content 100 wide at scale 0.5 with a share of 0.8 gives
    // 40.
    shape->initRect(contentSize.width * getScaleX() * widthShare, contentSize.height * getScaleY());
    // Lets a collision handler get from the shape back to this object.
    shape->setUserData(this);
    shape->maskBits = mask;
    shape->categoryBits = category;
    shape->collisionType = category;
    // A shape starts where its sprite already stands, not at the origin.
    shape->setShapePosition(getPositionX(), getPositionY());
    return true;
}

void GameObject::initCollision(CollisionResolver* newResolver) {
    if (!initCollisionRect(newResolver, 1.0f, CollisionBits::kEnemyMask, CollisionBits::kEnemy, "GameObject"))
        return;
    // Reads what setMoveConfig stored, so that call has to come first; it flips the sprite but not
    // the shape.
    if (moveSpeed > 0.0f && moveDirection == -1) shape->setFlipX(1.0f);
}

void GameObject::updateObj(float) {}

// Replaces the whole list with this action; a null leaves the running ones alone. The new action
// is retained before the old ones are released, since pushing one that is already listed could
// otherwise free it.
void GameObject::pushAction(engine::Action* action) {
    if (!action) return;
    action->startWithTarget(this);
    action->retain();
    clearActions();
    actions.push_back(action);
}

void GameObject::onFlip(bool flipped) {
    setFlippedX(flipped);
    if (shape) shape->setFlipX(flipped ? 1.0f : 0.0f);
}

void GameObject::onFinishMove() {
    // The state changes before the hook, which therefore already finds the object finished.
    objectState = kStateFinished;
    actionWhenDestroyObject();
}

void GameObject::onRotote(float heading) {
    // A flipped picture already faces the other way, so half a turn is taken off: heading 180
    // becomes 0. Sprite and shape get the same corrected angle.
    if (isFlippedX()) heading -= 180.0f;
    setRotation(heading);
    if (shape) shape->setShapeRotate(heading);
}

void GameObject::fallingToGround() {}

void GameObject::actionWhenDestroyObject() {}

namespace {

// A path of no length is travelled at once, whatever the speed: 0 / 0 would be a NaN duration
// that never ends and turns the position into NaN.
float pathDuration(const std::vector<PathPoint>& points, float scale, float speed) {
    const float length = getPathLength(points.data(), static_cast<int>(points.size()));
    // A length of 600 at speed 300 and scale 0.5 takes 600 / 150 = 4 seconds.
    return length == 0.0f ? 0.0f : length / (speed * scale);
}

} // namespace

void GameObject::applyPathMoveToEnemy(const std::vector<std::string>& path, float scale, float speed,
                                      float duration) {
    std::vector<PathPoint> points = pointsFromStrings(path);
    const int count = static_cast<int>(points.size());
    if (pathReversed) reversePath(points.data(), count);
    moveSpeed = speed;
    // A duration of 0 asks for one worked out from length, speed and scale. With any other
    // duration, speed is only stored in moveSpeed and does not affect the timing.
    if (duration == 0.0f) duration = pathDuration(points, scale, speed);
    MoveByPath* move = MoveByPath::create(duration, points.data(), count);
    move->setListener(this);
    pushAction(move);
}

void GameObject::applyPathMoveToEnemyChangeAnim(std::vector<std::string> first,
                                                std::vector<std::string> second, float scale, float speed,
                                                float duration) {
    if (first.empty()) return;
    std::vector<std::string> joined{first[0]};
    // The start comes from the first path and the rest from the second, up to the shorter length.
    // With 3 and 5 points the result is first[0], second[1], second[2]; second[0] is not used.
    const size_t n = std::min(first.size(), second.size());
    for (size_t i = 1; i < n; ++i) joined.push_back(second[i]);
    std::vector<PathPoint> points = pointsFromStrings(joined);
    const int count = static_cast<int>(points.size());
    if (pathReversed) reversePath(points.data(), count);
    moveSpeed = speed;
    if (duration == 0.0f) duration = pathDuration(points, scale, speed);
    MoveByPath* move = MoveByPath::create(duration, points.data(), count);
    move->setListener(this);
    pushAction(engine::Sequence::create(move));
}

void GameObject::applyBezierToEnemy(std::vector<std::string> path, float scale, float speed) {
    if (path.size() < 4) {
        engine::debugLog("applyBezierToEnemy: %zu points, a curve needs 4", path.size());
        return;
    }
    // Points after the fourth are ignored.
    std::vector<PathPoint> points = pointsFromStrings({path.begin(), path.begin() + 4});
    if (pathReversed) reversePath(points.data(), 4);
    const PathPoint& a = points[0];
    const PathPoint& b = points[1];
    const PathPoint& c = points[2];
    const PathPoint& d = points[3];
    float length = 0.0f;
    float lastX = _cubic_bezier_point(a.x, b.x, c.x, d.x, 0.0f);
    float lastY = _cubic_bezier_point(a.y, b.y, c.y, d.y, 0.0f);
    // The curve's length is approximated by 100 straight chords between evenly spaced values of t.
    for (int i = 1; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        const float x = _cubic_bezier_point(a.x, b.x, c.x, d.x, t);
        const float y = _cubic_bezier_point(a.y, b.y, c.y, d.y, t);
        length += std::sqrt((x - lastX) * (x - lastX) + (y - lastY) * (y - lastY));
        lastX = x;
        lastY = y;
    }
    // The scale cancels out here, unlike on straight paths: 600 / (300 * 0.5) * 0.5 = 2 seconds,
    // the same as 600 / 300.
    const float duration = length / (speed * scale) * scale;
    MoveByBezier* move = MoveByBezier::create({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}, duration);
    move->setListener(this);
    pushAction(move);
}

void GameObject::destroyCollision() {
    // The shape stays with the resolver and is only switched off, so setActive can switch it on
    // again.
    if (resolver && shape) shape->active = false;
}

void GameObject::removeCollision() {
    if (resolver && shape) resolver->removeShape(shape);
    // Once the pointer is cleared, later position, flip and rotation calls leave the removed shape
    // alone.
    shape = nullptr;
}

void GameObject::setActive(bool active) {
    if (!shape) {
        engine::debugLog("GameObject::setActive on an object without a shape");
        return;
    }
    shape->active = active;
}

// Builds frame names from base and number: "tnt" from 2 to 4 gives tnt2.png, tnt3.png, tnt4.png.
// With pingPong the frames run back without repeating the last one, so 0 to 3 plays 0 1 2 3 2 1 0.
void GameObject::initAnimation(int32_t id, std::string base, int first, int last, bool pingPong,
                               bool loopForever, float delay) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    auto addFrame = [&](int number) {
        char name[256];
        std::snprintf(name, sizeof name, "%s%d.%s", base.c_str(), number, "png");
        frames.push_back(cache->getSpriteFrameByName(name));
    };
    for (int n = first; n <= last; ++n) addFrame(n);
    if (pingPong && last > first)
        for (int n = last - 1; n >= first; --n) addFrame(n);

    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, delay, 1);
    engine::FiniteTimeAction* action = engine::Animate::create(animation);
    if (action && loopForever) action = engine::RepeatForever::create(action);
    if (!action) return;
    action->retain();
    auto found = animations.find(id);
    if (found != animations.end()) {
        // Only the map's reference is given up; an animation still running under this id is kept
        // by currentAnimation's own reference.
        found->second->release();
        found->second = action;
    } else {
        animations.emplace(id, action);
    }
}

// Starts the stored animation from its beginning in place of the current one. An unknown id
// returns false and lets the current one go on.
bool GameObject::runAnimation(int32_t id) {
    auto found = animations.find(id);
    if (found == animations.end()) return false;
    engine::FiniteTimeAction* animation = found->second;
    animation->retain();
    engine::safeRelease(currentAnimation);
    currentAnimation = animation;
    currentAnimation->startWithTarget(this);
    return true;
}

void GameObject::runAnimationFix(int32_t id) {
    runAnimation(id);
}

bool GameObject::runAnimation(int32_t id, engine::FiniteTimeAction* callback) {
    auto found = animations.find(id);
    if (found == animations.end()) {
        if (callback) {
            // With no animation to wait for, the callback runs at once, so that work hung on the
            // end, such as removing the sprite, still happens. The result is false all the same.
            callback->startWithTarget(this);
            callback->step(0.0f);
        }
        return false;
    }
    engine::FiniteTimeAction* sequence = engine::Sequence::create(found->second, callback);
    sequence->retain();
    engine::safeRelease(currentAnimation);
    currentAnimation = sequence;
    currentAnimation->startWithTarget(this);
    return true;
}

void GameObject::animationUpdate(float dt) {
    if (!currentAnimation) return;
    // A finished animation is released one update after its last step.
    if (currentAnimation->isDone()) {
        engine::safeRelease(currentAnimation);
        return;
    }
    // Its end callback may start another animation, which releases this one.
    engine::FiniteTimeAction* animation = currentAnimation;
    animation->retain();
    animation->step(dt);
    animation->release();
}

void GameObject::runAnimaionBoomExplde() {
    // Replaces whatever explosion was registered under this id. Three frames of 0.3 seconds last
    // 0.9 seconds, after which the callback removes the sprite.
    initAnimation(kAnimationExplode, "tnt", 2, 4, false, false, 0.3f);
    runAnimation(kAnimationExplode, engine::CallFunc::create([this] { removeSprite(); }));
}

void GameObject::setMoveConfig(float direction, float speed, float left, float right) {
    // The cast drops fractions, so -0.5 becomes 0 and does not count as leftward.
    moveDirection = static_cast<int32_t>(direction);
    // Without a positive speed only the direction is taken; flip, speed and limits stay as they
    // were.
    if (speed <= 0.0f) return;
    if (moveDirection == -1) setFlippedX(true);
    // Speed and limits are scaled once, here, so setscaleFactor has to come first: speed 200 at
    // factor 0.5 is stored as 100.
    moveSpeed = speed * scaleFactorX;
    leftLimit = left * scaleFactorX;
    rightLimit = right * scaleFactorX;
}

void GameObject::setscaleFactor(float sx, float sy) {
    scaleFactorX = sx;
    scaleFactorY = sy;
}

void GameObject::removeSprite() {
    removeFromParentAndCleanup(false);
}

void GameObject::initImage(std::string frameName) {
    initWithSpriteFrameName(frameName);
    // initCollisionRect sizes the shape from the sprite's content, so the image has to be set
    // before the collision.
    contentSize = getContentSize();
    objectName = std::move(frameName);
}
