// Every gallery screen drawn twice in one process, on the renderer's fast path (clipping in
// place, opaque pictures copied, no clear under a covering picture) and on its reference path
// (clipping in full-size layers, everything blended, every frame cleared): the two pictures
// agree pixel by pixel but for the rasteriser's rounding of translucent colour, which the
// layers take through premultiplied alpha. Whatever the art becomes, the two ways must
// still agree, so the test needs no stored pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GameApplication.h"
#include "engine/Image.h"
#include "gallery/Gallery.h"
#include "runner/DesktopLauncher.h"
#include "runner/DesktopOptions.h"
#include "runner/GameStart.h"
#include "sdl/SdlBackend.h"
#include "services/DesktopServices.h"

namespace {

using engine::SdlRenderer;

struct Difference {
    int largest = 0;        // on any channel
    std::size_t pixels = 0; // that differ at all
};

Difference compare(const engine::Image& a, const engine::Image& b) {
    Difference d;
    const auto& x = a.getData();
    const auto& y = b.getData();
    for (std::size_t i = 0; i + 3 < x.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int(x[i + c]) - int(y[i + c])));
        if (most > 0) ++d.pixels;
        d.largest = std::max(d.largest, most);
    }
    return d;
}

TEST(GalleryDrawing, EveryScreenOnTheFastPathMatchesItsReference) {
    desktop::DesktopOptions options;
    options.headless = true;
    options.galleryDir = "unused"; // drawn, not written
    const desktop::GalleryStore store(options);
    desktop::DesktopLauncher launcher(options);
    ASSERT_TRUE(launcher.prepare());
    auto* sdl = dynamic_cast<engine::SdlBackend*>(launcher.backend());
    ASSERT_NE(sdl, nullptr);
    DesktopServices services;
    GameApplication* app = desktop::startGameApplication();
    ASSERT_NE(app, nullptr);

    int screens = 0, clipped = 0;
    bool software = false;
    const bool ran = desktop::Gallery::forEachShot(
        launcher, *app,
        [&](const desktop::GalleryShot& shot, const std::string& language, desktop::GalleryStage& stage) {
            SCOPED_TRACE(desktop::Gallery::fileName(shot.name, language));
            // The window is made at the launch.
            if (!sdl->getRenderer() || sdl->isSoftware()) {
                software = true;
                return false;
            }
            SdlRenderer& renderer = *sdl->getRenderer();
            engine::Image drawn[2];
            const SdlRenderer::Path paths[2] = {SdlRenderer::Path::Reference, SdlRenderer::Path::Fast};
            for (int i = 0; i < 2; ++i) {
                renderer.setPath(paths[i]);
                stage.redraw();
                EXPECT_EQ(renderer.getClipping(),
                          i == 0 ? SdlRenderer::Clipping::Layers : SdlRenderer::Clipping::InPlace);
                EXPECT_TRUE(sdl->captureFrame(drawn[i]));
            }
            ++screens;
            if (sdl->getLastFrameStats().stencilClips > 0) ++clipped;
            const Difference d = compare(drawn[0], drawn[1]);
            EXPECT_EQ(drawn[0].getWidth(), drawn[1].getWidth());
            EXPECT_LE(d.largest, 2) << d.pixels << " pixels differ";

            return true;
        });
    desktop::endGame();
    EXPECT_TRUE(ran);
    if (software) GTEST_SKIP() << "no GL renderer: clipping is in layers only";
    EXPECT_EQ(screens,
              static_cast<int>(desktop::Gallery::shots().size() * desktop::Gallery::languages().size()));
    // The home menu's bullet holes and the tutorial's highlights at least.
    EXPECT_GE(clipped, 4);
}

} // namespace
