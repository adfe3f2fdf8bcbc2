// Tests of the curve widget: its keys and their checks, the frame clock that shifts it, and what it draws.
#include "qoGraphicCurve.h"
#include "../qoOverlayDrawFixture.h"
#include "qgQuadRenderer.h"
#include "qoControlTestSupport.h"
#include "qoWidgetCreators.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a curve widget from definition text, then checks what the keys left in its qoCurveData,
// how frames move the samples on and how many lines a draw adds. Load writes the keys into an ini
// file, has the manager read it and finds the widget by its section name. Time comes from m_Clock,
// handed to the manager in SetUp, so a frame lasts as long as the test says.
class qoGraphicCurveTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        qoRegisterWidgetCreators();
        m_Widgets->SetClock(&m_Clock);
    }
    // Returns null when the section gives no widget or one of another type, since the cast is
    // dynamic. The keys go at the end of the section, so each needs its own line end.
    qoGraphicCurve* Load(const std::string& keys)
    {
        m_Widgets->Init(1024, 768);
        const std::string text =
            "[C]\nTYPE = CURVE\nPARENT = ROOT\nSIZE = 100 100 101 21\nVISIBLE = 1\nENABLE = 1\n" + keys;
        EXPECT_TRUE(m_Widgets->LoadDefinitionFile(Ini("c.ini", text).c_str()));
        return dynamic_cast<qoGraphicCurve*>(m_Widgets->FindWidget("C"));
    }
    uint32_t LinesDrawn(qoGraphicCurve& curve)
    {
        // The cursor counts line vertices, two to a line, so only its growth matters: 14 more
        // vertices are 7 lines.
        const uint32_t before = m_Engine->GetQuadRenderer().GetLineCursor();
        curve.Draw();
        return (m_Engine->GetQuadRenderer().GetLineCursor() - before) / 2;
    }
    qoStepClock m_Clock;
};

} // namespace

TEST_F(qoGraphicCurveTest, KeysAreReadInOrderAndChecked)
{
    // Made before Load, because the warnings are reported while the definition file is read.
    qoWarningCatch log;
    qoGraphicCurve* curve = Load("GC_MIN_SCALE = -10\nGC_MAX_SCALE = 10\nGC_SAMPLES_PER_CURVE = 50\nGC_NB_CURVES = 2\n"
                                 "GC_UPDATE_TIME = 250\nGC_CURVE1_VISIBLE = 1\nGC_CURVE1_COLOR = 0 255 0 128\n"
                                 "GC_CURVE0_COLOR = 255 0 0 255\n");
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    const qoCurveData& data = curve->GetData();
    EXPECT_EQ(data.GetSeriesCount(), 2u);
    EXPECT_EQ(data.GetSeries(1)->GetSampleCount(), 50u);
    EXPECT_EQ(data.GetScaleMinimum(), -10);
    EXPECT_FLOAT_EQ(data.GetPeriod(), 250.0f);
    EXPECT_TRUE(data.GetSeries(1)->m_Visible);
    // The key lists red, green, blue, alpha and the colour is kept as ARGB: 0 255 0 128 becomes 80
    // 00 FF 00.
    EXPECT_EQ(data.GetSeries(1)->GetColor(), 0x8000FF00u);
    // No VISIBLE key: the colour is not read and the series stays hidden.
    EXPECT_FALSE(data.GetSeries(0)->m_Visible);
    EXPECT_EQ(data.GetSeries(0)->GetColor(), 0u);

    const struct
    {
        const char* m_Keys;
        const char* m_Key;
    } refused[] = {
        {"GC_NB_CURVES = 17\n", "GC_NB_CURVES"},
        {"GC_NB_CURVES = -1\n", "GC_NB_CURVES"},
        {"GC_SAMPLES_PER_CURVE = 4097\n", "GC_SAMPLES_PER_CURVE"},
        {"GC_SAMPLES_PER_CURVE = -1\n", "GC_SAMPLES_PER_CURVE"},
        {"GC_UPDATE_TIME = 0\n", "GC_UPDATE_TIME"},
        {"GC_UPDATE_TIME = NaN\n", "GC_UPDATE_TIME"},
        {"GC_MAX_SCALE = NaN\n", "GC_MAX_SCALE"},
    };
    for (const auto& c : refused)
    {
        // Lines() is one static list, so without this clear the count of 1 below would fail from
        // the second refused key on.
        log.Lines().clear();
        qoGraphicCurve* loaded = Load(c.m_Keys);
        ASSERT_NE(loaded, nullptr) << c.m_Keys;
        // A refused value is dropped, not clamped: 17 series leave 0, and a period of 0 leaves the
        // starting 1000.
        EXPECT_EQ(loaded->GetData().GetSeriesCount(), 0u) << c.m_Keys;
        EXPECT_EQ(loaded->GetData().GetSampleCount(), 0) << c.m_Keys;
        EXPECT_FLOAT_EQ(loaded->GetData().GetPeriod(), 1000.0f) << c.m_Keys;
        ASSERT_EQ(log.Lines().size(), 1u) << c.m_Keys;
        EXPECT_NE(log.Lines()[0].find(std::string("[C] ") + c.m_Key), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(qoGraphicCurveTest, TheFrameTimeShiftsTheCurve)
{
    qoGraphicCurve* curve = Load("GC_NB_CURVES = 1\nGC_SAMPLES_PER_CURVE = 4\nGC_AUTO_SCALE = 1\n");
    qoCurveData& data = curve->GetData();
    // With 4 samples the new value goes in at index 3, and one shift carries it to index 2.
    data.SetValue(0, 7);
    m_Widgets->Process(); // the first frame shifts at once
    EXPECT_EQ(data.GetSample(0, 2), 7);
    for (int frame = 0; frame < 3; ++frame)
    {
        data.SetValue(0, 7);
        m_Clock.m_Now += 1000;
        m_Widgets->Process();
    }
    // Four shifts have pushed the starting zeros out, so 7 is the only value left. The automatic
    // scale widens the empty range 7 to 7 into 7 to 8.
    EXPECT_EQ(data.GetSample(0, 0), 7);
    EXPECT_EQ(data.GetScaleMinimum(), 7);
    EXPECT_EQ(data.GetScaleMaximum(), 8);
    // 400 is short of the default period of 1000, so nothing shifts and the time waits in the
    // accumulator.
    m_Clock.m_Now += 400;
    m_Widgets->Process();
    EXPECT_FLOAT_EQ(data.GetAccumulator(), 400.0f);
}

TEST_F(qoGraphicCurveTest, DrawsTheZeroLineAndTheVisibleSeries)
{
    const struct
    {
        const char* m_Keys;
        uint32_t m_Lines;
    } cases[] = {
        // The zero line, then samples - 2 segments per visible series.
        {"GC_MIN_SCALE = -10\nGC_MAX_SCALE = 10\n", 1 + 2 * 3},
        {"GC_MIN_SCALE = 1\nGC_MAX_SCALE = 10\n", 2 * 3},
        {"GC_MIN_SCALE = -10\nGC_MAX_SCALE = 10\nGC_CURVE1_VISIBLE = 0\n", 1 + 3},
        // An empty fixed scale is drawn with the data's own range (0 to 1 here, the zero line at the top).
        {"", 1 + 2 * 3},
        {"GC_MIN_SCALE = 5\nGC_MAX_SCALE = 5\n", 1 + 2 * 3},
        {"GC_MIN_SCALE = -10\nGC_MAX_SCALE = 10\nGC_SAMPLES_PER_CURVE = 2\n", 1},
    };
    for (const auto& c : cases)
    {
        // The case's keys come last and override the ones set here: GC_SAMPLES_PER_CURVE = 2
        // replaces the 5 and leaves 2 - 2 = 0 segments, the zero line alone.
        qoGraphicCurve* curve = Load(std::string("GC_NB_CURVES = 2\nGC_SAMPLES_PER_CURVE = 5\nGC_CURVE0_VISIBLE = 1\n"
                                                 "GC_CURVE1_VISIBLE = 1\n") +
                                     c.m_Keys);
        EXPECT_EQ(LinesDrawn(*curve), c.m_Lines) << c.m_Keys;
    }
    qoGraphicCurve* curve = Load("GC_NB_CURVES = 1\nGC_SAMPLES_PER_CURVE = 5\nGC_CURVE0_VISIBLE = 1\n"
                                 "GC_MIN_SCALE = -10\nGC_MAX_SCALE = 10\n");
    int32_t low = 0, high = 0;
    // No draw is needed before asking for the scale, and a fixed range that is not empty comes
    // back as given.
    ASSERT_TRUE(curve->GetDrawnScale(low, high));
    EXPECT_EQ(low, -10);
    EXPECT_EQ(high, 10);
}
