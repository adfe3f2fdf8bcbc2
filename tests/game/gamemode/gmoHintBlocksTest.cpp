// Tests of the construction hint's 35 blocks over the bundled overlay and texts: which blocks a house, a school, a
// workplace, a road type and a bridge get, the values and texts they show, the icon grids with their clamped
// counts, the descriptions' background and the whole hint laid out for a building.
#include "gmoHintBlockKinds.h"
#include "gmoHintConstructionPanel.h"
#include "gmoLeaf.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "simTransmitter.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Positions in the panel's block list, counted from 0, so they hold only as long as the panel
// builds its blocks in this order. Applying() prints the same positions counted from 1:
// kHintIdentity is 1 here and "2" there. The gaps are blocks that no test addresses by name.
enum HintBlockIndex
{
    kHintUnlock = 0,
    kHintIdentity = 1,
    kHintJobs = 2,
    kHintJobCulture = 3,
    kHintRoadIdentity = 4,
    kHintRoadUpkeep = 5,
    kHintEmissionProcurement = 6,
    kHintEmissionHealth = 7,
    kHintEmissionEducation = 10,
    kHintEmissionDetail = 14,
    kHintPower = 15,
    kHintPowerDetail = 16,
    kHintCosts = 20,
    kHintCapacity = 25,
    kHintResidenceGain = 26,
    kHintConsumption = 28,
    kHintEnd = 29,
    kHintBuildingType = 30,
    kHintBuildingService = 31,
    kHintRecruitment = 32,
    kHintDomain = 33,
    kHintResidenceIcon = 34,
};

std::string HintNarrow(const qkUniString& text)
{
    return qkToNarrow(text).c_str();
}

std::string HintTextOf(const qoWidget* widget)
{
    return widget != nullptr ? HintNarrow(widget->GetText()) : std::string("<none>");
}

// The text without its white space: a list breaks a text at its line feeds and, with a font, at its width.
std::string HintSquashed(std::string text)
{
    // Spaces have to go as well as line feeds, since a break made at the list's width can take the
    // place of a space. Both sides of a comparison must be squashed, or equal texts would differ.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    return text;
}

// The lines of a list, squashed.
std::string HintLinesOf(const qoWidgetListBox* list)
{
    if (list == nullptr)
        return "<none>";
    std::string out;
    for (int32_t i = 0; i < list->GetNbLines(); ++i)
    {
        // Only the first cell of a line carries text here; a line without that cell adds nothing.
        const qoWidget* cell = list->GetLine(i)->GetCell(0);
        out += cell != nullptr ? HintNarrow(cell->GetText()) : std::string();
    }
    return HintSquashed(out);
}

// Expected texts are read from the loaded language table, so the tests check which key a block
// picks and not its wording. It needs a live qoWidgetManager, which the fixture holds.
std::string HintTextKey(const char* key)
{
    return HintNarrow(qoWidgetManager::Get()->GetTextTable().GetText(key));
}

// The text of a key as HintLinesOf gives a list of it.
std::string HintListedKey(const char* key)
{
    // Use this form against HintLinesOf and the plain HintTextKey against a single widget's text.
    return HintSquashed(HintTextKey(key));
}

// A prototype whose components point at the test's own records (cleared before it goes).
struct HintTestPrototype
{
    // A town factor of 1 is the neutral value: with any other, such as the 2.0 of the school test,
    // the blocks show the factor in place of the impact. Each kind therefore starts at 1.
    HintTestPrototype()
    {
        for (uint32_t k = 0; k < simTransmitter::KindCount; ++k)
            m_Emitter.m_AllTownFactor[k] = 1.0f;
    }
    // Members are destroyed in reverse order, so the records below are gone before m_Prototype is.
    // Without the three nulls its destructor would run with pointers to dead members.
    ~HintTestPrototype()
    {
        m_Prototype.m_Transmitter = nullptr;
        m_Prototype.m_TransmitterJob = nullptr;
        m_Prototype.m_TransmitterHotel = nullptr;
    }
    // The emitter is attached only on request, because blocks decide by the components a prototype
    // has.
    void WithEmitter() { m_Prototype.m_Transmitter = &m_Emitter; }
    // The counts fill the cultures in order from 0, six at most: {3, 0, 0, 0, 2} gives culture 0
    // three jobs and culture 4 two. The main culture is stored as given and not worked out from
    // the counts, so a test can also pass -1 for none.
    void WithJobs(std::initializer_list<int32_t> counts, int32_t mainCulture)
    {
        int32_t c = 0;
        for (int32_t count : counts)
            m_Jobs.m_JobCulture[c++] = count;
        // The cultures not given are zeroed, so a second call on the same prototype replaces the
        // first one's counts.
        for (; c < 6; ++c)
            m_Jobs.m_JobCulture[c] = 0;
        // The sum is taken after all six cultures are written; taken earlier it could include
        // counts of a previous call.
        m_Jobs.m_TotalJob = m_Jobs.SumJobs();
        m_Jobs.m_DominantCulture = mainCulture;
        m_Prototype.m_TransmitterJob = &m_Jobs;
    }

    // Declared first and so destroyed last, which is why the destructor has to clear its pointers.
    proPrototype m_Prototype;
    simTransmitter m_Emitter;
    simTransmitterJob m_Jobs;
    simTransmitterHotel m_Hotel;
};

// Runs the real panel over the bundled overlay and texts. Tests call a block's AppliesTo and Fill
// directly, through Fills and Applying, or let the panel lay out a whole hint by moving m_Now and
// calling Update.
class gmoHintBlocksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The creators are registered before the overlay file is loaded, as loading it builds
        // widgets through them.
        qoRegisterWidgetCreators();
        m_Widgets.SetScreenSize(1024, 768, true);
        const std::filesystem::path data = std::filesystem::path(VH_DATA_DIR) / "overlay";
        // The texts must be present before a block is filled. A failed ASSERT in SetUp makes the
        // framework skip the test's body, so no test runs on a half-loaded overlay.
        ASSERT_GT(m_Widgets.GetTextTable().LoadLanguage(qkString((data / "texts").string().c_str()), qkString("uk")),
                  0u);
        ASSERT_TRUE(m_Widgets.LoadDefinitionFile(qkString((data / "overlay.ini").string().c_str())));
        // Built without an argument the panel makes its own 35 blocks; no AddBlock is needed. Init
        // comes after the overlay, since that is where the blocks find their widgets.
        m_Panel = std::make_unique<gmoHintConstructionPanel>();
        // The clock reads m_Now at each call, so a test moves time by assigning to it.
        m_Panel->SetClock([this] { return m_Now; });
        m_Panel->Init();
        // A widget of the overlay that serves as the button of the test's node in the layout test.
        m_Button = m_Widgets.FindWidget(qkString("LOW_BUTTON_CITY"), true);
    }
    // The panel goes first, while the widgets its blocks point at still exist.
    void TearDown() override { m_Panel.reset(); }

    gmoHintBlock& Block(int32_t index) { return *m_Panel->GetBlocks()[size_t(index)]; }
    // The cast to a reference throws when the block is of another class, so a shifted index fails
    // the test at once.
    template <class T> T& BlockAs(int32_t index) { return dynamic_cast<T&>(Block(index)); }
    // Fills the block as a layout would, when it applies; whether it applies.
    bool Fills(int32_t index, const proPrototype* prototype, const char* node = "")
    {
        gmoHintBlock& block = Block(index);
        // When the block doesn't apply it isn't filled and keeps its earlier texts, so tests
        // assert the result before they read a widget.
        if (!block.AppliesTo(prototype, qkString(node)))
            return false;
        block.Fill(prototype, qkString(node));
        return true;
    }
    // The blocks that apply, as a string of their numbers (1 to 35).
    std::string Applying(const proPrototype* prototype, const char* node = "")
    {
        std::string out;
        // Each block is asked on its own, without a level or a layout, so blocks of all five
        // levels can appear in the result.
        for (size_t i = 0; i < m_Panel->GetBlocks().size(); ++i)
            if (m_Panel->GetBlocks()[i]->AppliesTo(prototype, qkString(node)))
                out += (out.empty() ? "" : " ") + std::to_string(i + 1);
        return out;
    }

    qoWidgetManager m_Widgets;
    std::unique_ptr<gmoHintConstructionPanel> m_Panel;
    qoWidget* m_Button = nullptr;
    // Milliseconds of the test clock, starting above 0 so that a time of 0 can't pass for the
    // moment of a request.
    int64_t m_Now = 1000;
};

// Pins the order and levels that HintBlockIndex and the layout tests depend on. One digit stands
// for each block: the fourth is 1 for the job culture block, the last two are 4 for the domain and
// the residence icon.
TEST_F(gmoHintBlocksTest, ThirtyFiveBlocksInTheirColumnsEveryOneFoundInTheBundledOverlay)
{
    ASSERT_EQ(m_Panel->GetBlocks().size(), 35u);
    std::string levels;
    for (const auto& block : m_Panel->GetBlocks())
        levels += char('0' + block->GetLevel());
    EXPECT_EQ(levels, "00010000000000101010010010011022344");
    for (size_t i = 0; i < m_Panel->GetBlocks().size(); ++i)
    {
        // The job culture block is the one without a frame of its own; it consists of six icons,
        // checked below.
        if (i != size_t(kHintJobCulture))
        {
            EXPECT_NE(m_Panel->GetBlocks()[i]->m_Main, nullptr) << "block " << i + 1;
        }
    }
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_NE(BlockAs<gmoHintBlockJobCulture>(kHintJobCulture).m_Icons[size_t(c)], nullptr);
    // Each column takes its width from its blocks' frames, so a width of 0 would mean that none
    // was found.
    EXPECT_GT(m_Panel->GetColumnWidth(0), 0.0f);
    EXPECT_GT(m_Panel->GetColumnWidth(1), 0.0f);
    EXPECT_GT(m_Panel->GetColumnWidth(2), 0.0f);
    // The service block's frame is a copy of the type block's, with its own widgets.
    EXPECT_NE(Block(kHintBuildingService).m_Main, Block(kHintBuildingType).m_Main);
    // A list shared with the type block would be overwritten when both blocks are filled for the
    // same hint.
    EXPECT_NE(Block(kHintBuildingService).m_List, nullptr);
    EXPECT_NE(Block(kHintBuildingService).m_List, Block(kHintBuildingType).m_List);
}

// Both consumptions are a fixed part plus a part for each of the 6 inhabitants: 2 + 0.5 * 6 = 5
// and 1 + 0.25 * 6 = 2.5, shown as 2. Decimals are cut, as with the cost of 1200.9 shown as 1200.
TEST_F(gmoHintBlocksTest, AHouseOfSixNeedsFiveOfPowerAndGetsTheResidenceBlocks)
{
    HintTestPrototype house;
    house.m_Prototype.SetName(qkString("house_small"));
    house.m_Prototype.m_EntityClassID = 11;
    house.m_Prototype.m_MaxCitoyen = 6;
    house.m_Prototype.m_MonthFigures[0] = 2.0f;
    house.m_Prototype.m_MonthFigures[1] = 0.5f;
    house.m_Prototype.m_MonthFigures[2] = 1.0f;
    house.m_Prototype.m_MonthFigures[3] = 0.25f;
    house.m_Prototype.m_ConstructionCost = 1200.9f;
    // Counted from 1: 2 is the identity, 27 the residence gain, 29 the consumption, 30 the end, 34
    // the domain and 35 the residence icon. No job or emission block appears, since the house has
    // neither component.
    EXPECT_EQ(Applying(&house.m_Prototype), "2 27 28 29 30 34 35");
    ASSERT_TRUE(Fills(kHintConsumption, &house.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintConsumption).m_Text1), "5");
    EXPECT_EQ(HintTextOf(Block(kHintConsumption).m_Text2), "2");
    ASSERT_TRUE(Fills(kHintIdentity, &house.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintIdentity).m_Text1), "1200");
    // The level-1 description of the house, over two lines.
    EXPECT_EQ(HintLinesOf(Block(kHintIdentity).m_List2), HintListedKey("house_small_LVL1_HINTDETAIL"));
    ASSERT_TRUE(Fills(kHintDomain, &house.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintDomain).m_Text1), HintTextKey("RESIDENCE_TITLE_HINTDETAIL"));
}

// Checks the grid and the recruitment text from the same job counts. The text doesn't hang on the
// main culture alone: culture 1 gets one key with 8 and 5 jobs and another with -3 and 5.
TEST_F(gmoHintBlocksTest, JobIconsFollowTheCulturesCutAtTenColumnsANegativeCountAsNone)
{
    struct Case
    {
        std::initializer_list<int32_t> m_Counts;
        int32_t m_Main;
        const char* m_Grid; // per column 0 to 9: the culture's digit, '-' for none
        const char* m_RecruitmentKey;
    };
    // Icons are dealt culture by culture until ten columns are full. For {8, 5} culture 0 takes
    // eight columns and culture 1 gets the last two of its five. For {-3, 5} the negative count
    // takes no column, so culture 1 starts at column 0.
    const Case cases[] = {
        {{3, 0, 0, 0, 2}, 0, "00044-----", "RECRUTEUR_SUIT_HINTDETAIL"},
        {{0, 0, 4}, 2, "2222------", "RECRUTEUR_LITTLE_INDUSTRY_ALLAM_HINTDETAIL"},
        {{8, 5}, 1, "0000000011", "RECRUTEUR_PREPPY_HINTDETAIL"},
        {{-3, 5}, 1, "11111-----", "RECRUTEUR_LITTLE_INDUSTRY_PREPPY_HINTDETAIL"},
        {{4, 0, 0, 0, 0, 12}, 5, "0000555555", "RECRUTEUR_BOBO_HINTDETAIL"},
    };
    for (const Case& c : cases)
    {
        HintTestPrototype work;
        work.WithEmitter();
        work.WithJobs(c.m_Counts, c.m_Main);
        ASSERT_TRUE(Fills(kHintJobs, &work.m_Prototype));
        const auto& grid = BlockAs<gmoHintBlockIconGrid>(kHintJobs);
        std::string shown;
        for (int32_t column = 0; column < gmoHintBlockIconGrid::Columns; ++column)
        {
            // A column should show one culture at most. A second visible icon turns the cell into
            // '*', which matches no expected grid, so overlapping icons are caught too.
            char cell = '-';
            for (int32_t culture = 0; culture < 6; ++culture)
                if (grid.IsIconShown(culture, column))
                    cell = cell == '-' ? char('0' + culture) : '*';
            shown += cell;
        }
        EXPECT_EQ(shown, c.m_Grid) << c.m_RecruitmentKey;
        // Filled from the same prototype, so the grid and the recruiter's text are checked against
        // one set of jobs.
        ASSERT_TRUE(Fills(kHintRecruitment, &work.m_Prototype));
        EXPECT_EQ(HintLinesOf(Block(kHintRecruitment).m_List), HintListedKey(c.m_RecruitmentKey));
        // The icons stand right to left: column 1 one icon's width left of column 0.
        const qoWidget* first = grid.m_Icons[0][0];
        // The first index is the culture and the second the column, so these are neighbours in one
        // row.
        const qoWidget* second = grid.m_Icons[0][1];
        ASSERT_NE(second, nullptr);
        EXPECT_FLOAT_EQ(second->GetX(), first->GetX() - first->GetWidth());
    }
}

// Only the icon of the main culture may show. Fill chooses it, so it comes before Show.
TEST_F(gmoHintBlocksTest, TheMainCultureIconShowsWithTheHintAndHidesWithIt)
{
    HintTestPrototype work;
    work.WithEmitter();
    work.WithJobs({1, 0, 0, 3}, 3);
    auto& culture = BlockAs<gmoHintBlockJobCulture>(kHintJobCulture);
    ASSERT_TRUE(Fills(kHintJobCulture, &work.m_Prototype));
    culture.Show();
    // The block has no frame and IsVisible reports the frame, so it stays false although an icon
    // is on screen.
    EXPECT_FALSE(culture.IsVisible());
    EXPECT_TRUE(culture.m_Icons[3]->IsVisible());
    EXPECT_FALSE(culture.m_Icons[0]->IsVisible());
    culture.Hide();
    EXPECT_FALSE(culture.m_Icons[3]->IsVisible());
    // A main culture of -1 stands for none: the block doesn't apply even though there is a job.
    work.WithJobs({1}, -1);
    EXPECT_FALSE(culture.AppliesTo(&work.m_Prototype, qkString()));
}

// One emitter goes through three states: an impact with a range, a town-wide factor, and a
// town-wide addition. The detail block changes its three texts with each.
TEST_F(gmoHintBlocksTest, ASchoolShowsItsImpactWithItsWorkersOrItsTownFactor)
{
    HintTestPrototype school;
    school.WithEmitter();
    school.WithJobs({4}, 0);
    school.m_Emitter.m_Impact[3] = 12.0f;
    school.m_Emitter.m_ImpactByWorker[3] = 1.5f;
    school.m_Emitter.m_ImpactRangeMin[3] = 2460.0f;
    ASSERT_TRUE(Fills(kHintEmissionEducation, &school.m_Prototype));
    // The share per worker loses its decimals before it is multiplied: 12 + 4 * 1 = 16. With the
    // full 1.5 it would be 18.
    EXPECT_EQ(HintTextOf(Block(kHintEmissionEducation).m_Text1), "16 %");
    // Only the figures at index 3 are set, so no other service block may apply.
    EXPECT_FALSE(Block(kHintEmissionHealth).AppliesTo(&school.m_Prototype, qkString()));
    ASSERT_TRUE(Fills(kHintEmissionDetail, &school.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text1), "12 %");
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text2), "1 %");
    // The range is divided by 100 and rounded, not cut: 2460 gives 24.6 and shows as 25.
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text3), "25 " + HintTextKey("ROAD_METER_SHORT_HINT"));

    // A factor other than 1 takes the place of impact, workers and range, although those figures
    // are still set. The first two details become dashes.
    school.m_Emitter.m_AllTownFactor[3] = 2.0f;
    ASSERT_TRUE(Fills(kHintEmissionEducation, &school.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintEmissionEducation).m_Text1), "x 2.00");
    ASSERT_TRUE(Fills(kHintEmissionDetail, &school.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text1), "-");
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text2), "-");
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text3), "x 2.00");

    // The factor goes back to 1 first, so that the addition alone accounts for the town-wide range
    // text.
    school.m_Emitter.m_AllTownFactor[3] = 1.0f;
    school.m_Emitter.m_AllTownAdd[3] = 5.0f;
    ASSERT_TRUE(Fills(kHintEmissionDetail, &school.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text1), "-");
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text3), HintTextKey("RANGE_CITY"));
    // The school's type and service blocks, its domain, and no residence block.
    EXPECT_EQ(Applying(&school.m_Prototype), "2 3 4 11 15 21 22 30 31 32 33 34");
}

// Two services on one building: the detail has room for one and shows health (7 %), while the
// service text describes procurement. The order is that of the blocks, procurement before health,
// and not that of the figures, where health has the lower index.
TEST_F(gmoHintBlocksTest, TheDetailShowsTheLastServiceAndTheServiceTextTheFirst)
{
    HintTestPrototype shop;
    shop.WithEmitter();
    shop.m_Emitter.m_Impact[6] = 10.0f; // procurement
    shop.m_Emitter.m_Impact[5] = 7.0f;  // health
    ASSERT_TRUE(Fills(kHintEmissionDetail, &shop.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintEmissionDetail).m_Text1), "7 %");
    ASSERT_TRUE(Fills(kHintBuildingService, &shop.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintBuildingService).m_Text1), HintTextKey("PROCUREMENT_TITLE_HINTDETAIL"));
    EXPECT_EQ(HintLinesOf(Block(kHintBuildingService).m_List), HintListedKey("PROCUREMENT_HINTDETAIL"));
    // Each service still has its own block, so neither is lost from the hint.
    EXPECT_TRUE(Block(kHintEmissionProcurement).AppliesTo(&shop.m_Prototype, qkString()));
    EXPECT_TRUE(Block(kHintEmissionHealth).AppliesTo(&shop.m_Prototype, qkString()));
}

// Roads have no prototype; the blocks go by the node's name alone.
TEST_F(gmoHintBlocksTest, RoadTypesAndBridgesShowTheirPriceByMetre)
{
    EXPECT_EQ(Applying(nullptr, "ROADS2_TYPE1_2"), "5 6 30 31 34");
    // A name that is no road type leaves just the end and domain blocks, which shows that the road
    // blocks check the name and not merely the null prototype.
    EXPECT_EQ(Applying(nullptr, "HEALTH"), "30 34");
    ASSERT_TRUE(Fills(kHintRoadIdentity, nullptr, "ROADS2_TYPE1_2"));
    EXPECT_EQ(HintTextOf(Block(kHintRoadIdentity).m_Text1), HintTextKey("ROADS2_TYPE1_2"));
    EXPECT_EQ(HintTextOf(Block(kHintRoadIdentity).m_Text2), "3.75 " + HintTextKey("ROAD_COSTS_BYMETER_HINT"));
    EXPECT_EQ(HintLinesOf(Block(kHintRoadIdentity).m_List), HintListedKey("ROAD_2LINE_HINT"));
    // The lower-case name checks that road types are matched without regard to case.
    ASSERT_TRUE(Fills(kHintRoadUpkeep, nullptr, "roads2_type3"));
    EXPECT_EQ(HintTextOf(Block(kHintRoadUpkeep).m_Text1), "0.10 " + HintTextKey("ROAD_COSTS_BYMETER_HINT"));
    // The name without the trailing number, the road type itself, has its own description key.
    ASSERT_TRUE(Fills(kHintBuildingType, nullptr, "ROADS2_TYPE1"));
    EXPECT_EQ(HintLinesOf(Block(kHintBuildingType).m_List), HintListedKey("ROADS2_TYPE1_HINTDETAIL"));
    ASSERT_TRUE(Fills(kHintDomain, nullptr, "ROADS2_TYPE1"));
    EXPECT_EQ(HintTextOf(Block(kHintDomain).m_Text1), HintTextKey("ROADS_TITLE_HINTDETAIL"));
}

TEST_F(gmoHintBlocksTest, ADescriptionFallsBackAndItsLinesGrowTheBackground)
{
    HintTestPrototype nameless;
    nameless.m_Prototype.SetName(qkString("no_text_for_this_one"));
    ASSERT_TRUE(Fills(kHintIdentity, &nameless.m_Prototype));
    auto& identity = BlockAs<gmoHintBlockIdentity>(kHintIdentity);
    // Without a text for the prototype's name the list shows the general fallback text and isn't
    // left empty.
    EXPECT_EQ(HintLinesOf(identity.m_List2), HintListedKey("NO_HINTDETAIL_FOR_PROTOTYPE"));
    EXPECT_EQ(identity.GetShownLines(), 1);

    // Seven lines of description: four line pieces; the block ends under the last.
    identity.m_List2->Reset();
    // The line feeds alone make seven lines, whatever the font or the width of the list.
    identity.m_List2->InsertText(qkUniString(u"1\n2\n3\n4\n5\n6\n7"));
    ASSERT_EQ(identity.m_List2->GetNbLines(), 7);
    // One background piece carries two lines, rounded up: seven lines need four pieces.
    EXPECT_EQ(identity.GetShownLines(), 4);
    identity.SetDarkened(true);
    int32_t darkShown = 0;
    // The dark overlay must cover just the pieces in use; a fifth would grey an area below the
    // block.
    for (const qoWidget* dark : identity.m_DarkLines)
        darkShown += dark != nullptr && dark->IsVisible() ? 1 : 0;
    EXPECT_EQ(darkShown, 4);
    const qoWidget* fourth = identity.m_Lines[3];
    // The block's bottom follows its last shown piece, because the next block of the column is
    // placed there.
    EXPECT_FLOAT_EQ(identity.GetBottom(), fourth->GetY() + fourth->GetHeight());

    // The type block's background: seven lines need four middle pieces and the bottom under them.
    gmoHintBlock& type = Block(kHintBuildingType);
    type.m_List->Reset();
    type.m_List->InsertText(qkUniString(u"1\n2\n3\n4\n5\n6\n7"));
    // The list was changed directly and not by Fill, so the background has to be fitted again by
    // hand.
    type.FitBackground();
    int32_t pieces = 0;
    for (const qoWidget* line : type.m_BackLines)
        pieces += line != nullptr && line->IsVisible() ? 1 : 0;
    EXPECT_EQ(pieces, 4);
    // The closing piece is placed from the frame's top: the top piece's height plus four middle
    // pieces.
    EXPECT_FLOAT_EQ(type.m_BackBottom->GetY(),
                    type.m_Main->GetY() + type.m_BackTop->GetHeight() + 4.0f * type.m_BackLines[0]->GetHeight());
}

// The prototype is left at its defaults and the node name empty. That is enough for the identity
// block, but not for the road, unlock or residence blocks.
TEST_F(gmoHintBlocksTest, ABridgeIsARoadBlockAndNotAnIdentity)
{
    HintTestPrototype bridge;
    EXPECT_TRUE(Block(kHintIdentity).AppliesTo(&bridge.m_Prototype, qkString()));
    EXPECT_FALSE(Block(kHintRoadIdentity).AppliesTo(&bridge.m_Prototype, qkString()));
    EXPECT_FALSE(Block(kHintUnlock).AppliesTo(&bridge.m_Prototype, qkString())); // no technology tree here
    // The end block closes every hint, so it needs neither a prototype nor a name.
    EXPECT_TRUE(Block(kHintEnd).AppliesTo(nullptr, qkString()));
    EXPECT_FALSE(Block(kHintResidenceIcon).AppliesTo(&bridge.m_Prototype, qkString()));
    // A category hint uses a separate question: in category 0 the residence icon applies with no
    // prototype at all.
    EXPECT_TRUE(Block(kHintResidenceIcon).AppliesToCategory(0, nullptr, qkString()));
}

// Follows figures 4 and 5 into the power blocks, and a hotel's rooms into the places grid and the
// consumption.
TEST_F(gmoHintBlocksTest, PowerPlantsGetTheirProductionDetailAndHotelsTheirGuestPlaces)
{
    HintTestPrototype plant;
    plant.WithEmitter();
    plant.WithJobs({2, 2}, 0);
    plant.m_Prototype.m_MonthFigures[4] = 100.0f;
    plant.m_Prototype.m_MonthFigures[5] = 10.5f;
    ASSERT_TRUE(Fills(kHintPower, &plant.m_Prototype));
    // Four workers at 10.5 each count 10, so 100 + 4 * 10 = 140, not 142. The figure per worker is
    // cut first, as in the school's impact.
    EXPECT_EQ(HintTextOf(Block(kHintPower).m_Text1), "140");
    ASSERT_TRUE(Fills(kHintPowerDetail, &plant.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintPowerDetail).m_Text1), "100");
    EXPECT_EQ(HintTextOf(Block(kHintPowerDetail).m_Text2), "10");
    ASSERT_TRUE(Fills(kHintCosts, &plant.m_Prototype));
    // No upkeep figure is set: the block still applies and shows 0.
    EXPECT_EQ(HintTextOf(Block(kHintCosts).m_Text1), "0");
    ASSERT_TRUE(Fills(kHintDomain, &plant.m_Prototype));
    EXPECT_EQ(HintTextOf(Block(kHintDomain).m_Text1), HintTextKey("UTILITIES_TITLE_HINTDETAIL"));

    HintTestPrototype hotel;
    hotel.m_Prototype.m_EntityClassID = 28;
    // Three rooms of culture 2 fill columns 0 to 2 and two of culture 5 fill columns 3 and 4.
    // Checking columns 2, 4 and 5 tests the end of each run.
    hotel.m_Hotel.m_CultureRooms[2] = 3;
    hotel.m_Hotel.m_CultureRooms[5] = 2;
    hotel.m_Prototype.m_TransmitterHotel = &hotel.m_Hotel;
    hotel.m_Prototype.m_MonthFigures[1] = 1.0f;
    ASSERT_TRUE(Fills(kHintCapacity, &hotel.m_Prototype));
    const auto& grid = BlockAs<gmoHintBlockIconGrid>(kHintCapacity);
    EXPECT_TRUE(grid.IsIconShown(2, 2));
    EXPECT_TRUE(grid.IsIconShown(5, 4));
    EXPECT_FALSE(grid.IsIconShown(5, 5));
    ASSERT_TRUE(Fills(kHintConsumption, &hotel.m_Prototype));
    // The five rooms count as the inhabitants do for a house: 1.0 * 5 = 5.
    EXPECT_EQ(HintTextOf(Block(kHintConsumption).m_Text1), "5");
    EXPECT_TRUE(Block(kHintResidenceGain).AppliesTo(&hotel.m_Prototype, qkString()));
}

// Takes the real blocks through the panel's own path: a request, levels rising with the clock, the
// cut to level 0 for lack of money, and hiding.
TEST_F(gmoHintBlocksTest, AHouseRestingOnItsButtonGrowsItsHintInColumnZero)
{
    HintTestPrototype house;
    house.m_Prototype.SetName(qkString("house_small"));
    house.m_Prototype.m_EntityClassID = 11;
    house.m_Prototype.m_MaxCitoyen = 4;
    house.m_Prototype.m_MonthFigures[0] = 1.0f;
    gmoLeaf node;
    node.m_Name = "house_small";
    node.m_Prototype = &house.m_Prototype;
    node.m_Button = m_Button;
    m_Panel->Reset();
    // The -1 asks for a building's hint and not a category's; the two zeros are the anchor, which
    // a building doesn't use because it stands at its button.
    m_Panel->ShowHint(&node, 0.0f, 0.0f, -1, false);
    // 2100 after the request, just past the first delay of 2000, so only level 0 is open.
    m_Now = 3100;
    m_Panel->Update();
    EXPECT_TRUE(Block(kHintIdentity).IsVisible());
    EXPECT_TRUE(Block(kHintResidenceGain).IsVisible());
    EXPECT_FALSE(Block(kHintConsumption).IsVisible()); // level 1
    EXPECT_FLOAT_EQ(Block(kHintIdentity).m_Main->GetY(), m_Panel->GetTopLimit());
    // Stacked one under the other in the table's order.
    EXPECT_FLOAT_EQ(Block(kHintResidenceGain).m_Main->GetY(), Block(kHintIdentity).GetBottom());
    // 10100 after the request is past the last delay of 10000, and one Update is enough to climb
    // all the remaining levels.
    m_Now = 11100;
    m_Panel->Update();
    EXPECT_EQ(m_Panel->GetLevel(), 4);
    EXPECT_TRUE(Block(kHintConsumption).IsVisible());
    EXPECT_TRUE(Block(kHintDomain).IsVisible());
    EXPECT_TRUE(Block(kHintResidenceIcon).IsVisible());
    // Level 4 stands in the third column, so it must start beyond the right edge of the first.
    EXPECT_GT(Block(kHintDomain).m_Main->GetX(), Block(kHintIdentity).m_Main->GetX() + Block(kHintIdentity).GetWidth());
    // Not affordable: level 0 only, greyed.
    node.m_PriceAvailable = false;
    // The level reached is still 4, yet a missing price limits the hint to level 0.
    m_Panel->ShowHint(&node, 0.0f, 0.0f, -1, false);
    EXPECT_TRUE(Block(kHintIdentity).IsVisible());
    EXPECT_FALSE(Block(kHintDomain).IsVisible());
    EXPECT_TRUE(Block(kHintIdentity).m_Dark->IsVisible());
    node.m_PriceAvailable = true;
    // Update notices the price by itself; no new request is needed to lift the grey.
    m_Panel->Update();
    EXPECT_FALSE(Block(kHintIdentity).m_Dark->IsVisible());
    m_Panel->HideHint();
    EXPECT_FALSE(Block(kHintIdentity).IsVisible());
}

} // namespace
