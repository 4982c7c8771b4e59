// Stencil clipping on the GL renderer's fast path (in place, its work waiting for the content)
// against its reference path (full-size layers), on small made-up frames whose shapes reach
// the cases the gallery's screens may not: a dim over the whole frame after blended pictures
// with opaque middles, the same when the frame was already drawn by an earlier clip, a
// nested clip inside an inverted one, an opaque picture under an inverted stencil, a black dim
// with no clip (which darkens what is under it instead of being drawn), and a plain clip. Both ways must give
// the same picture, but for the rasteriser's rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/View.h"
#include "sdl/SdlBackend.h"

namespace {

using engine::AffineTransform;
using engine::Color4B;
using engine::Rect;
using engine::SdlRenderer;
using engine::Vec2;

// Draws a set of small scenes twice with one renderer, first by the reference path and then by the
// fast path, and compares the captured frames byte by byte. The fixture opens an offscreen window,
// maps one design unit to one pixel and loads two generated textures that the scenes share. A
// scene is a function that issues draw calls between beginFrame and endFrame. The path has to be
// chosen before the frame begins, and the capture follows its end.
constexpr int kWidth = 160;
constexpr int kHeight = 96;

// A picture of `w` × `h` with colour varying by place; transparent within `border` of its
// edges (its middle stays opaque).
engine::Image picture(int w, int h, int border) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are packed without padding, four bytes to a pixel: in a picture 64 wide, pixel
            // (2, 1) starts at (1 * 64 + 2) * 4 = 264.
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            // A border of 0 makes no pixel an edge, so the background is fully opaque. The 48 × 40
            // panel with border 4 is opaque for x from 4 to 43 and y from 4 to 35.
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = static_cast<std::uint8_t>(128 + (x + y) % 64);
            p[3] = edge ? 0 : 255;
        }
    engine::Image image;
    image.initWithRawData(w, h, std::move(rgba));
    return image;
}

// The scenes draw through these helpers, which fix the textures and clip shapes, so that both
// paths receive identical calls.
class ClippingInPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window comes first because the renderer is asked for after it, and the null check
        // must precede isSoftware(). Skipping here also skips the test body, which can therefore
        // use the renderer without checking it again.
        if (!sdl.createWindow("clipping", engine::Size(kWidth, kHeight)) || !sdl.getRenderer() ||
            sdl.isSoftware())
            GTEST_SKIP() << "no GL renderer: clipping is in layers only";
        view = engine::View::createWithFrameSize("clipping", engine::Size(kWidth, kHeight));
        // Design size and frame size are equal, so coordinates in the scenes are pixels and no
        // scaling adds rounding of its own.
        view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::EXACT_FIT);
        ASSERT_TRUE(background.initWithImage(picture(64, 64, 0)));
        ASSERT_TRUE(panel.initWithImage(picture(48, 40, 4)));
    }
    void TearDown() override { engine::AutoreleasePool::current().clear(); }

    void quad(engine::Renderer& r, const engine::Texture2D& texture, const Rect& where,
              Color4B color = Color4B(255, 255, 255, 255)) {
        engine::TexturedQuad q;
        q.texture = &texture;
        // The source rectangle is the whole texture in pixels, so the picture is stretched to fill
        // the destination.
        q.textureRect = Rect(0, 0, static_cast<float>(texture.getPixelsWide()),
                             static_cast<float>(texture.getPixelsHigh()));
        q.destination = where;
        q.color = color;
        r.drawTexturedQuad(q, AffineTransform::IDENTITY);
    }
    // A triangle fan around `centre`, as a highlight's circle.
    static void disc(engine::Renderer& r, Vec2 centre, float radius) {
        std::vector<Vec2> triangles;
        constexpr int kSegments = 24;
        for (int i = 0; i < kSegments; ++i) {
            // The end angle of one segment is computed exactly as the start angle of the next, so
            // neighbouring triangles share the same corner and leave no gap between them.
            const float a = 6.2831853f * static_cast<float>(i) / kSegments;
            const float b = 6.2831853f * static_cast<float>(i + 1) / kSegments;
            triangles.insert(triangles.end(), {centre, centre + Vec2(std::cos(a), std::sin(a)) * radius,
                                               centre + Vec2(std::cos(b), std::sin(b)) * radius});
        }
        r.drawTriangles(triangles.data(), triangles.size(), Color4B(255, 255, 255, 255),
                        AffineTransform::IDENTITY);
    }
    // What came before the clips: a full-frame picture, then blended panels with opaque middles.
    void scenery(engine::Renderer& r) {
        quad(r, background, Rect(0, 0, kWidth, kHeight));
        // The panel is enlarged 1.25 times here, so its clear border grows from 4 to 5 and the
        // opaque middle is about 50 × 40.
        quad(r, panel, Rect(10, 8, 60, 50));
        quad(r, panel, Rect(80, 30, 70, 60), Color4B(255, 200, 200, 255));
    }
    void dimAround(engine::Renderer& r, Vec2 at) {
        // An inverted stencil keeps the content out of the shapes drawn next. The order is fixed:
        // stencil shapes, then beginClippedContent, then the content, then endClip.
        r.beginStencil(true, 1.0f);
        disc(r, at, 20.0f);
        r.drawSolidRect(Rect(100, 10, 40, 12), Color4B(255, 255, 255, 255), AffineTransform::IDENTITY);
        r.beginClippedContent();
        r.drawSolidRect(Rect(0, 0, kWidth, kHeight), Color4B(0, 0, 0, 150), AffineTransform::IDENTITY);
        r.endClip();
    }

    engine::SdlBackend sdl{engine::SdlBackend::Mode::Offscreen};
    engine::View* view = nullptr;
    engine::Texture2D background, panel;
};

TEST_F(ClippingInPlaceTest, EveryWayOfClippingInPlaceDrawsWhatTheLayersDraw) {
    struct Case {
        const char* what;
        std::function<void(engine::Renderer&)> draw;
    };
    const Case cases[] = {
        {"a dim over the frame around a disc and a rectangle",
         [&](engine::Renderer& r) {
             scenery(r);
             dimAround(r, Vec2(50, 40));
             quad(r, panel, Rect(20, 60, 30, 30));
         }},
        {"two dims, the second over a frame the first has drawn",
         [&](engine::Renderer& r) {
             scenery(r);
             dimAround(r, Vec2(50, 40));
             // Away from all holes the two dims multiply: each leaves 105/255 of the colour,
             // together about 17 percent. The rectangle is a hole in both and must keep its full
             // brightness.
             dimAround(r, Vec2(120, 60));
         }},
        {"an inverted clip holding a nested plain clip",
         [&](engine::Renderer& r) {
             scenery(r);
             r.beginStencil(true, 1.0f);
             disc(r, Vec2(60, 50), 18.0f);
             r.beginClippedContent();
             quad(r, panel, Rect(30, 20, 90, 60), Color4B(255, 255, 255, 200));
             // The inner disc reaches into the outer hole, so the green must be cut by both
             // stencils at once. The two endClip calls close the inner clip first.
             r.beginStencil(false, 1.0f);
             disc(r, Vec2(90, 40), 25.0f);
             r.beginClippedContent();
             r.drawSolidRect(Rect(0, 0, kWidth, kHeight), Color4B(0, 90, 0, 120), AffineTransform::IDENTITY);
             r.endClip();
             r.endClip();
         }},
        {"an opaque picture under an inverted stencil of holes",
         [&](engine::Renderer& r) {
             r.beginStencil(true, 1.0f);
             disc(r, Vec2(40, 30), 8.0f);
             disc(r, Vec2(120, 70), 10.0f);
             r.beginClippedContent();
             quad(r, background, Rect(0, 0, kWidth, kHeight));
             // This panel lies across the first hole, so the hole has to hold back two layers of
             // pictures. The second hole has just the background over it.
             quad(r, panel, Rect(30, 20, 60, 40));
             r.endClip();
         }},
        {"a black dim over tinted and translucent pictures, a panel over it",
         [&](engine::Renderer& r) {
             scenery(r);
             quad(r, panel, Rect(40, 20, 50, 40), Color4B(120, 255, 60, 180));
             r.drawSolidRect(Rect(0, 0, kWidth, kHeight), Color4B(0, 0, 0, 200), AffineTransform::IDENTITY);
             // Drawn after the dim, this panel must keep its own brightness, so the darkening may
             // not reach pictures that come later.
             quad(r, panel, Rect(60, 30, 60, 50));
         }},
        {"a black dim over a frame a clip has drawn",
         [&](engine::Renderer& r) {
             scenery(r);
             r.beginStencil(false, 1.0f);
             disc(r, Vec2(80, 48), 30.0f);
             r.beginClippedContent();
             quad(r, panel, Rect(50, 20, 60, 50));
             r.endClip();
             r.drawSolidRect(Rect(0, 0, kWidth, kHeight), Color4B(0, 0, 0, 120), AffineTransform::IDENTITY);
         }},
        {"a plain clip of a dim",
         [&](engine::Renderer& r) {
             scenery(r);
             r.beginStencil(false, 1.0f);
             disc(r, Vec2(80, 48), 30.0f);
             r.beginClippedContent();
             r.drawSolidRect(Rect(0, 0, kWidth, kHeight), Color4B(0, 0, 0, 150), AffineTransform::IDENTITY);
             r.endClip();
         }},
    };
    SdlRenderer& renderer = *sdl.getRenderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Image drawn[2];
        const SdlRenderer::Path paths[2] = {SdlRenderer::Path::Reference, SdlRenderer::Path::Fast};
        for (int i = 0; i < 2; ++i) {
            renderer.setPath(paths[i]);
            c.draw(sdl.beginFrame(*view));
            sdl.endFrame();
            ASSERT_TRUE(sdl.captureFrame(drawn[i]));
        }
        // If the fast path had fallen back to layers, the pictures would still agree and the
        // comparison would prove nothing.
        EXPECT_EQ(renderer.getClipping(), SdlRenderer::Clipping::InPlace);
        const auto& a = drawn[0].getData();
        const auto& b = drawn[1].getData();
        // The loop below indexes both buffers by the size of the first, so a mismatch has to stop
        // the test here.
        ASSERT_EQ(a.size(), b.size());
        int largest = 0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const int d = std::abs(int(a[i]) - int(b[i]));
            largest = std::max(largest, d);
            // This counts bytes, not pixels, so one pixel can add up to four. Values 100 and 102
            // pass, while 100 and 103 are counted and fail the case.
            if (d > 2) ++differing;
        }
        EXPECT_LE(largest, 2) << differing << " channels differ by more";
    }
}

} // namespace
