// What a movement action tells the object it moves: its heading, its facing and its arrival.
#pragma once

class OnMoveListener {
public:
    virtual ~OnMoveListener() = default;

    virtual void onFinishMove() {}
    // Heading in degrees, clockwise as the engine draws.
    virtual void onRotote(float) {}
    // True when the movement runs leftwards.
    virtual void onFlip(bool) {}
};
