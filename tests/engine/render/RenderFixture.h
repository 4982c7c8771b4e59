// Screenshot tests: a fresh director (the engine harness) drawing through an off-screen SDL
// backend of the same size, so design points are window pixels (y up), plus small pictures
// made on the spot and pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "sdl/SdlBackend.h"

namespace render_test {

using engine::Color4B;
using engine::Image;
using engine::Size;
using engine::Vec2;

inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kYellow{255, 255, 0, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};
inline constexpr Color4B kBlack{0, 0, 0, 255};

// Within `tolerance` on every channel; printed as r,g,b,a on failure.
inline ::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                            int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
               << int(actual.a) << "), want (" << int(expected.r) << "," << int(expected.g) << ","
               << int(expected.b) << "," << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

// A picture of quadrants (top-left, top-right, bottom-left, bottom-right as seen), each
// `half` pixels square.
inline Image quadrants(int half, Color4B tl, Color4B tr, Color4B bl, Color4B br) {
    const int size = half * 2;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Color4B c = y < half ? (x < half ? tl : tr) : (x < half ? bl : br);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    Image image;
    image.initWithRawData(size, size, std::move(rgba));
    return image;
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The off-screen backend draws with GL where there is one; suites run on both.
    virtual bool useSoftware() const { return false; }

    void SetUp() override {
        sdl.setSoftwareRendering(useSoftware());
        ASSERT_TRUE(sdl.createWindow("render test", Size(kWidth, kHeight)));
        harness.director()->setBackend(&sdl);
    }

    // Saves a picture into the harness's folder (first in the search paths); returns its name.
    std::string picture(const std::string& name, const Image& image) {
        image.saveToFile(harness.tempDir() + name);
        return name;
    }

    // Runs the scene (or steps the running one) and captures what was drawn.
    Image frameOf(engine::Scene* scene = nullptr) {
        if (scene) {
            harness.runScene(scene);
        } else {
            harness.step();
        }
        Image image;
        EXPECT_TRUE(sdl.captureFrame(image));
        return image;
    }

    // The pixel at a design point (y up).
    static Color4B at(const Image& image, Vec2 point) {
        const int x = static_cast<int>(point.x);
        const int y = image.getHeight() - 1 - static_cast<int>(point.y);
        if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return Color4B(0, 0, 0, 0);
        const std::uint8_t* p = &image.getData()[static_cast<std::size_t>((y * image.getWidth() + x) * 4)];
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    // Declared first: the harness's tear-down still quits it.
    engine::SdlBackend sdl{engine::SdlBackend::Mode::Offscreen};
    engine::testing::EngineHarness harness{Size(kWidth, kHeight)};
};

// A suite run once per renderer: "gl" (SDL's GL renderer off screen, or whatever SDL
// has) and "software".
class EachRenderer : public RenderFixture, public ::testing::WithParamInterface<const char*> {
protected:
    bool useSoftware() const override { return std::string(GetParam()) == "software"; }
};

} // namespace render_test
