// The player: its look by character, the jump physics and the landing.
#include "objects/Player.h"

#include <cstdio>

#include "engine/ActionsInstant.h"
#include "engine/Log.h"
#include "objects/CollisionBits.h"
#include "persistence/UserData.h"

namespace {
// Draws the player from a table of picture names and moves it vertically by simple physics.
// Initialisation picks the table row and builds the two animations that later state changes start,
// so it has to come before any jump. A jump or hop only sets a speed and an acceleration; the
// update carries them out frame by frame and takes a non-zero acceleration as the sign of being
// airborne. Landing clears both and restores the ground state that a jump requires.
struct Character {
    const char* prefix;
    int groundFirst;
    int groundLast;
    int airFrame;
};

constexpr Character kCharacters[] = {
    {"stickmanbg000", 0, 5, 3}, {"G", 1, 4, 3},      {"hitgirl0", 1, 2, 2},
    {"ladygirl0", 1, 1, 1},     {"hitman", 1, 2, 1},
};
constexpr int kCharacterCount = static_cast<int>(sizeof kCharacters / sizeof kCharacters[0]);
} // namespace

Player* Player::create() {
    return engine::createNode<Player>();
}

Player::Player() = default;

Player::~Player() = default;

void Player::initPlayer(int) {
    idCharacter = UserData::getValueInt("PLAYER_CHRACTER_ID_KEY");
    // The id indexes the table, so a stored value outside 0 to 4 falls back to 0; the log call
    // comes first so that it still shows the rejected value.
    if (idCharacter < 0 || idCharacter >= kCharacterCount) {
        engine::debugLog("Player: unknown character id %d, showing character 0", idCharacter);
        idCharacter = 0;
    }
    const Character& character = kCharacters[idCharacter];
    char first[64];
    // Character 1 gives "G1.png", character 2 "hitgirl01.png".
    std::snprintf(first, sizeof first, "%s1.png", character.prefix);
    initImage(first);
    initAnimation(kAnimationGround, character.prefix, character.groundFirst, character.groundLast, false,
                  true, 0.2f);
    initAnimation(kAnimationAir, character.prefix, character.airFrame, character.airFrame, true, false,
                  0.08f);
    runAnimation(kAnimationGround);
}

void Player::initCollision(CollisionResolver* newResolver) {
    // The hit area is a quarter of the picture's width: the figure, not its empty margins.
    initCollisionRect(newResolver, 0.25f, CollisionBits::kPlayerMask, CollisionBits::kPlayer, "Player");
}

void Player::update(float dt) {
    float t = dt;
    if (accelerationY != 0.0f) {
        // The animation and the pushed actions below get this same scaled time, so they also run
        // three times faster in the air.
        t = kAirTimeScale * dt;
        velocityY += accelerationY * t;
        setPositionY(getPositionY() + velocityY * 0.5f * t);
    }
    // The speed test keeps a rising player from being landed; the height test alone would also
    // match a hop begun below the ground height.
    if (velocityY < 0.0f && groundPosition.y > getPositionY()) {
        setPositionY(groundPosition.y);
        accelerationY = 0.0f;
        velocityY = 0.0f;
        actionState = kOnGround;
        runAnimation(kAnimationGround);
    }
    updateAnimation(t);
    stepActions(t);
}

void Player::onEnter() {
    GameObject::onEnter();
}

void Player::onExit() {
    GameObject::onExit();
}

void Player::jump() {
    if (actionState != kOnGround) return;
    actionState = kInAir;
    runAnimation(kAnimationAir);
    if (groundPosition == engine::Vec2::ZERO) groundPosition = getPosition();
    // With the halved step in update, the rise peaks near 133 units after 4/3 scaled seconds and
    // lands after about 8/3, roughly 0.9 real seconds.
    velocityY = kJumpSpeed;
    accelerationY = kJumpAcceleration;
}

void Player::jumpWhenFireAlienFromUFO() {
    if (groundPosition == engine::Vec2::ZERO) groundPosition = getPosition();
    actionState = kInAir;
    runAnimation(kAnimationAir);
    velocityY = kHopSpeed;
    accelerationY = kHopAcceleration;
}

void Player::die() {
    actionState = kDead;
    // There is no animation 3: the callback runs at once.
    runAnimation(3, engine::CallFunc::create([this] { onEndGame(); }));
}

void Player::onEndGame() {
    // The game scene opens the death offer as soon as die() has returned.
}

void Player::onFinishMove() {
    actionState = kOnGround;
    runAnimation(kAnimationGround);
}

void Player::onRotote(float) {}

int Player::getIdCharacter() const {
    return idCharacter;
}

// Stores the number only: the pictures stay as they are, and initPlayer overwrites it from the
// user data.
void Player::setIdCharacter(int id) {
    idCharacter = id;
}

void Player::updateAnimation(float t) {
    if (currentAnimation) currentAnimation->step(t);
}
