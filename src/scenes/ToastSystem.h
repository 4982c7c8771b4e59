// A short message that slides down from the top edge, stays a moment and slides away. It is
// the engine's notification node, so it is drawn above every scene and a scene change does
// not interrupt it.
#pragma once

#include "engine/Types.h"

namespace engine {
class Label;
}

class ToastSystem {
public:
    // The one instance, created (and initToastSystem run) on first use, never released.
    static ToastSystem* system();
    virtual ~ToastSystem() = default;

    void initToastSystem();
    // Replaces any toast on screen: 0.5 s down, 1.5 s still, 0.5 s up, then destroy().
    void showText(const char* text);
    // Clears the engine's notification node, whatever it holds.
    void destroy();

    engine::Label* label = nullptr; // not owned: the toast shown now or last
    engine::Size winSize;

private:
    ToastSystem() = default;
};
