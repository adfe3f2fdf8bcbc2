// Tests of the region panel: the trend of a culture from its last two population samples (no arrow for an
// unchanged population), the ring read across its end, the city indicators never shown and the tourist factor
// without citizens.
#include "gmoRegionPanel.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "simCity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(gmoRegionPanelTest, TheTrendFollowsTheLastTwoSamples)
{
    // jobs and homes each hold a culture's number, with -1 matching none. A match with the row's
    // own culture gives FLUX_FLOODING whatever the samples say: 90 after 100 is leaving in the
    // second row but flooding in the fifth. A fall from 100 to 96 still counts as steady, and two
    // empty samples do too.
    struct Case
    {
        float latest, previous;
        int32_t culture, jobs, homes, flux;
    } cases[] = {
        {100.0f, 100.0f, 0, -1, -1, gmoRegionPanel::FLUX_STEADY},
        {90.0f, 100.0f, 0, -1, -1, gmoRegionPanel::FLUX_LEAVING},
        {96.0f, 100.0f, 0, -1, -1, gmoRegionPanel::FLUX_STEADY},
        {110.0f, 100.0f, 0, -1, -1, gmoRegionPanel::FLUX_GROWING},
        {90.0f, 100.0f, 2, 2, -1, gmoRegionPanel::FLUX_FLOODING},
        {100.0f, 100.0f, 4, -1, 4, gmoRegionPanel::FLUX_FLOODING},
        {0.0f, 0.0f, 1, -1, -1, gmoRegionPanel::FLUX_STEADY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gmoRegionPanel::ComputeFlux(c.latest, c.previous, c.culture, c.jobs, c.homes), c.flux)
            << c.latest << " " << c.previous;
    // The third argument is the place after the newest sample. At 0 the newest is the ring's last
    // entry, 4, and the one before it 3; at 1 the newest is entry 0 and the previous one is found
    // across the end, again 4.
    const float ring[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    float latest = 0.0f, previous = 0.0f;
    gmoRegionPanel::LastTwoSamples(ring, 4, 0, latest, previous);
    EXPECT_FLOAT_EQ(latest, 4.0f);
    EXPECT_FLOAT_EQ(previous, 3.0f);
    gmoRegionPanel::LastTwoSamples(ring, 4, 1, latest, previous);
    EXPECT_FLOAT_EQ(latest, 1.0f);
    EXPECT_FLOAT_EQ(previous, 4.0f);
    // The factor is the second number over the first, 25 / 10 = 2.5; with no citizens it is 1 and
    // nothing is divided.
    EXPECT_FLOAT_EQ(gmoRegionPanel::DisplayFactor(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(gmoRegionPanel::DisplayFactor(10, 25), 2.5f);
}

TEST(gmoRegionPanelTest, AnUnchangedPopulationShowsNoArrowAndTheCityIndicatorsNeverShow)
{
    qoWidgetManager widgets;
    simCity city;
    // Widgets start visible, so a hidden one was hidden by the panel.
    const auto add = [&](const std::string& name) {
        qoWidget* widget = qkNEW(0, qoWidget);
        widget->SetName(name.c_str());
        widget->SetVisibleAndEnable(true);
        widgets.AddWidget(widget, nullptr);
        return widget;
    };
    add("WID_REGION");
    for (const char* arrow : {"BACK", "NORM", "BIG"})
    {
        add(std::string("WID_CITY_FLUX_DETAIL_ARRAY_SUIT_") + arrow);
        add(std::string("WID_CITY_FLUX_DETAIL_ARRAY_PREPPY_") + arrow);
    }
    qoWidget* cityGreen = add("WID_CITY_FLUX_DETAIL_SUIT_CITY_GREEN");
    qoWidget* workRed = add("WID_CITY_FLUX_DETAIL_SUIT_TRAVAIL_RED");
    // Suits stay at 40, Preppy fall from 40 to 20.
    for (float value : {40.0f, 40.0f})
        city.GetCultureSeries(2, 0).Push(value);
    // Two samples are pushed because the trend compares the last two. Preppy at half their former
    // number must show the BACK arrow.
    for (float value : {40.0f, 20.0f})
        city.GetCultureSeries(2, 1).Push(value);
    gmoRegionPanel panel;
    ASSERT_TRUE(panel.Init());
    panel.Show();
    for (const char* arrow : {"BACK", "NORM", "BIG"})
        EXPECT_FALSE(widgets.FindWidget((std::string("WID_CITY_FLUX_DETAIL_ARRAY_SUIT_") + arrow).c_str())->IsVisible())
            << arrow;
    EXPECT_TRUE(widgets.FindWidget("WID_CITY_FLUX_DETAIL_ARRAY_PREPPY_BACK")->IsVisible());
    EXPECT_FALSE(widgets.FindWidget("WID_CITY_FLUX_DETAIL_ARRAY_PREPPY_NORM")->IsVisible());
    EXPECT_FALSE(cityGreen->IsVisible());
    // This call uses up the immediate first refresh. Without it the 80 pushed next would show at
    // once.
    EXPECT_TRUE(workRed->IsVisible()) << "no jobs offered: work lacks";
    // The first update refreshes at once; after it, paused, nothing: game time adds nothing.
    panel.Tick(0);
    city.GetCultureSeries(2, 0).Push(80.0f);
    panel.Tick(0);
    EXPECT_FALSE(widgets.FindWidget("WID_CITY_FLUX_DETAIL_ARRAY_SUIT_NORM")->IsVisible());
    // Enough time has now passed for a refresh, which reads 80 after 40 as growth and shows the
    // NORM arrow.
    panel.Tick(501);
    EXPECT_TRUE(widgets.FindWidget("WID_CITY_FLUX_DETAIL_ARRAY_SUIT_NORM")->IsVisible());
}

} // namespace
