// Kind numbers to objects. The enemy classes join the table as they are built.
#include "objects/MyObjectFactory.h"

#include "objects/GameObject.h"

GameObject* MyObjectFactory::getObject(int kind, float sx, float sy) {
    GameObject* object = GameObject::create();
    object->objectType = kind;
    object->setTag(0);
    object->setscaleFactor(sx, sy);
    return object;
}

GameObject* MyObjectFactory::getObject(int, int, int, BaseHomeScene*) {
    return nullptr;
}
