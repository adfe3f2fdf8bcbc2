// Tests of the statistics overlay: its parts and their places, the published switches, the log and the queries.
#include "qgStats.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgStatsQueries.h"
#include "qkMem.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "vhFontFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The engine on its null device with a loaded debug font (8-pixel lines), and a folder for the files.
class qgStatsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed fatal assertion here skips the test body, but TearDown still runs and destroys
        // the engine.
        ASSERT_TRUE(m_Temp.Make("qgStatsTest"));
        m_Engine = qgEngineDx::Create();
        const std::string path = (m_Temp.Path() / "debug.fnt").string();
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(path));
        m_Font = qgFontDx::Create(path.c_str(), 32, 1, 3);
        ASSERT_NE(m_Font, nullptr);
        m_Engine->SetDebugFont(m_Font);
        m_Stats = m_Engine->GetStats();
        ASSERT_NE(m_Stats, nullptr);
    }
    // The engine owns its debug font.
    void TearDown() override { qgEngineDx::Destroy(); }
    // A copy of what a text record holds, so the values stay readable whatever later happens to
    // the draw list.
    struct Text
    {
        std::string text;
        uint32_t colour;
        float x;
        float y;
    };
    // Filters the engine's draw list down to its text records and keeps their order. The tests
    // lean on that order: a shadow comes before its white copy, and the overlay comes after the
    // reports.
    std::vector<Text> Texts() const
    {
        std::vector<Text> texts;
        for (const qgDrawRecord& draw : m_Engine->GetDrawList())
            if (draw.m_Kind == qgDrawRecord::Kind_Text)
                texts.push_back({draw.m_Text.c_str(), draw.m_Colour, draw.m_X, draw.m_Y});
        return texts;
    }
    // The white copy of the first text that starts with the prefix, or null.
    static const Text* FindWhite(const std::vector<Text>& texts, const std::string& prefix)
    {
        // A search from the end limited to position 0 can match only at the start of the text. The
        // colour condition passes over the black shadow, which carries the same string. The result
        // points into the vector given, so that vector must stay alive and unchanged while the
        // pointer is in use.
        for (const Text& t : texts)
            if (t.colour == 0xFFFFFFFFu && t.text.rfind(prefix, 0) == 0)
                return &t;
        return nullptr;
    }

    vhTempFolder m_Temp;
    qgEngineDx* m_Engine = nullptr;
    qgFontDx* m_Font = nullptr;
    qgStats* m_Stats = nullptr;
};

TEST_F(qgStatsTest, TheFrameRateAloneIsOneLineInWhiteOverItsBlackShadow)
{
    m_Stats->SetFlags(1);
    m_Stats->Draw();
    const std::vector<Text> texts = Texts();
    // One line gives two records. The shadow is drawn first at (6, 1) and the white text second at
    // (5, 0), one pixel up and to the left, so the white lies on top.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].colour, 0xFF000000u);
    EXPECT_EQ(texts[0].x, 6.0f);
    EXPECT_EQ(texts[0].y, 1.0f);
    EXPECT_EQ(texts[1].colour, 0xFFFFFFFFu);
    EXPECT_EQ(texts[1].x, 5.0f);
    EXPECT_EQ(texts[1].y, 0.0f);
    EXPECT_EQ(texts[0].text, texts[1].text);
    // The figures read zero on an engine that has not run a scene; the leading blank and the
    // newline belong to the text.
    EXPECT_EQ(texts[1].text, " 0.0 fps   0.00 ms\n");
}

TEST_F(qgStatsTest, EachOverlayPartAppendsItsLinesInBitOrder)
{
    struct Case
    {
        uint32_t flags;
        std::vector<std::string> starts;
    };
    // The flags 2, 4 and 8 are tried alone, then bits 0 and 2 together, where the frame rate must
    // come before the primitive count.
    const Case cases[] = {
        {2, {"nTri  =     0 (0.00 MTri/sec)\n"}},
        {4, {"nPrim = "}},
        {8, {"Used VideoMem = ", "Texture in video  = ", "Texture in system = "}},
        {1 | 4, {" 0.0 fps", "nPrim = "}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        m_Stats->SetFlags(c.flags);
        m_Stats->Draw();
        const std::string overlay = m_Stats->GetOverlayText().c_str();
        // Each search starts where the last match ended, so the parts must be present and also in
        // the listed order. For the flags 1 | 4, an "nPrim = " standing before the frame rate
        // would not be found.
        size_t from = 0;
        for (const std::string& start : c.starts)
        {
            const size_t at = overlay.find(start, from);
            ASSERT_NE(at, std::string::npos) << start << " in " << overlay;
            from = at + start.size();
        }
    }
}

TEST_F(qgStatsTest, TheBankFlagAloneDrawsNothing)
{
    // 16 is bit 4, the switch published as qgStats/Bank. It adds no overlay line and no text of
    // its own.
    m_Stats->SetFlags(16);
    m_Stats->Draw();
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(m_Stats->GetOverlayText().IsEmpty());
}

TEST_F(qgStatsTest, TheSurfaceReportStartsBelowTheAllocatorTable)
{
    // 32 is bit 5, the allocator table, and 128 is bit 7, the surface report. No overlay part is
    // on, so the table starts at the top of the screen.
    m_Stats->SetFlags(32 | 128);
    m_Stats->Draw();
    const std::vector<Text> texts = Texts();
    const Text* header = FindWhite(texts, " ________________");
    const Text* total = FindWhite(texts, "  Total            : ");
    const Text* report = FindWhite(texts, "Type : D3DRTYPE_SURFACE\nBytesDownloaded : 0 bytes\n");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(total, nullptr);
    ASSERT_NE(report, nullptr);
    // The vertical distances are checked in multiples of the font's line height, which must not be
    // zero or the comparisons would prove nothing.
    const float line = float(m_Font->GetNominalSize());
    ASSERT_GT(line, 0.0f);
    EXPECT_EQ(header->y, 0.0f);
    // The totals close the table; the report leaves one line free below them.
    EXPECT_EQ(report->y, total->y + 2.0f * line);
    for (const Text& t : texts)
    {
        // Leaves out the report by its address and the report's shadow by its prefix, since the
        // shadow is a separate record with the same text. Each other text must lie above the
        // report.
        if (&t != report && t.text.rfind("Type : ", 0) != 0)
        {
            EXPECT_LT(t.y, report->y) << t.text;
        }
    }
    // Only the report of type 1 is drawn.
    uint32_t reports = 0;
    for (const Text& t : texts)
        reports += t.text.rfind("Type : ", 0) == 0 ? 1 : 0;
    // One report counts twice, as its black and its white copy; a report of another type would
    // raise the sum to 4.
    EXPECT_EQ(reports, 2u);
}

TEST_F(qgStatsTest, ResourceReportsFollowTheOverlayAndEachOtherSixLinesApart)
{
    // Bit 0 gives the overlay one line, bit 9 switches on the texture report and bit 12 the vertex
    // buffer report.
    m_Stats->SetFlags(1 | (1u << 9) | (1u << 12));
    m_Stats->Draw();
    const std::vector<Text> texts = Texts();
    const Text* textures = FindWhite(texts, "Type : D3DRTYPE_TEXTURE\n");
    const Text* buffers = FindWhite(texts, "Type : D3DRTYPE_VERTEXBUFFER\n");
    ASSERT_NE(textures, nullptr);
    ASSERT_NE(buffers, nullptr);
    const float line = float(m_Font->GetNominalSize());
    uint32_t extent[2] = {0, 0};
    // Measures the overlay text with the font itself, so the expected position follows the real
    // text and is not a fixed number. A result of 0 means success, and the second value of the
    // extent is the height.
    ASSERT_EQ(m_Font->GetTextExtent(m_Stats->GetOverlayText().c_str(), extent, 0, 0xFFFFFFFFu), 0u);
    const float overlay = float(extent[1]);
    ASSERT_GT(overlay, 0.0f);
    EXPECT_EQ(textures->y, overlay + line);
    // With lines of 8 pixels and an overlay of height h, the texture report stands at h + 8 and
    // the buffer report 48 pixels further down, at h + 56.
    EXPECT_EQ(buffers->y, textures->y + 6.0f * line);
    // The overlay is drawn last.
    EXPECT_EQ(texts.back().y, 0.0f);
}

TEST_F(qgStatsTest, TheEngineDrawsTheOverlayAtEndSceneOnlyWhileTheDisplayIsOnWithTheDebugFont)
{
    m_Stats->SetFlags(1);
    // The frame rate flag is set, but with the display off the end of the scene must add no text.
    m_Engine->SetStatsDisplay(false);
    m_Engine->BeginScene();
    m_Engine->EndScene();
    EXPECT_TRUE(Texts().empty());
    // Turns the display on again, so the next scene adds the shadow and the white line.
    m_Engine->ShowFrameRate(true);
    m_Engine->BeginScene();
    m_Engine->EndScene();
    EXPECT_EQ(Texts().size(), 2u);
    m_Engine->SetDebugFont(nullptr);
    // The engine owned the font it has just been told to drop, so the fixture gives up its pointer
    // as well.
    m_Font = nullptr;
    m_Engine->BeginScene();
    m_Engine->EndScene();
    // These are still the two texts of the scene before, which stay in the draw list. An overlay
    // drawn without the font would make four.
    EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(qgStatsTest, WriteLogAppendsTheTextAndWritesNothingWhenItIsEmpty)
{
    // The log is written under a relative name into the current folder, so the process moves into
    // the temporary folder for the test. The checks made in between are non-fatal ones, so a
    // failing check still reaches the line that moves back.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(m_Temp.Path());
    const std::filesystem::path log = m_Temp.Path() / "EngineStats.log";
    m_Stats->WriteLog();
    EXPECT_FALSE(std::filesystem::exists(log));
    m_Stats->GetLogText().Assign("first");
    m_Stats->WriteLog();
    EXPECT_TRUE(m_Stats->GetLogText().IsEmpty());
    // The write before emptied the text, so this one must add nothing, not even a blank line
    // between "first" and "second".
    m_Stats->WriteLog();
    m_Stats->GetLogText().Assign("second");
    m_Stats->WriteLog();
    std::filesystem::current_path(old);
    std::ifstream in(log);
    std::stringstream content;
    content << in.rdbuf();
    // Each write that has text ends it with a newline and appends it to what the file already
    // holds.
    EXPECT_EQ(content.str(), "first\nsecond\n");
}

TEST_F(qgStatsTest, TheQueriesAreReleasedAtALossAndMadeAgainAtAReset)
{
    qgResourceManagerQuery* query = m_Stats->GetResourceQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(query->IsCreated());
    // Issuing the end leaves the query waiting for its answer, so the loss below has a state to
    // clear.
    query->IssueEnd();
    EXPECT_TRUE(query->IsWaiting());
    m_Stats->OnLostDevice();
    EXPECT_FALSE(query->IsCreated());
    EXPECT_FALSE(query->IsWaiting());
    EXPECT_FALSE(m_Stats->GetVertexStatsQuery()->IsCreated());
    // A query that is not created ignores the call: it does not start to wait, and it has no data
    // to give.
    query->IssueEnd();
    EXPECT_FALSE(query->IsWaiting());
    EXPECT_FALSE(query->GetData());
    m_Stats->OnResetDevice();
    EXPECT_TRUE(query->IsCreated());
    EXPECT_TRUE(m_Stats->GetVertexStatsQuery()->IsCreated());
    // A query made again answers nothing before its end is issued.
    EXPECT_FALSE(query->GetData());
    query->IssueEnd();
    // After the end is issued the null device answers at the first request, and taking the answer
    // ends the wait.
    EXPECT_TRUE(query->GetData());
    EXPECT_FALSE(query->IsWaiting());
}

TEST_F(qgStatsTest, TheResourceQueryAnswersFromWhatTheDeviceHolds)
{
    qgResourceManagerQuery* query = m_Stats->GetResourceQuery();
    // The engine may hold buffers of its own, so the test compares with the count found here and
    // not with a fixed number.
    const uint32_t before = m_Engine->GetDevice().GetBufferCount(false);
    pfRenderBuffer* buffer = nullptr;
    ASSERT_EQ(m_Engine->GetDevice().CreateVertexBuffer(64, 0, 0, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
    query->IssueEnd();
    ASSERT_TRUE(query->GetData());
    // The index is the Direct3D resource type: 6 is the vertex buffer, 3 the texture and 1 the
    // surface.
    EXPECT_EQ(query->GetStats(6).m_TotalManaged, before + 1);
    EXPECT_EQ(query->GetStats(3).m_WorkingSetBytes, m_Engine->GetUsedTextureMem());
    EXPECT_EQ(query->GetStats(1).m_TotalBytes, 0u);
    m_Engine->GetDevice().ReleaseBuffer(buffer);
    // The query goes through another round, and its answer no longer counts the buffer just
    // released.
    query->IssueEnd();
    ASSERT_TRUE(query->GetData());
    EXPECT_EQ(query->GetStats(6).m_TotalManaged, before);
}

TEST(qgResourceManagerQueryTest, TheReportOfATypeGroupsItsByteCounts)
{
    // Formatting works from the figures in the query alone, so neither an engine nor a device is
    // needed here.
    qgResourceManagerQuery query;
    qgResourceStats& stats = query.GetStats(6);
    stats.m_ApproxBytesDownloaded = 999;
    stats.m_NumUsed = 3;
    stats.m_NumUsedInVidMem = 2;
    stats.m_WorkingSet = 4;
    stats.m_WorkingSetBytes = 12345;
    stats.m_TotalManaged = 5;
    stats.m_TotalBytes = 12345678;
    // The text starts with an "x" to show that the report is appended and does not replace what is
    // there.
    qkString out("x");
    query.FormatStats(6, out);
    // Byte counts get a dot before each group of three digits: 12345 becomes 12.345 and 12345678
    // becomes 12.345.678, while 999 has none.
    EXPECT_STREQ(out.c_str(),
                 "xType : D3DRTYPE_VERTEXBUFFER\nBytesDownloaded : 999 bytes\nNumUsed         : 3\n"
                 "NumUsedInVidMem : 2\nWorkingSet      : 4 (12.345 bytes)\nTotalManaged    : 5 (12.345.678 "
                 "bytes)\n\n");
    EXPECT_STREQ(qgResourceManagerQuery::GetTypeName(1), "D3DRTYPE_SURFACE");
    EXPECT_STREQ(qgResourceManagerQuery::GetTypeName(7), "D3DRTYPE_INDEXBUFFER");
    // 8 lies past the last named type and gives an empty string, not null.
    EXPECT_STREQ(qgResourceManagerQuery::GetTypeName(8), "");
}

// The switches as the editor and the debug menu reach them.
class qgStatsPropertyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test runs between a start and a stop of the property manager, without an engine.
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }
};

TEST_F(qgStatsPropertyTest, EachSwitchReadsAndWritesItsBit)
{
    // The position in the array is the bit number: "qgStats/Texture" at index 9 stands for the
    // mask 1 << 9. The loop below runs to FlagCount, so a new flag needs its name here at the
    // matching place.
    const char* const names[] = {
        "qgStats/Fps",          "qgStats/NbTri",       "qgStats/Prim",          "qgStats/Memory",
        "qgStats/Bank",         "qgStats/Allocator",   "qgStats/NodeAllocator", "qgStats/Surface",
        "qgStats/Volume",       "qgStats/Texture",     "qgStats/VolumeTexture", "qgStats/CubeTexture",
        "qgStats/VertexBuffer", "qgStats/IndexBuffer",
    };
    qgStats stats;
    // A new object starts with all its switches on, so each variable is expected to read "1"
    // before it is changed.
    EXPECT_EQ(stats.GetFlags(), qgStats::AllFlags);
    for (uint32_t bit = 0; bit < qgStats::FlagCount; ++bit)
    {
        SCOPED_TRACE(names[bit]);
        qpVariable* variable = stats.FindVariable(names[bit]);
        ASSERT_NE(variable, nullptr);
        qkString text;
        ASSERT_TRUE(variable->ToString(text));
        EXPECT_STREQ(text.c_str(), "1");
        ASSERT_TRUE(variable->FromString(qkString("0")));
        // Only the one bit may go: for bit 2 the flags become AllFlags without 4. Writing "1"
        // further down restores it, so each round starts from the full set again.
        EXPECT_EQ(stats.GetFlags(), qgStats::AllFlags & ~(1u << bit));
        qkString cleared;
        ASSERT_TRUE(variable->ToString(cleared));
        EXPECT_STREQ(cleared.c_str(), "0");
        ASSERT_TRUE(variable->FromString(qkString("1")));
        EXPECT_EQ(stats.GetFlags(), qgStats::AllFlags);
    }
    EXPECT_EQ(stats.FindVariable("qgStats/Unknown"), nullptr);
}

TEST_F(qgStatsPropertyTest, RegistrationPutsTheSetsInTheRegistryOnce)
{
    qgRegisterGraphicsPropertySets();
    // The count is taken after the first registration, so the comparison shows only what the
    // second one adds, which must be nothing.
    const size_t count = qpPropertyManager::Get()->GetClasses().size();
    qgRegisterGraphicsPropertySets();
    EXPECT_EQ(qpPropertyManager::Get()->GetClasses().size(), count);
    bool found = false;
    // Registering adds no duplicate, but that alone does not show the set is there, so it is
    // looked up by its address as a base class pointer.
    for (qpBasePropertySet* set : qpPropertyManager::Get()->GetClasses())
        found = found || set == static_cast<qpBasePropertySet*>(qgStats::GetPropertySet());
    EXPECT_TRUE(found);
}

} // namespace

// The overlay's two queries are made again on the device that Begin3D starts, before any reset: the started
// device's answers reach them (its vertex statistics and its resources), not the first stand-in's.
TEST(qgStatsStartedDeviceTest, TheQueriesAreMadeOnTheStartedDeviceAtItsCreation)
{
    pfNullMachine machine = pfDefaultNullMachine();
    // The prepared answer is eight bytes long and holds two 32-bit numbers. They come back below
    // as 777 rendered triangles and 0 extra clipping triangles.
    const uint32_t primitives[2] = {777, 0};
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), primitives, 8);
    machine.m_Control->m_QueryAnswers[6] = {bytes, 0};
    qgEngineDx* engine = qgEngineDx::Create();
    // The machine is set before InitDirect3D and Begin3D, so the device they start is the one that
    // carries the prepared answer.
    engine->UseNullMachine(machine);
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    qgVertexStatsQuery* vertices = engine->GetStats()->GetVertexStatsQuery();
    ASSERT_TRUE(vertices->IsCreated());
    // No drawing is needed between begin and end, because the machine gives its prepared answer
    // and counts nothing. If the query still belonged to the device used before Begin3D, 777 would
    // not come back.
    vertices->IssueBegin();
    vertices->IssueEnd();
    ASSERT_TRUE(vertices->GetData());
    EXPECT_EQ(vertices->GetRenderedTriangles(), 777u);
    EXPECT_EQ(vertices->GetExtraClippingTriangles(), 0u);
    // The resource statistics count the started device's buffers.
    qgResourceManagerQuery* resources = engine->GetStats()->GetResourceQuery();
    pfRenderBuffer* buffer = nullptr;
    // Counted on the started device just before a buffer is added, so that buffers the engine made
    // while starting do not matter.
    const uint32_t before = engine->GetDevice().GetBufferCount(false);
    ASSERT_EQ(engine->GetDevice().CreateVertexBuffer(64, 0, 0, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
    resources->IssueEnd();
    ASSERT_TRUE(resources->GetData());
    EXPECT_EQ(resources->GetStats(6).m_TotalManaged, before + 1);
    engine->GetDevice().ReleaseBuffer(buffer);
    qgEngineDx::Destroy();
}
