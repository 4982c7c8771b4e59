// The playfield's numbers, in design units: the design size and the lines everything stands on.
// The design is 1136 wide whatever the frame; its height follows the frame's aspect and is 640
// on the reference device (and where there is no usable frame).
#pragma once

namespace Playfield {

inline constexpr float kDesignWidth = 1136.0f;
inline constexpr float kDesignHeight = 640.0f;
// Objects stand on this line: their centre is half their height above it.
inline constexpr float kGroundY = 296.0f;
// The path picture's top edge, where the ladders and the side walls stand.
inline constexpr float kPathTopY = 291.0f;

// The y of the centre of an object of this (scaled) height standing on the ground.
constexpr float standOnGround(float height) {
    return kGroundY + height / 2;
}

} // namespace Playfield
