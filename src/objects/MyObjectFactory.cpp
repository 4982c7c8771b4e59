// Kind numbers to objects: the one place that knows which class plays which kind.
#include "objects/MyObjectFactory.h"

#include "objects/GameObject.h"
#include "objects/ObjectKinds.h"
#include "objects/enemies/AirforceEnemy.h"
#include "objects/enemies/BallEnemy.h"
#include "objects/enemies/CatapultEnemy.h"
#include "objects/enemies/CloudEnemy.h"
#include "objects/enemies/Dice.h"
#include "objects/enemies/Dinosarus.h"
#include "objects/enemies/MagnetEnemy.h"
#include "objects/enemies/Pirate.h"
#include "objects/enemies/RunningEnemy.h"
#include "objects/enemies/SquareEnemy.h"
#include "objects/enemies/StoneGiant.h"
#include "objects/enemies/Tower.h"
#include "objects/enemies/Wall.h"

// The three-argument overload neither looks the kind up nor rejects one: any number is simply
// stored as objectType on an empty sprite. No frame, shape or animation is set here, so those
// remain for the caller.
GameObject* MyObjectFactory::getObject(int kind, float sx, float sy) {
    GameObject* object = GameObject::create();
    object->objectType = kind;
    object->setTag(0);
    object->setscaleFactor(sx, sy);
    return object;
}

namespace {
// Created autoreleased, then initialised with the factory's numbers.
template <class T, class Init> T* make(Init init, int kind, int a, int b, BaseHomeScene* scene) {
    // T is named by the caller and Init is deduced from the member pointer, so each class can keep
    // its own initialiser name as long as it takes (kind, a, b, scene). The object comes back
    // autoreleased: whoever wants to keep it has to retain it or give it a parent before the pool
    // is drained.
    T* enemy = T::create();
    (enemy->*init)(kind, a, b, scene);
    return enemy;
}
} // namespace

// Picks the class by kind and passes all four arguments on unchanged. The result can be null, so
// check it before use.
GameObject* MyObjectFactory::getObject(int kind, int a, int b, BaseHomeScene* scene) {
    using namespace ObjectKind;
    switch (kind) {
    case kTower:
        return make<Tower>(&Tower::initTower, kind, a, b, scene);
    case kDice:
        return make<Dice>(&Dice::initDice, kind, a, b, scene);
    // These kinds share one class and one initialiser; the kind passed on is the only thing that
    // tells them apart here.
    case kCapWearer:
    case kDemon:
    case kToughRunner:
    case kTank:
        return make<RunningEnemy>(&RunningEnemy::initRunningEnemy, kind, a, b, scene);
    case kShieldRunner: {
        // The shield is added after the initialiser has run, so createShied works on an enemy that
        // has already received its kind, numbers and scene.
        RunningEnemy* enemy = make<RunningEnemy>(&RunningEnemy::initRunningEnemy, kind, a, b, scene);
        enemy->createShied();
        return enemy;
    }
    case kGunner: {
        RunningEnemy* enemy = make<RunningEnemy>(&RunningEnemy::initRunningEnemy, kind, a, b, scene);
        // Set once the initialiser has returned, so code inside initRunningEnemy does not see this
        // value yet.
        enemy->gunner = true;
        return enemy;
    }
    case kGrowingShield: {
        RunningEnemy* enemy = make<RunningEnemy>(&RunningEnemy::initRunningEnemy, kind, a, b, scene);
        enemy->createShiedAutoExpand();
        return enemy;
    }
    case kBall:
        return make<BallEnemy>(&BallEnemy::initBallEnemy, kind, a, b, scene);
    case kSquare:
        return make<SquareEnemy>(&SquareEnemy::initSquareEnemy, kind, a, b, scene);
    case kStoneGiant:
        return make<StoneGiant>(&StoneGiant::initStoneGiant, kind, a, b, scene);
    // Three flying kinds share a class in the same way, told apart by the kind they are given.
    case kHelicopter:
    case kBallDropper:
    case kAlienShip:
        return make<AirforceEnemy>(&AirforceEnemy::initAirforceEnemy, kind, a, b, scene);
    case kCatapult:
        return make<CatapultEnemy>(&CatapultEnemy::initCatapultEnemy, kind, a, b, scene);
    case kWall:
        return make<Wall>(&Wall::initWall, kind, a, b, scene);
    case kDinosaur:
        return make<Dinosarus>(&Dinosarus::initDinosarus, kind, a, b, scene);
    case kPirate:
        return make<Pirate>(&Pirate::initPirate, kind, a, b, scene);
    case kMagnet:
        return make<MagnetEnemy>(&MagnetEnemy::initMagnetEnemy, kind, a, b, scene);
    case kCloud:
        return make<CloudEnemy>(&CloudEnemy::initCloudEnemy, kind, a, b, scene);
    default:
        // Reached by the kinds the scene makes itself (0, 1, 6, 8), by the player's bullet (7), by
        // the projectiles (8 to 11) and by unknown numbers. A new enemy kind needs its own case
        // above, or it ends here.
        return nullptr;
    }
}
