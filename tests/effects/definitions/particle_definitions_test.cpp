/*
 * Checks what loading a particle file adds to the plain XML read: default tracks, the limit of
 * four fields per kind, image marking, and a minimum frame count. The fixture writes a file into a
 * temporary resource folder and loads it by its relative name into mDefinition, which each test
 * then inspects. The file tables are checked apart from the fixture, since they need no loading.
 */
#include "effects/definitions/particle_definitions.h"

#include <gtest/gtest.h>

#include "framework/graphics/memory_image.h"
#include "tests/effects/definitions/definition_test_support.h"
#include "tests/support/log_capture.h"

namespace
{
// Definition resources whose images are memory images, as the program's are.
class MemoryImageResources : public DefinitionTest::FakeResources
{
public:
    // Replaces the lookup in the base's map, so images registered through AddImage are not found
    // here; every id but IMAGE_SPARK is unknown.
    Tavo::Image* FindImage(const std::string& id) override { return id == "IMAGE_SPARK" ? &mSpark : nullptr; }
    Tavo::MemoryImage mSpark;
};

class ParticleDefinitionsTest : public testing::Test
{
protected:
    // A destructor body runs before the members are destroyed, so the definition is freed while
    // the resources its images came from still exist.
    ~ParticleDefinitionsTest() override { FreeParticleDefinition(mDefinition); }

    bool Load(const std::string& xml)
    {
        // The result of the write is not checked here; a file that could not be written shows up
        // as a failed load.
        mFolders.WriteData("particles/Test.xml", xml);
        return LoadParticleDefinition(mDefinition, "particles/Test.xml");
    }

    DefinitionTest::DefinitionFolders mFolders;
    MemoryImageResources mResources;
    TestSupport::LogCapture mLog;
    ParticleDefinition mDefinition{};
};

std::string Fields(const char* element, int count)
{
    // Each field's x is its index, so a test can tell which fields survived: a count of 2 gives x
    // values 0 and 1.
    std::string xml;
    for (int i = 0; i < count; ++i)
        xml += std::string("<") + element + "><FieldType>Acceleration</FieldType><x>" + std::to_string(i) + "</x></" +
               element + ">";
    return xml;
}
} // namespace

TEST(ParticleFileTable, HoldsTheRowsInTypeOrder)
{
    // The tables are indexed by type, so row i must carry type i. The literal 21 and 104 below
    // also pin the enum values, which would shift if an entry were inserted before them.
    for (int i = 0; i < NUM_PARTICLES; ++i)
        ASSERT_EQ(gParticleFileTable[i].mType, i);
    EXPECT_STREQ(gParticleFileTable[PARTICLE_MELON_IMPACT].mFileName, "particles/MelonImpact.xml");
    EXPECT_STREQ(gParticleFileTable[PARTICLE_PLANTING].mFileName, "particles/Planting.xml");
    EXPECT_EQ(PARTICLE_PLANTING, 21);
    EXPECT_STREQ(gParticleFileTable[PARTICLE_ZOMBIE_BOSS_FIREBALL].mFileName, "particles/Zombie_boss_fireball.xml");
    EXPECT_STREQ(gParticleFileTable[PARTICLE_CREDITS_FOG].mFileName, "particles/Credits_fog.xml");
    EXPECT_EQ(PARTICLE_CREDITS_FOG, 104);
    EXPECT_STREQ(gTrailFileTable[TRAIL_ICE].mFileName, "particles/IceTrail.trail");
}

TEST_F(ParticleDefinitionsTest, EmptyTracksGetTheirDefaultsWhichDoNotCountAsSet)
{
    ASSERT_TRUE(Load("<Emitter><Name>a</Name><ParticleRed>0.5</ParticleRed></Emitter>"));
    ASSERT_EQ(mDefinition.mEmitterDefs.mCount, 1);
    const EmitterDefinition& emitter = mDefinition.mEmitterDefs.mItems[0];
    struct Case
    {
        const char* name;
        const FloatTrack& track;
        float value;
    };
    // The cases hold references into mDefinition, so it must stay loaded through the loop. Each
    // track evaluates to its default yet reports not set, which keeps "left out" apart from a
    // value written in the file, as ParticleRed shows below.
    const Case cases[] = {
        {"SpawnMinActive", emitter.mSpawnMinActive, -1},   {"SpawnMaxActive", emitter.mSpawnMaxActive, -1},
        {"SpawnMaxLaunched", emitter.mSpawnMaxLaunched, -1}, {"ParticleDuration", emitter.mParticleDuration, 100},
        {"SystemRed", emitter.mSystemRed, 1},             {"SystemBrightness", emitter.mSystemBrightness, 1},
        {"ParticleAlpha", emitter.mParticleAlpha, 1},     {"ParticleScale", emitter.mParticleScale, 1},
        {"ParticleStretch", emitter.mParticleStretch, 1}, {"SpawnRate", emitter.mSpawnRate, 0},
        {"LaunchAngle", emitter.mLaunchAngle, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_FLOAT_EQ(test.track.Evaluate(0.5f, 0.5f), test.value);
        EXPECT_FALSE(test.track.IsSet());
    }
    EXPECT_EQ(emitter.mLaunchAngle.mNodeCount, 0);
    EXPECT_TRUE(emitter.mParticleRed.IsSet());
    EXPECT_FLOAT_EQ(emitter.mParticleRed.Evaluate(0, 0), 0.5f);
}

TEST_F(ParticleDefinitionsTest, FieldsPastTheFourthAreDroppedWithALogLine)
{
    // Five of one kind and four of the other test both sides of the limit. The load still
    // succeeds, and the last kept field has x 3, so it is the fifth that was dropped and not an
    // earlier one.
    ASSERT_TRUE(Load("<Emitter><Name>Busy</Name>" + Fields("Field", 5) + Fields("SystemField", 4) + "</Emitter>"));
    const EmitterDefinition& emitter = mDefinition.mEmitterDefs.mItems[0];
    EXPECT_EQ(emitter.mParticleFields.mCount, 4);
    EXPECT_EQ(emitter.mSystemFields.mCount, 4);
    EXPECT_FLOAT_EQ(emitter.mParticleFields.mItems[3].mX.Evaluate(0, 0), 3.0f);
    EXPECT_TRUE(mLog.Contains("particles/Test.xml: emitter 'Busy' has 5 Field elements; only the first 4 are used"));
    EXPECT_FALSE(mLog.Contains("SystemField elements"));
}

TEST_F(ParticleDefinitionsTest, ImagesAreMarkedForMinimalSubdivisionAndFramesAreAtLeastOne)
{
    // Frame counts 0 and -3 are raised to 1 while 4 is kept. The second and third emitters name no
    // image, so marking has to cope with a null one. The mark is set on the shared image itself.
    ASSERT_TRUE(Load("<Emitter><Image>IMAGE_SPARK</Image><ImageFrames>0</ImageFrames></Emitter>"
                     "<Emitter><ImageFrames>-3</ImageFrames></Emitter><Emitter><ImageFrames>4</ImageFrames></Emitter>"));
    EXPECT_EQ(mDefinition.mEmitterDefs.mItems[0].mImage, &mResources.mSpark);
    EXPECT_NE(mResources.mSpark.storageFlags & Tavo::IMAGEFLAG_MINIMIZE_SUBDIVISION, 0u);
    EXPECT_EQ(mDefinition.mEmitterDefs.mItems[0].mImageFrames, 1);
    EXPECT_EQ(mDefinition.mEmitterDefs.mItems[1].mImageFrames, 1);
    EXPECT_EQ(mDefinition.mEmitterDefs.mItems[2].mImageFrames, 4);
}
