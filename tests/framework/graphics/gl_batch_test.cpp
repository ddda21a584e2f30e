/*
 * Checks how queued drawing turns into GL calls. Drawing on the screen image appends vertices and
 * commands to a shared batch, and GLFlushBatch later sends them, joining neighbouring runs whose
 * state is equal. The tests look at the queue through Commands and GLVertexCount before a flush,
 * and at the calls kept by the recorder after it. Uploading a texture submits the batch as well,
 * so images that must not disturb a case are uploaded with EnsureTexture first.
 */
#include "tests/framework/graphics/gl_fixture.h"

#include "framework/util/matrix.h"

using namespace Tavo;

// Neither way of ending a frame may touch GL when nothing is queued, not even to set state.
TEST_F(RecordedGL, AnEmptyFrameMakesNoGLCall)
{
    gl->FlushFrame();
    GLFlushBatch();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(RecordedGL, ConsecutiveRunsOfEqualStateShareOneDraw)
{
    GLImage* screen = gl->GetScreenImage();
    screen->FillRect(Rect{0, 0, 10, 10}, Color{255, 0, 0, 255}, DRAWMODE_NORMAL);
    // The colours differ on purpose: colour is carried by each vertex and is no part of the state
    // that separates runs.
    screen->FillRect(Rect{20, 0, 10, 10}, Color{0, 255, 0, 255}, DRAWMODE_NORMAL);
    // Both commands are still apart here, since joining takes place at the flush.
    ASSERT_EQ(Commands().size(), 2u);
    GLFlushBatch();
    // Each strip becomes two triangles in the order GL gives them: (0, 1, 2) and (2, 1, 3).
    auto draws = recorder.Named("glDrawArrays");
    ASSERT_EQ(draws.size(), 1u);
    // Two strips of 4 vertices become 2 * 6 = 12 triangle vertices.
    EXPECT_EQ(draws[0].args, (std::vector<double>{GL_TRIANGLES, 0, 12}));
    EXPECT_EQ(recorder.Count("glBlendFunc"), 1);
    EXPECT_EQ(recorder.Count("glUseProgram"), 1);
    auto buffer = recorder.Named("glBufferData");
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0].args[1], 12 * sizeof(GLDrawVertex));
    // Counts the runs that were queued, not the draw calls made from them.
    EXPECT_EQ(GLTakeBatchStats().commands, 2);

    recorder.Clear();
    // Only the blend mode differs from the earlier fills, so the new state must be sent again.
    screen->FillRect(Rect{0, 0, 10, 10}, Color{255, 0, 0, 255}, DRAWMODE_ADDITIVE);
    GLFlushBatch();
    auto blend = recorder.Named("glBlendFunc");
    ASSERT_EQ(blend.size(), 1u);
    EXPECT_EQ(blend[0].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE}));
    // A run alone keeps its own primitive mode.
    auto draws2 = recorder.Named("glDrawArrays");
    ASSERT_EQ(draws2.size(), 1u);
    EXPECT_EQ(draws2[0].args, (std::vector<double>{GL_TRIANGLE_STRIP, 0, 4}));
}

// Each case queues a few runs and lists the primitive modes of the draws that must come out. Runs
// may be joined with their direct neighbour only, because moving one past a different run would
// change the order of painting.
TEST_F(RecordedGL, RunsAreJoinedOnlyWhereNothingBetweenThemDiffers)
{
    auto image = MakeImage(16, 16);
    ASSERT_TRUE(gl->EnsureTexture(image.get()));
    GLImage* screen = gl->GetScreenImage();
    const Color red{255, 0, 0, 255};
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*queue)(GLImage* screen, GLImage* image, const Color& color);
        std::vector<int> modes; // of the draws, in order
    };
    const Case cases[] = {
        {"a line strip between equal fills",
         [](GLImage* s, GLImage*, const Color& c) {
             s->FillRect(Rect{0, 0, 5, 5}, c, DRAWMODE_NORMAL);
             // The two lines have equal state and still stay apart: joined line strips would gain
             // a segment from the end of one to the start of the next.
             s->DrawLine(0, 0, 10, 0, c, DRAWMODE_NORMAL);
             s->DrawLine(0, 2, 10, 2, c, DRAWMODE_NORMAL);
             s->FillRect(Rect{9, 0, 5, 5}, c, DRAWMODE_NORMAL);
         },
         {GL_TRIANGLE_STRIP, GL_LINE_STRIP, GL_LINE_STRIP, GL_TRIANGLE_STRIP}},
        {"blend modes alternate",
         [](GLImage* s, GLImage*, const Color& c) {
             // The first and third fills are equal, but the additive one between them must be
             // painted in its place.
             s->FillRect(Rect{0, 0, 5, 5}, c, DRAWMODE_NORMAL);
             s->FillRect(Rect{0, 0, 5, 5}, c, DRAWMODE_ADDITIVE);
             s->FillRect(Rect{0, 0, 5, 5}, c, DRAWMODE_NORMAL);
         },
         {GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP}},
        {"textured between untextured",
         [](GLImage* s, GLImage* i, const Color& c) {
             s->FillRect(Rect{0, 0, 5, 5}, c, DRAWMODE_NORMAL);
             s->DrawImage(i, 0, 0, Rect{0, 0, 16, 16}, c, DRAWMODE_NORMAL, false);
             s->FillRect(Rect{0, 0, 5, 5}, c, DRAWMODE_NORMAL);
         },
         {GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP}},
        {"one texture, other filters",
         [](GLImage* s, GLImage* i, const Color& c) {
             s->DrawImage(i, 0, 0, Rect{0, 0, 16, 16}, c, DRAWMODE_NORMAL, false);
             s->DrawImage(i, 0, 0, Rect{0, 0, 16, 16}, c, DRAWMODE_NORMAL, true);
         },
         {GL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP}},
        {"one texture, other sampling bounds, then a fan",
         [](GLImage* s, GLImage* i, const Color& c) {
             // Sampling bounds travel in the vertices and so do not separate runs. Strips and a
             // fan can share a draw once each is turned into triangles.
             s->DrawImage(i, 0, 0, Rect{0, 0, 4, 4}, c, DRAWMODE_NORMAL, false);
             s->DrawImage(i, 9, 0, Rect{5, 5, 8, 3}, c, DRAWMODE_NORMAL, false);
             const Rect clip{2, 2, 20, 20}; // cuts the centred quad into a fan
             s->DrawImageMatrix(i, 20, 20, Matrix3{}, clip, c, DRAWMODE_NORMAL, Rect{0, 0, 16, 16}, false);
         },
         {GL_TRIANGLES}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case ends with a flush, so the queue is empty here and clearing the recorder is
        // enough.
        recorder.Clear();
        c.queue(screen, image.get(), red);
        GLFlushBatch();
        std::vector<int> modes;
        for (const auto& draw : recorder.Named("glDrawArrays"))
            modes.push_back(int(draw.args[0]));
        EXPECT_EQ(modes, c.modes);
    }
}

TEST_F(RecordedGL, TheBatchSplitsAt16384Vertices)
{
    GLImage* screen = gl->GetScreenImage();
    // 4096 fills of 4 vertices make exactly 16384, which fills the batch without overflowing it.
    // The submit comes with the next run, which no longer fits.
    for (int i = 0; i < 4096; ++i)
        screen->FillRect(Rect{i % 800, 0, 1, 1}, Color{1, 2, 3, 255}, DRAWMODE_NORMAL);
    EXPECT_EQ(GLVertexCount, kGLBatchVertexLimit);
    EXPECT_EQ(recorder.Count("glDrawArrays"), 0);

    screen->FillRect(Rect{5, 5, 1, 1}, Color{1, 2, 3, 255}, DRAWMODE_NORMAL);
    // The 4096 equal runs went out as one draw of their triangles.
    auto full = recorder.Named("glDrawArrays");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].args, (std::vector<double>{GL_TRIANGLES, 0, 6 * 4096}));
    EXPECT_EQ(GLVertexCount, 4);
    GLFlushBatch();
    EXPECT_EQ(recorder.Count("glDrawArrays"), 2);
    auto last = recorder.Named("glDrawArrays").back();
    EXPECT_EQ(last.args, (std::vector<double>{GL_TRIANGLE_STRIP, 0, 4}));

    GLBatchStats stats = GLTakeBatchStats();
    EXPECT_EQ(stats.submits, 2);
    EXPECT_EQ(stats.submitsByReason[GLSUBMIT_OVERFLOW], 1);
    EXPECT_EQ(stats.submitsByReason[GLSUBMIT_FRAME_END], 1);
    EXPECT_EQ(stats.commands, 4097);
    EXPECT_EQ(stats.drawCalls, 2);
    // The limit and this figure count queued vertices. The 24576 triangle vertices sent for them
    // are not what is measured.
    EXPECT_EQ(stats.maxVerticesPerSubmit, kGLBatchVertexLimit);
}

TEST_F(RecordedGL, OneDrawLargerThanTheBatchGrowsTheArray)
{
    // 18000 vertices exceed the limit of 16384. A single draw is not split, so the array has to
    // grow to take it whole.
    std::vector<TriVertex> flat(3 * 6000);
    auto image = MakeImage(16, 16);
    gl->DrawTrianglesTex(reinterpret_cast<const TriVertex(*)[3]>(flat.data()), 6000, kColorWhite, 0, image.get(), 0,
                         0, false);
    EXPECT_EQ(GLVertexCount, 18000);
    GLFlushBatch();
    auto draws = recorder.Named("glDrawArrays");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[2], 18000);
}

TEST_F(RecordedGL, VerticesOutsideARunAreDropped)
{
    // No run is open at the start of a frame; without this the check below would prove nothing.
    ASSERT_EQ(GLOpenRunMode, -1);
    ASSERT_EQ(GLVertexCount, 0);
    // With no run open there is no command these vertices could belong to, so the count must stay
    // at 0.
    GLVertex v{};
    GLAppendVertices(&v, 1);
    EXPECT_EQ(GLVertexCount, 0);
    GLFlushBatch();
    EXPECT_EQ(recorder.Count("glDrawArrays"), 0);
}

TEST_F(RecordedGL, TextureStateIsSentOnlyWhenItChanges)
{
    auto a = MakeImage(16, 16);
    auto b = MakeImage(16, 16);
    ASSERT_TRUE(gl->EnsureTexture(a.get())); // an upload would submit the batch in between
    ASSERT_TRUE(gl->EnsureTexture(b.get()));
    GLImage* screen = gl->GetScreenImage();
    screen->DrawImage(a.get(), 0, 0, Rect{0, 0, 16, 16}, kColorWhite, 0, false);
    screen->DrawImage(a.get(), 20, 0, Rect{0, 0, 16, 16}, kColorWhite, 0, false);
    screen->DrawImage(b.get(), 40, 0, Rect{0, 0, 16, 16}, kColorWhite, 0, true);
    // Drops the upload calls, so the binds counted below come from the flush alone.
    recorder.Clear();
    GLFlushBatch();
    // Three draws need two binds, since the second finds its texture already bound.
    auto binds = recorder.Named("glBindTexture");
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].args[1], a->textureData->tiles[0].texture);
    EXPECT_EQ(binds[1].args[1], b->textureData->tiles[0].texture);
    auto filters = recorder.Named("glTexParameteri");
    // Two filter parameters are set for each texture, so entries 0 and 1 belong to a, and 2 and 3
    // to b.
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters[0].args[2], GL_NEAREST);
    EXPECT_EQ(filters[2].args[2], GL_LINEAR);
    // The two draws of a share one call; the bounds of each quad travel in its vertices.
    EXPECT_EQ(recorder.Count("glDrawArrays"), 2);
}

TEST_F(RecordedGL, TrianglesTakeTheCallColourWhenTheirsIsZero)
{
    // The fields are x, y, u, v and colour. Vertices 0 and 2 have colour 0 and the middle one its
    // own.
    TriVertex triangle[1][3] = {{{0, 0, 0, 0, 0}, {10, 0, 1, 0, 0xFF112233}, {0, 10, 0, 1, 0}}};
    // A run must be open, or the appended vertices would be dropped.
    GLOpenRun(GL_TRIANGLES);
    GLAppendTriangles(triangle, 1, 0xAABBCCDD, 5, 6, 0.5f, 0.25f, nullptr);
    GLCloseRun();
    EXPECT_EQ(Vertex(0).color, 0xAABBCCDDu);
    // A vertex colour has red above blue and is swapped into GL's byte order, 0xFF112233 to
    // 0xFF332211. The call colour is already in that order and passes unchanged.
    EXPECT_EQ(Vertex(1).color, 0xFF332211u);
    // The offset is added, 10 + 5 and 0 + 6, while u and v are multiplied by 0.5 and 0.25.
    EXPECT_FLOAT_EQ(Vertex(1).x, 15);
    EXPECT_FLOAT_EQ(Vertex(1).y, 6);
    EXPECT_FLOAT_EQ(Vertex(1).u, 0.5f);
    EXPECT_FLOAT_EQ(Vertex(2).v, 0.25f);
}
