/*
 * Checks how the GL interface starts up: which version strings it accepts, what a failed Init
 * leaves behind, which buffer layout and projection a successful one sets, and how the picture is
 * fitted into a window. The recorder plays the driver, so its version and its compile and link
 * results can be chosen per case.
 */
#include "tests/framework/graphics/gl_fixture.h"
#include "tests/support/log_capture.h"

using namespace Tavo;
using TestSupport::GLRecorder;

TEST(GLInterfaceVersion, LoadsEntryPointsFromVersion2On)
{
    struct Case
    {
        const char* text;
        bool supported;
    };
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", true},
        {"OpenGL ES 2.0", true},
        {"2.1 Mesa 22.3.6", true},
        {"4.6 (Compatibility Profile)", true},
        {"OpenGL ES-CM 1.1", false},
        {"OpenGL ES 1.1", false},
        {"1.5", false},
        {"garbage", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        // The number counts, not the text around it: it may follow an ES prefix or stand first.
        // Text without a number and a null pointer are both refused.
        EXPECT_EQ(GLInterface::VersionSupported(c.text), c.supported);
    }
}

TEST(GLInterfaceInit, FailsWhenTheContextIsTooOldOrTheShaderFails)
{
    TestSupport::ScopedGLGlobals globals;
    struct Case
    {
        const char* name;
        const char* version;
        bool compiles;
        bool links;
        const char* logged;
    };
    const Case cases[] = {
        {"old context", "OpenGL ES 1.1", true, true, "older than 2.0"},
        {"shader does not compile", "OpenGL ES 3.2", false, true, "Shader error: recorded failure"},
        {"program does not link", "OpenGL ES 3.2", true, false, "link failed: recorded failure"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        ImageRegistry registry;
        GLRecorder recorder;
        recorder.version = c.version;
        recorder.compileSucceeds = c.compiles;
        recorder.linkSucceeds = c.links;
        GLInterface gl(&registry, nullptr);
        EXPECT_FALSE(gl.Init(GLRecorder::Loader));
        EXPECT_EQ(gl.GetScreenImage(), nullptr);
        // Equal counts mean that no shader object outlives the failed Init, whichever step stopped
        // it.
        EXPECT_EQ(recorder.Count("glCreateShader"), recorder.Count("glDeleteShader"));
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST(GLInterfaceInit, SetsUpProgramBufferAndProjection)
{
    TestSupport::ScopedGLGlobals globals;
    ImageRegistry registry;
    GLRecorder recorder;
    GLInterface gl(&registry, nullptr, 800, 600);
    ASSERT_TRUE(gl.Init(GLRecorder::Loader));
    // One vertex stage shared by every fragment variant, each its own program.
    EXPECT_EQ(recorder.Count("glCompileShader"), 1 + GLPROGRAM_VARIANT_COUNT);
    EXPECT_EQ(recorder.Count("glLinkProgram"), GLPROGRAM_VARIANT_COUNT);
    EXPECT_EQ(recorder.Count("glCreateShader"), recorder.Count("glDeleteShader"));
    auto buffer = recorder.Named("glBufferData");
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0].args[1], kGLBatchVertexLimit * 40);
    auto attributes = recorder.Named("glVertexAttribPointer");
    ASSERT_EQ(attributes.size(), 4u);
    // The arguments are index, component count, type, normalised flag, stride and offset. The
    // fields are packed without gaps: 12 bytes of position, 4 of colour, 8 of texture coordinates
    // and 16 for the last four floats make the stride of 40.
    EXPECT_EQ(attributes[0].args, (std::vector<double>{0, 3, GL_FLOAT, 0, 40, 0}));
    EXPECT_EQ(attributes[1].args, (std::vector<double>{1, 4, GL_UNSIGNED_BYTE, 1, 40, 12}));
    EXPECT_EQ(attributes[2].args, (std::vector<double>{2, 2, GL_FLOAT, 0, 40, 16}));
    EXPECT_EQ(attributes[3].args, (std::vector<double>{3, 4, GL_FLOAT, 0, 40, 24}));
    auto projection = recorder.Named("glUniformMatrix4fv");
    ASSERT_EQ(projection.size(), size_t(GLPROGRAM_VARIANT_COUNT));
    // These factors map pixels to clip space with the origin at the top left: x = 0 gives -1 and x
    // = 800 gives 800 * 2/800 - 1 = 1, while y = 0 gives 1 and y = 600 gives -1. Uniforms belong
    // to a program, so each variant receives its own copy.
    EXPECT_FLOAT_EQ(float(projection[0].args[1]), 2.0f / 800);
    EXPECT_FLOAT_EQ(float(projection[0].args[2]), -2.0f / 600);
    EXPECT_FLOAT_EQ(float(projection[0].args[4]), -1);
    EXPECT_FLOAT_EQ(float(projection[0].args[5]), 1);
    ASSERT_NE(gl.GetScreenImage(), nullptr);
    EXPECT_EQ(gl.GetScreenImage()->width, 800);
    EXPECT_FALSE(gl.GetScreenImage()->hasTransparency);
    EXPECT_EQ(gl.bitsPerPixel, 32);
    EXPECT_EQ(gl.blueShift, 16);
    // The one entry is the screen image.
    EXPECT_EQ(registry.glImages.size(), 1u);
}

TEST(GLInterfaceViewport, LetterboxesToFourByThree)
{
    struct Case
    {
        int width, height;
        Rect expected;
    };
    const Case cases[] = {
        {1920, 1080, {240, 0, 1440, 1080}},
        {1024, 1024, {0, 128, 1024, 768}},
        {800, 600, {0, 0, 800, 600}},
        {801, 600, {0, 0, 800, 600}},
        {640, 900, {0, 210, 640, 480}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // The tighter side decides: at 1920x1080 the width is 1080 * 4/3 = 1440, leaving (1920 -
        // 1440) / 2 = 240 on the left. At 801x600 the spare pixel halves to 0, so the picture
        // stays at the left edge.
        EXPECT_EQ(GLInterface::ComputeLetterbox(c.width, c.height), c.expected);
    }
}
