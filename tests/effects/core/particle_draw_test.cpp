/*
 * Draws particle systems and checks what comes out, either as pixels on a small software image or
 * as triangles caught by a recorder. Pixel tests load a one-particle emitter, give it an image,
 * draw it and compare the bounding rectangle of changed pixels with the expected one. Recorder
 * tests look at draw modes, batching and vertex order, which can't be read back from pixels. The
 * screen is shared by all cases of a test, so loops repaint it and kill the previous system before
 * the next case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "framework/graphics/graphics.h"
#include "tests/effects/core/particle_test_support.h"
#include "tests/support/pattern_image.h"
#include "tests/support/triangle_recorder.h"

using ParticleTest::ParticleFixture;
using ParticleTest::SolidImage;

namespace
{
// Pixels are packed with alpha in the top byte, then red, green and blue.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Each of red, green and blue within one level: the rasteriser's modulation of a texel by the
// vertex colour rounds down by a level even for white.
bool NearColor(uint32_t actual, uint32_t expected)
{
    return TestSupport::ChannelsWithin(actual, expected, 1);
}

// One particle at the centre of a 64 x 64 screen, drawn with an 8 x 8 red image.
class ParticleDrawTest : public ParticleFixture
{
protected:
    ParticleDrawTest()
    {
        mScreen.Create(64, 64);
        // mGraphics is built before this body runs, when the image has no size yet, so the clip is
        // set to the whole screen by hand.
        mGraphics.clipRect = {0, 0, 64, 64};
        // Filtering would smear the edges of the quad and make the exact rectangles below
        // unreliable.
        mGraphics.linearFilter = false;
    }

    ParticleSystem* Single(const std::string& emitterXml, Tavo::Image* image = nullptr)
    {
        ParticleDefinition* definition =
            Load("<Emitter><SpawnMinActive>1</SpawnMinActive><SpawnMaxActive>1</SpawnMaxActive>" + emitterXml +
                 "</Emitter>");
        // The image has to be in place before Create, since creation already spawns the particle.
        // The definition stores a bare pointer, so a caller's image must live as long as the
        // system is drawn.
        definition->mEmitterDefs.mItems[0].mImage = image != nullptr ? image : mRed.get();
        return Create(definition, 32, 32);
    }

    // Rows are 64 pixels long; x and y must both be within 0..63, as nothing checks them.
    uint32_t Pixel(int x, int y) { return mScreen.GetBits()[y * 64 + x]; }

    void Fill(uint32_t pixel)
    {
        uint32_t* bits = mScreen.GetBits();
        std::fill(bits, bits + 64 * 64, pixel);
        // The pixels were written straight into the buffer, so the image has to be told.
        mScreen.BitsChanged();
    }

    // The pixels whose colour differs from the background, as a rectangle.
    Tavo::Rect Drawn(uint32_t background = 0)
    {
        // The bounds start inside out, so right stays at -1 when no pixel differs, and that is the
        // test for an empty result.
        int left = 64, top = 64, right = -1, bottom = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (Pixel(x, y) != background)
                {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        // Both bounds are inclusive, hence the added one: columns 28 to 35 give a width of 8.
        return right < 0 ? Tavo::Rect{} : Tavo::Rect{left, top, right - left + 1, bottom - top + 1};
    }

    std::unique_ptr<Tavo::MemoryImage> mRed = SolidImage(8, 8, kRed);
    Tavo::MemoryImage mScreen;
    Tavo::Graphics mGraphics{&mScreen};
};
} // namespace

// Clipping shrinks the quad about the particle's centre and then shifts it by the length cut off.
// ClipLeft 0.25 of 8 pixels leaves 6, centred at 29..34, and moves them by 2 to 31..36; ClipTop
// 0.5 leaves 4 rows at 30..33, moved by 4 to 34..37. Stretch works on the height before the
// rotation, so a quarter turn makes the quad 16 wide and 8 high. AlignToPixel brings 32.4 back to
// 32.
TEST_F(ParticleDrawTest, TheQuadIsPlacedScaledRotatedAndClipped)
{
    struct Case
    {
        const char* name;
        const char* xml;
        Tavo::Rect drawn;
    };
    // A quad centred on (32, 32) covers the pixels whose squares lie inside it: 28..35 for 8 wide.
    const Case cases[] = {
        {"plain", "", {28, 28, 8, 8}},
        {"scaled", "<ParticleScale>2</ParticleScale>", {24, 24, 16, 16}},
        {"rotated and stretched", "<ParticleSpinAngle>90</ParticleSpinAngle><ParticleStretch>2</ParticleStretch>",
         {24, 28, 16, 8}},
        {"left clip", "<ClipLeft>0.25</ClipLeft>", {31, 28, 6, 8}},
        {"top clip", "<ClipTop>0.5</ClipTop>", {28, 34, 8, 4}},
        {"aligned", "<AlignToPixel>1</AlignToPixel><EmitterOffsetX>0.4</EmitterOffsetX>", {28, 28, 8, 8}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Fill(0);
        ParticleSystem* system = Single(test.xml);
        system->Draw(&mGraphics);
        EXPECT_EQ(Drawn(), test.drawn);
        // Sampled one pixel in from the corner, inside the quad in every case.
        EXPECT_PRED2(NearColor, Pixel(test.drawn.x + 1, test.drawn.y + 1), kRed);
        system->Die();
    }
}

TEST_F(ParticleDrawTest, TheTranslationMovesTheQuadAndTheClipCutsIt)
{
    ParticleSystem* system = Single("");
    mGraphics.translateX = -10;
    mGraphics.translateY = 5;
    mGraphics.clipRect = {0, 0, 20, 64};
    system->Draw(&mGraphics);
    // Columns 28..35 move by -10 to 18..25 and the clip ends at 20, so only 18 and 19 remain; rows
    // 28..35 move down to 33..40.
    EXPECT_EQ(Drawn(), (Tavo::Rect{18, 33, 2, 8}));
}

TEST_F(ParticleDrawTest, AlphaBelowOneAfterRoundingIsNotDrawn)
{
    struct Case
    {
        const char* alpha;
        bool drawn;
    };
    for (const Case& test : {Case{"0.4", false}, Case{"0.6", true}})
    {
        SCOPED_TRACE(test.alpha);
        // A white background lets even a single level of change show, because Drawn compares
        // pixels exactly.
        Fill(0xFFFFFFFF);
        ParticleSystem* system = Single(std::string("<ParticleAlpha>") + test.alpha + "</ParticleAlpha>");
        // The particle's alpha is multiplied by this override's alpha of 1 out of 255: 0.4 rounds
        // to 0 and is skipped, 0.6 rounds to 1 and is drawn.
        Emitter(system)->mColorOverride = Tavo::Color(255, 255, 255, 1);
        system->Draw(&mGraphics);
        EXPECT_EQ(Drawn(0xFFFFFFFF) != Tavo::Rect{}, test.drawn);
        system->Die();
    }
}

TEST_F(ParticleDrawTest, AdditiveAndTheOverlayDrawInAdditiveMode)
{
    struct Case
    {
        const char* name;
        const char* xml;
        bool overlay;
        std::vector<int> modes;
    };
    const Case cases[] = {
        {"the context's mode", "", false, {Tavo::DRAWMODE_NORMAL}},
        {"additive", "<Additive>1</Additive>", false, {Tavo::DRAWMODE_ADDITIVE}},
        {"overlay", "", true, {Tavo::DRAWMODE_NORMAL, Tavo::DRAWMODE_ADDITIVE}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TestSupport::TriangleRecorder destination;
        Tavo::Graphics g(&destination);
        g.clipRect = {0, 0, 64, 64};
        ParticleSystem* system = Single(test.xml);
        // The second argument asks for an extra additive pass over each particle, which is why the
        // overlay case expects two modes for one particle.
        system->PropagateColor(Tavo::Color(10, 20, 30, 255), test.overlay);
        system->Draw(&g);
        // The quads reach the renderer as triangles: the tint rides on every vertex (the call
        // itself is white) and the whole 8 x 8 source is the full texture range.
        for (const Tavo::TriVertex& vertex : destination.vertices)
        {
            EXPECT_EQ(vertex.color, Tavo::Color(10, 20, 30, 255).ToInt());
            EXPECT_TRUE(vertex.u == 0.0f || vertex.u == 1.0f);
            EXPECT_TRUE(vertex.v == 0.0f || vertex.v == 1.0f);
        }
        std::vector<int> modes;
        for (const auto& call : destination.calls)
        {
            // One quad is two triangles.
            EXPECT_EQ(call.count, 2);
            EXPECT_EQ(call.source, mRed.get());
            modes.push_back(call.drawMode);
        }
        EXPECT_EQ(modes, test.modes);
        EXPECT_TRUE(destination.matrixDraws.empty());
        system->Die();
    }
}

TEST_F(ParticleDrawTest, AnEmittersParticlesReachTheRendererAsOneDrawPerModeRunNewestFirst)
{
    struct Case
    {
        const char* name;
        const char* xml;
        bool overlay;
        int mode;
    };
    const Case cases[] = {
        {"normal", "", false, Tavo::DRAWMODE_NORMAL},
        {"additive", "<Additive>1</Additive>", false, Tavo::DRAWMODE_ADDITIVE},
        // Off the GL screen a change of mode ends the run: normal and additive alternate per particle.
        {"overlay", "", true, Tavo::DRAWMODE_NORMAL},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ParticleDefinition* definition =
            Load(std::string("<Emitter><SpawnRate>100</SpawnRate><ParticleDuration>100</ParticleDuration>") +
                 test.xml + "</Emitter>");
        // Set on the loaded definition before Create, as the emitter spawns from its first update.
        definition->mEmitterDefs.mItems[0].mImage = mRed.get();
        ParticleSystem* system = Create(definition, 32, 32);
        // At SpawnRate 100 one particle is launched per update, so the particles have different
        // ages, and a duration of 100 keeps them all alive.
        Update(system, 5);
        if (test.overlay)
            system->PropagateColor(Tavo::kColorWhite, true);
        // Each particle gets its own spot, so that a quad tells which particle it came from.
        std::map<int, int32_t> ageAtX;
        int x = 100;
        const std::vector<Particle*> particles = Particles(Emitter(system));
        ASSERT_GE(particles.size(), 3u);
        for (Particle* particle : particles)
        {
            // Spots are 20 apart and the quads 8 wide, so none overlap. The positions are
            // overwritten after the last update, so nothing moves them before the draw.
            particle->mPosX = float(x);
            particle->mPosY = 100;
            ageAtX[x] = particle->mAge;
            x += 20;
        }

        TestSupport::TriangleRecorder destination;
        Tavo::Graphics g(&destination);
        system->Draw(&g);

        const int quads = int(particles.size()) * (test.overlay ? 2 : 1);
        // Six vertices per quad, as its two triangles share none. Fatal, because the loop below
        // indexes by quad.
        ASSERT_EQ(destination.vertices.size(), size_t(quads) * 6);
        std::vector<int> modes;
        for (const auto& call : destination.calls)
            modes.push_back(call.drawMode);
        std::vector<int> expected{test.mode};
        if (test.overlay)
        {
            // With the overlay, every particle contributes a normal draw followed by an additive
            // one, so no two neighbouring quads share a mode and no run can form.
            expected.clear();
            for (size_t i = 0; i < particles.size(); ++i)
                expected.insert(expected.end(), {test.mode, Tavo::DRAWMODE_ADDITIVE});
        }
        EXPECT_EQ(modes, expected);

        // The quads in the order drawn: the youngest particle first, so the oldest ends on top.
        std::vector<int32_t> ages;
        // Overlay quads come in pairs for the same particle, so only the first of each pair is
        // read.
        for (int quad = 0; quad < quads; quad += test.overlay ? 2 : 1)
        {
            const Tavo::TriVertex& topLeft = destination.vertices[size_t(quad) * 6];
            // Vertices sit half a pixel up and left, and 4 is half the image's width: a particle
            // at 100 has its corner at 95.5, and 95.5 + 0.5 + 4 leads back to 100.
            const int centre = int(std::lround(topLeft.x + 0.5f + 4.0f));
            ASSERT_EQ(ageAtX.count(centre), 1u) << centre;
            ages.push_back(ageAtX[centre]);
        }
        EXPECT_TRUE(std::is_sorted(ages.begin(), ages.end()));
        // is_sorted would also accept equal ages, so this proves that the order was really put to
        // the test.
        EXPECT_LT(ages.front(), ages.back());
        system->Die();
    }
}

TEST_F(ParticleDrawTest, FullScreenFillsTheScreenWhateverTheTranslation)
{
    ParticleSystem* system = Single("<FullScreen>1</FullScreen>");
    Emitter(system)->mColorOverride = Tavo::Color(0, 255, 0, 255);
    // If the translation were applied, the fill would start at (5, 7) and miss the top left corner
    // checked below.
    mGraphics.translateX = 5;
    mGraphics.translateY = 7;
    mGraphics.color = Tavo::Color(1, 2, 3, 4);
    system->Draw(&mGraphics);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(63, 63), 0xFF00FF00u);
    // The fill needs its own colour, so the caller's has to be put back afterwards.
    EXPECT_EQ(mGraphics.color, Tavo::Color(1, 2, 3, 4));
}

TEST_F(ParticleDrawTest, SoftwareOnlyEmittersAndHeldParticlesAreNotDrawn)
{
    ParticleSystem* software = Single("<SoftwareOnly>1</SoftwareOnly>");
    software->Draw(&mGraphics);
    EXPECT_EQ(Drawn(), Tavo::Rect{});

    ParticleSystem* held = Single("");
    // A non-zero fade duration marks a particle as held; its replacement is what gets drawn.
    Particles(Emitter(held)).at(0)->mCrossFadeDuration = 5;
    held->Draw(&mGraphics);
    EXPECT_EQ(Drawn(), Tavo::Rect{});
}

TEST_F(ParticleDrawTest, TheOldestParticlesEndOnTop)
{
    // Frame 0 (red) for young particles, frame 1 (blue) for those past half their life.
    auto strip = SolidImage(16, 8, kRed, 2);
    // The strip starts out all red; the right-hand 8 columns, its second frame, are painted blue.
    uint32_t* bits = strip->GetBits();
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            bits[y * 16 + x] = kBlue;
    strip->BitsChanged();
    ParticleDefinition* definition = Load("<Emitter><SpawnRate>100</SpawnRate><ParticleDuration>10</ParticleDuration>"
                                          "<ImageFrames>2</ImageFrames><Animated>1</Animated></Emitter>");
    definition->mEmitterDefs.mItems[0].mImage = strip.get();
    ParticleSystem* system = Create(definition, 32, 32);
    // With a duration of 10, seven updates leave the oldest particle in the second half of its
    // life and the youngest in the first. All of them sit on the same spot, so the centre pixel
    // shows whichever was drawn last.
    Update(system, 7);
    system->Draw(&mGraphics);
    EXPECT_PRED2(NearColor, Pixel(32, 32), kBlue);
}

TEST_F(ParticleDrawTest, AnImagelessReplacementDrawsWithItsPartnersImage)
{
    ParticleDefinition* definition = Load(
        "<Emitter><Name>Main</Name><SpawnMinActive>1</SpawnMinActive><ParticleScale>1</ParticleScale></Emitter>"
        "<Emitter><Name>FadeOut</Name><CrossFadeDuration>5</CrossFadeDuration><ParticleScale>2</ParticleScale></Emitter>");
    // Only Main gets an image; the FadeOut emitter is left without one on purpose.
    definition->mEmitterDefs.mItems[0].mImage = mRed.get();
    ParticleSystem* system = Create(definition, 32, 32);
    system->CrossFade("FadeOut");
    system->Draw(&mGraphics);
    // Only the replacement is drawn, a quarter of the way from scale 1 to 2 after its first update.
    EXPECT_EQ(Drawn().width, 10);
    EXPECT_PRED2(NearColor, Pixel(32, 32), kRed);
}
