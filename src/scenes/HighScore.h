// The high-score table shown in the scene base's popup. For now a titled panel with a close
// button; the server-backed rows come with the high-score client.
#pragma once

#include <functional>

#include "engine/Layer.h"
#include "engine/MenuItem.h"

class HighScore : public engine::Layer {
public:
    static HighScore* create();

    // `closeCallback` is what the close button calls (the scene base's highScoreExitCallback).
    virtual void initHighScore(const engine::MenuItem::Callback& closeCallback);

    engine::MenuItem::Callback closeCallback;
};
