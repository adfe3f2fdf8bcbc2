// Tests of the device queries on the null device: the measuring cycle, answers that keep the reader waiting,
// a device without the type, and loss and reset.
#include "qgQuery.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgStatsQueries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copies the value's bytes in memory order, so a test can state an answer as plain integers and
// the query reads back the same integers on the same machine.
std::vector<uint8_t> AnswerBytes(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The engine started on the null device, whose control sets what the queries answer.
class qgQueryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The null machine is set before InitDirect3D and Begin3D, and the control is fetched only
        // once both have succeeded. If an assertion here fails, the test body is skipped but
        // TearDown still runs and destroys the engine.
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Control = m_Engine->GetNullControl();
        ASSERT_NE(m_Control, nullptr);
    }
    void TearDown() override { qgEngineDx::Destroy(); }
    // One Present is one frame for the null device's pending answers: an answer set to wait 2
    // frames can be read after two calls.
    void Frame() { m_Engine->GetDevice().Present(nullptr, nullptr, nullptr); }

    qgEngineDx* m_Engine = nullptr;
    pfNullControl* m_Control = nullptr;
};

TEST_F(qgQueryTest, AnAnswerPendingForFramesComesAfterThemAndASecondEndIsIgnored)
{
    const uint32_t pixels = 1234;
    // Answers are keyed by query type; the number after the bytes is how many frames the answer
    // stays pending after the end.
    m_Control->m_QueryAnswers[9] = {AnswerBytes(&pixels, 4), 2};
    qgQuery query(9);
    query.OnResetDevice();
    ASSERT_TRUE(query.IsCreated());
    // A value that is neither zero nor the answer, so that a write by a failed read would show.
    uint32_t answer = 77;
    // Nothing ended yet: nothing to read.
    EXPECT_FALSE(query.GetData(&answer, 4));
    query.IssueBegin();
    query.IssueEnd();
    EXPECT_TRUE(query.IsWaiting());
    EXPECT_FALSE(query.GetData(&answer, 4));
    EXPECT_EQ(answer, 77u) << "a pending answer leaves the buffer as it was";
    Frame();
    // A second end while the answer is outstanding is not issued: the pending frames still count from the first.
    query.IssueEnd();
    query.IssueBegin();
    EXPECT_FALSE(query.GetData(&answer, 4));
    EXPECT_TRUE(query.IsWaiting());
    // The second frame since the first end. Had the ignored end restarted the count of 2, one
    // frame would still be left and the next read would fail.
    Frame();
    EXPECT_TRUE(query.GetData(&answer, 4));
    EXPECT_EQ(answer, pixels);
    EXPECT_FALSE(query.IsWaiting());
}

TEST_F(qgQueryTest, ADeviceWithoutTheTypeMakesNoQueryAndTheAnswersStayZero)
{
    m_Control->m_RefusedQueryTypes = {5, 6, 9};
    const uint32_t triangles[2] = {500, 7};
    // Type 6 has an answer ready although it is refused, so the zeros below come from the refusal
    // and not from an empty answer.
    m_Control->m_QueryAnswers[6] = {AnswerBytes(triangles, 8), 0};
    const struct
    {
        int32_t type;
    } rows[] = {{5}, {6}, {9}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.type);
        qgQuery query(row.type);
        query.OnResetDevice();
        EXPECT_FALSE(query.IsCreated());
        query.IssueBegin();
        query.IssueEnd();
        EXPECT_FALSE(query.IsWaiting());
        uint32_t answer = 0;
        EXPECT_FALSE(query.GetData(&answer, 4));
        EXPECT_EQ(answer, 0u);
    }
    qgVertexStatsQuery vertices;
    vertices.OnResetDevice();
    vertices.IssueBegin();
    vertices.IssueEnd();
    EXPECT_FALSE(vertices.GetData());
    EXPECT_EQ(vertices.GetRenderedTriangles(), 0u);
    EXPECT_EQ(vertices.GetExtraClippingTriangles(), 0u);
    qgResourceManagerQuery resources;
    resources.OnResetDevice();
    resources.IssueEnd();
    EXPECT_FALSE(resources.GetData());
    for (uint32_t type = 0; type < qgResourceManagerQuery::TypeCount; ++type)
        EXPECT_EQ(resources.GetStats(type).m_TotalManaged, 0u);
}

TEST_F(qgQueryTest, TheVertexStatisticsReadTheDevicesAnswerIntoTheirFigures)
{
    const uint32_t triangles[2] = {500, 7};
    // Two 32-bit counts, the rendered triangles first and the extra clipping triangles second,
    // pending for one frame.
    m_Control->m_QueryAnswers[6] = {AnswerBytes(triangles, 8), 1};
    qgVertexStatsQuery query;
    query.OnResetDevice();
    query.IssueBegin();
    query.IssueEnd();
    EXPECT_FALSE(query.GetData());
    EXPECT_EQ(query.GetRenderedTriangles(), 0u);
    Frame();
    EXPECT_TRUE(query.GetData());
    EXPECT_EQ(query.GetRenderedTriangles(), 500u);
    EXPECT_EQ(query.GetExtraClippingTriangles(), 7u);
}

TEST_F(qgQueryTest, ALossReleasesTheQueryAndForgetsTheOutstandingAnswer)
{
    // Four bytes of 1 read as 0x01010101 in either byte order. No frame is presented in this test,
    // so the first answer is still outstanding when the loss comes.
    m_Control->m_QueryAnswers[9] = {std::vector<uint8_t>(4, 1), 5};
    qgQuery query(9);
    query.OnResetDevice();
    query.IssueBegin();
    query.IssueEnd();
    ASSERT_TRUE(query.IsWaiting());
    query.OnLostDevice();
    EXPECT_FALSE(query.IsCreated());
    EXPECT_FALSE(query.IsWaiting());
    // An end on the released query has no effect, and the read after it fails.
    query.IssueEnd();
    uint32_t answer = 0;
    EXPECT_FALSE(query.GetData(&answer, 4));
    query.OnResetDevice();
    EXPECT_TRUE(query.IsCreated());
    // The query made again measures anew.
    m_Control->m_QueryAnswers[9].m_PendingFrames = 0;
    // With no pending frames the answer can be read straight after the end, without a Present.
    query.IssueBegin();
    query.IssueEnd();
    EXPECT_TRUE(query.GetData(&answer, 4));
    EXPECT_EQ(answer, 0x01010101u);
}

TEST_F(qgQueryTest, AQueryOutlivingItsDeviceIsNotReadNorReleasedIntoIt)
{
    qgQuery query(9);
    query.OnResetDevice();
    ASSERT_TRUE(query.IsCreated());
    query.IssueBegin();
    query.IssueEnd();
    // The device ends while the query still waits and without an OnLostDevice. The query is
    // destroyed at the end of this body, before TearDown destroys the engine.
    m_Engine->End3D();
    uint32_t answer = 5;
    EXPECT_FALSE(query.GetData(&answer, 4));
    EXPECT_EQ(answer, 5u);
}

// Needs no engine: the figures are written straight into the query's own statistics and then
// formatted.
TEST(qgResourceManagerQueryTest, TheByteCountsAreGroupedByThousands)
{
    const struct
    {
        uint32_t bytes;
        // Groups of three digits are counted from the right and parted by dots: 1234567 gives
        // 1.234.567, 999 has no dot, and zero still prints one digit.
        const char* text;
    } rows[] = {{999, "999"}, {1000, "1.000"}, {1234567, "1.234.567"}, {0, "0"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        qgResourceManagerQuery query;
        qgResourceStats& stats = query.GetStats(3);
        stats.m_WorkingSet = 1;
        stats.m_WorkingSetBytes = row.bytes;
        qkString out;
        query.FormatStats(3, out);
        const std::string expected = std::string("WorkingSet      : 1 (") + row.text + " bytes)\n";
        EXPECT_NE(std::string(out.c_str()).find(expected), std::string::npos) << out.c_str();
        // Searching backwards from position 0 can match only at the start, so the type line must
        // come first.
        EXPECT_EQ(std::string(out.c_str()).rfind("Type : D3DRTYPE_TEXTURE\n", 0), 0u);
    }
}

} // namespace
