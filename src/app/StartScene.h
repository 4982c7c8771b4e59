// The menu scene the application starts in: the background, the game's title, a rate button
// and the high-score table; the back key opens the quit popup.
#pragma once

#include "app/BaseHomeScene.h"

class StartScene : public BaseHomeScene {
public:
    // Autoreleased.
    static StartScene* create();

    StartScene();
    void initScene();
};
