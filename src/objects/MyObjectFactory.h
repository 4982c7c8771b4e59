// Turns a kind number into a game object: a plain object, or the enemy class of the kind.
#pragma once

class BaseHomeScene;
class GameObject;

class MyObjectFactory {
public:
    // A plain object (autoreleased) of the kind, engine tag 0, with the scale factors.
    static GameObject* getObject(int kind, float sx, float sy);
    // The enemy of the kind, initialised with (kind, a, b, scene) and autoreleased; null for a
    // kind without an enemy class.
    static GameObject* getObject(int kind, int a, int b, BaseHomeScene* scene);
};
