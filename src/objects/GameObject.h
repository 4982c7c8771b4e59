// The base of everything that moves and collides in a run: a sprite with a collision shape that
// follows it, frame animations by id, actions it steps itself, and a life-cycle state.
//
// The object steps its own animation and pushed actions from update(dt), which the game scene
// calls from its walks: a paused scene freezes its objects without touching the engine's
// action manager.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "objects/OnMoveListener.h"

class CollisionResolver;
class RectShape;

// Animation id 4 is the explosion or death animation of every kind.
constexpr int32_t kAnimationExplode = 4;

class GameObject : public engine::Sprite, public OnMoveListener {
public:
    // objectState values.
    static constexpr int32_t kStateInPlay = 1;
    static constexpr int32_t kStateKilled = 2;
    static constexpr int32_t kStateExploding = 3;
    static constexpr int32_t kStateFinished = 4;
    static constexpr int32_t kStateRemoved = 5;

    // Autoreleased, an empty sprite.
    static GameObject* create();
    GameObject();
    ~GameObject() override;

    // The four setters move the sprite, then the shape to the sprite's new position.
    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) override;
    void setPositionX(float x) override;
    void setPositionY(float y) override;
    // Steps the current animation, then the pushed actions. Called by the scene's walks.
    void update(float dt) override;

    // A rectangle of the scaled content size with the enemy bits; mirrored when the object
    // moves leftwards.
    virtual void initCollision(CollisionResolver* resolver);
    virtual void updateObj(float dt);
    // Starts the action on this sprite and makes it the only pushed action (the earlier ones
    // are dropped): pushing replaces the current movement.
    virtual void pushAction(engine::Action* action);
    void onFlip(bool flipped) override;
    // The movement reached its end: the object retires (state 4).
    void onFinishMove() override;
    // A mirrored sprite turns by the heading less 180; the shape turns with it.
    void onRotote(float heading) override;
    virtual void fallingToGround();
    virtual void actionWhenDestroyObject();
    // The path set-up: points read from `path` (reversed when pathReversed), travelled at
    // `speed` (design units per second, times `scale`); a duration of 0 is derived from them.
    virtual void applyPathMoveToEnemy(const std::vector<std::string>& path, float scale, float speed,
                                      float duration);
    // As applyPathMoveToEnemy through first[0], then second[1 .. first.size() - 1], wrapped in
    // a sequence.
    virtual void applyPathMoveToEnemyChangeAnim(std::vector<std::string> first,
                                                std::vector<std::string> second, float scale, float speed,
                                                float duration);
    // A cubic Bezier through the first four points of `path`, at `speed`.
    virtual void applyBezierToEnemy(std::vector<std::string> path, float scale, float speed);

    // Deactivates the shape (it stays with the resolver); tolerates a missing one.
    void destroyCollision();
    // Takes the shape out of the resolver for good (deleted there) and forgets it; for an
    // object that leaves play, so that its shape costs nothing in later frames.
    void removeCollision();
    // Requires the shape.
    void setActive(bool active);

    // Frames base + number + ".png" for first..last, then last-1..first with ping-pong; stored
    // under id, replacing an earlier one.
    void initAnimation(int32_t id, std::string base, int first, int last, bool pingPong, bool loopForever,
                       float delay);
    // Restarts the animation from its first frame; false (nothing changed) for an unknown id.
    bool runAnimation(int32_t id);
    void runAnimationFix(int32_t id);
    // The animation, then `callback`; for an unknown id the callback runs at once. Either way
    // it runs exactly once. False for an unknown id.
    bool runAnimation(int32_t id, engine::FiniteTimeAction* callback);
    // Steps the current animation by dt; a finished one is dropped (its last frame stays).
    void animationUpdate(float dt);
    // The explosion "tnt" 2..4, 0.3 s a frame, under id 4; then removeSprite.
    void runAnimaionBoomExplde();

    // Direction +1 or -1. With speed > 0 a direction of -1 mirrors the sprite, and speed and
    // limits are stored times scaleFactorX; otherwise only the direction changes.
    void setMoveConfig(float direction, float speed, float left, float right);
    void setscaleFactor(float sx, float sy);

    // Takes the sprite off its parent; its actions are not stopped.
    void removeSprite();
    // The sprite from the named sprite frame; caches the content size.
    void initImage(std::string frameName);
    const std::string& getObjectName() const { return objectName; }
    void setObjectName(std::string name) { objectName = std::move(name); }

    std::string objectName;
    RectShape* shape = nullptr;            // owned by the resolver
    CollisionResolver* resolver = nullptr; // not owned
    int32_t moveDirection = 1;
    float leftLimit = -100.0f;
    float rightLimit = 0.0f; // window width + 100
    engine::Size winSize;    // the visible window size at construction
    engine::Size contentSize;
    engine::FiniteTimeAction* currentAnimation = nullptr;    // retained
    std::map<int32_t, engine::FiniteTimeAction*> animations; // retained
    std::vector<engine::Action*> actions;                    // retained
    float scaleFactorX = 1.0f;
    float scaleFactorY = 1.0f;
    // Point lists handed to the path set-ups are reversed before use.
    bool pathReversed = false;
    int32_t objectType = 0;
    float moveSpeed = 0.0f;
    bool stoppedByWall = false;
    bool stoppableByWall = true;
    int32_t hitPoints = 0;
    int32_t maxHitPoints = 0;
    // Bullets: 0 fired to the left, 1 to the right. Enemies: their spawn side.
    int32_t side = 0;
    int32_t objectState = kStateInPlay;
    float timer = 0.0f;

protected:
    // The shape every kind builds: caches the content size, keeps the resolver, and makes a
    // rectangle of (scaled content width × widthShare) by the scaled content height with the
    // bits (collision type = category), owned by this object and placed where the sprite
    // stands. False (a log line naming `who`) without a resolver.
    bool initCollisionRect(CollisionResolver* resolver, float widthShare, int32_t mask, int32_t category,
                           const char* who);
    // Walks the pushed actions: a finished one is dropped, any other stepped by dt.
    void stepActions(float dt);
    // Drops every pushed action (released, not stopped).
    void clearActions();
};
