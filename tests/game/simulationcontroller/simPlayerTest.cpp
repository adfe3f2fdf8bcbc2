// Tests of the player record: money and budget, income and upkeep, buildings and inhabitants, the monthly history
// and the save block of every version.
#include "simCitizenTestSupport.h"

#include "fwkTestSupport.h"
#include "simPlayer.h"
#include "simPlayerHistoric.h"

#include <cstring>
#include <vector>

namespace {

// Checks the player record on buildings and citizens of a fake town. The fixture replaces the
// hooks for upkeep, road cost and income with simple formulas, so each test can work out the
// amounts a player must book. The block tests write a player with SavePlayer, alter the bytes or
// build an older block by hand, and read the result into a fresh player with LoadPlayer. The road
// cost is static and keeps its value between tests, so a test that depends on it sets it first.
class simPlayerTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        // The upkeep is the low four bits of the building's id, from 0 to 15: id 21 costs 5. Tests
        // repeat the same formula to get the expected sum.
        m_Hooks.m_GetUpkeepCost = [](entBase* e) { return float(simFakeTown::Of(e)->m_Id & 0xF); };
        // Reads the static at the time of the call, so a test can change the cost after the setup.
        m_Hooks.m_GetRoadUpkeep = [] { return s_RoadUpkeep; };
        // Each class id pays into one category: 11 gives 10 for housing, 10 gives 20 for jobs and
        // 3 gives 5 for activities. Other classes earn nothing.
        m_Hooks.m_ComputeIncome = [](entBase* e, float& total, float& housing, float& job, float& activity) {
            const simFakeBuilding* b = simFakeTown::Of(e);
            housing = b->m_ClassId == 11 ? 10.0f : 0.0f;
            job = b->m_ClassId == 10 ? 20.0f : 0.0f;
            activity = b->m_ClassId == 3 ? 5.0f : 0.0f;
            total = housing + job + activity;
            return true;
        };
    }
    static float s_RoadUpkeep;
};
float simPlayerTest::s_RoadUpkeep = 0.0f;

TEST_F(simPlayerTest, TheRoadUpkeepIsRoundedAndChargedOnceToPlayerOne)
{
    // Halves go up, 12.5 to 13, and 12.4 goes down to 12.
    const struct
    {
        float m_Roads;
        float m_Charged;
    } cases[] = {{12.5f, 13.0f}, {12.4f, 12.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Roads);
        s_RoadUpkeep = c.m_Roads;
        // New players for each cost, so that the expenses of the round before do not add up.
        simPlayer players[3];
        for (int32_t i = 0; i < 3; ++i)
        {
            // The index decides who pays for the roads, so it has to be set before PayUpkeep. Only
            // the player with index 1 is charged.
            players[i].SetIndex(i);
            players[i].SetMoney(1000.0f);
            players[i].PayUpkeep();
        }
        EXPECT_FLOAT_EQ(players[0].GetMoney(), 1000.0f);
        EXPECT_FLOAT_EQ(players[1].GetMoney(), 1000.0f - c.m_Charged);
        EXPECT_FLOAT_EQ(players[2].GetMoney(), 1000.0f);
        EXPECT_FLOAT_EQ(players[1].GetExpense(simPlayer::EXPENSE_UPKEEP), c.m_Charged);
        EXPECT_FLOAT_EQ(players[2].GetExpense(simPlayer::EXPENSE_UPKEEP), 0.0f);
    }
}

TEST_F(simPlayerTest, EachPlayerBooksTheUpkeepOfItsOwnBuildings)
{
    s_RoadUpkeep = 0.0f;
    simFakeBuilding& house = m_Town.AddHouse(0);
    simFakeBuilding& work = m_Town.AddWorkplace({1});
    simPlayer a;
    simPlayer b;
    // Neither index is 1, so road upkeep cannot mix with that of the buildings.
    a.SetIndex(2);
    b.SetIndex(3);
    a.AddBuilding(house.Entity());
    b.AddBuilding(work.Entity());
    a.PayUpkeep();
    b.PayUpkeep();
    EXPECT_FLOAT_EQ(a.GetExpense(simPlayer::EXPENSE_UPKEEP), float(house.m_Id & 0xF));
    EXPECT_FLOAT_EQ(b.GetExpense(simPlayer::EXPENSE_UPKEEP), float(work.m_Id & 0xF));
    // The same amount also waits as pending in the history of total expenses.
    EXPECT_FLOAT_EQ(a.GetExpenseTotalHistory().m_Pending, float(house.m_Id & 0xF));
}

TEST_F(simPlayerTest, IncomeIsBookedByCategoryWithoutTouchingTheMoney)
{
    simFakeBuilding& house = m_Town.AddHouse(0);
    simFakeBuilding& work = m_Town.AddWorkplace({1});
    simFakeBuilding& bar = m_Town.AddActivity(2);
    simPlayer p;
    p.SetMoney(100.0f);
    p.AddBuilding(house.Entity());
    p.AddBuilding(work.Entity());
    p.AddBuilding(bar.Entity());
    // 10 from the house, 20 from the workplace and 5 from the bar.
    EXPECT_EQ(p.CollectIncome(), 35);
    // Collecting only books the income; the money is still the 100 set above.
    EXPECT_FLOAT_EQ(p.GetMoney(), 100.0f);
    EXPECT_FLOAT_EQ(p.GetIncome(simPlayer::INCOME_HOUSING), 10.0f);
    EXPECT_FLOAT_EQ(p.GetIncome(simPlayer::INCOME_JOB), 20.0f);
    EXPECT_FLOAT_EQ(p.GetIncome(simPlayer::INCOME_ACTIVITY), 5.0f);
    EXPECT_FLOAT_EQ(p.GetIncomeTotal(), 35.0f);
    p.AddToBudget(7, 1.0f);
    EXPECT_FLOAT_EQ(p.GetExpenseTotal(), 0.0f) << "a category beyond the five books nothing";
}

TEST_F(simPlayerTest, BuildingsHousesAndInhabitants)
{
    simFakeBuilding& house = m_Town.AddHouse(2);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 2});
    simPlayer p;
    p.AddBuilding(house.Entity());
    p.AddBuilding(work.Entity());
    EXPECT_EQ(p.GetHouses().size(), 1u);
    // Only the first of three residents takes a job, so inhabitants and workers give different
    // counts, 3 and 1.
    Citizen(2, &house)->TakeJob(Offer(work, {}));
    Citizen(2, &house);
    Citizen(4, &house);
    EXPECT_EQ(p.CountInhabitants(), 3);
    EXPECT_EQ(p.CountInhabitantsOfCulture(2), 2);
    EXPECT_EQ(p.CountWorkers(), 1);
    int32_t counts[6];
    p.CountInhabitantsByCulture(counts);
    EXPECT_EQ(counts[2], 2);
    EXPECT_EQ(counts[4], 1);
    simFakeBuilding& other = m_Town.AddHouse(0);
    // A building the player does not own is refused and the list keeps its two entries.
    EXPECT_FALSE(p.RemoveBuilding(other.Entity()));
    EXPECT_EQ(p.GetBuildings().size(), 2u);
    // Taking away a house must clear it from the list of houses too, not just from the buildings.
    EXPECT_TRUE(p.RemoveBuilding(house.Entity()));
    EXPECT_TRUE(p.GetHouses().empty());
}

// The counts by culture, of inhabitants and of workers are the plain walk's over the houses in their order, for
// towns of every size around the walk's look-ahead (empty houses and citizens of no culture among them).
TEST_F(simPlayerTest, TheCountsOfInhabitantsAreThePlainWalksForAnyNumberOfHouses)
{
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 40});
    for (int32_t houses : {0, 1, 2, 3, 4, 5, 8, 9, 13, 40})
    {
        SCOPED_TRACE(houses);
        simPlayer p;
        int32_t expected[6] = {};
        int32_t inhabitants = 0;
        int32_t workers = 0;
        for (int32_t h = 0; h < houses; ++h)
        {
            simFakeBuilding& house = m_Town.AddHouse(h % 6);
            p.AddBuilding(house.Entity());
            // Gives h % 4 residents: houses 0, 4 and 8 are empty, and house 3 has three.
            for (int32_t r = 0; r < (h * 5) % 4; ++r)
            {
                // A remainder of 6 stands for no culture: house 6 gets such a citizen first. It
                // counts as an inhabitant but in none of the six cultures.
                const int32_t culture = (h + r) % 7 == 6 ? -1 : (h + r) % 7;
                simCitoyen* citizen = Citizen(culture, &house);
                ++inhabitants;
                if (culture >= 0)
                    ++expected[culture];
                if ((h + r) % 3 == 0)
                    citizen->TakeJob(Offer(work, {}));
                // Asks the citizen instead of assuming that TakeJob worked, so the expected number
                // holds even if a job was not taken.
                workers += citizen->HasJob() ? 1 : 0;
            }
        }
        // Filled with -1 so that the call has to write all six entries, also for a player without
        // houses, where each must be 0.
        int32_t counts[6] = {-1, -1, -1, -1, -1, -1};
        p.CountInhabitantsByCulture(counts);
        EXPECT_EQ(std::vector<int32_t>(counts, counts + 6), std::vector<int32_t>(expected, expected + 6));
        EXPECT_EQ(p.CountInhabitants(), inhabitants);
        EXPECT_EQ(p.CountWorkers(), workers);
    }
}

TEST_F(simPlayerTest, TheHistorySamplesEachMonthOnce)
{
    simPlayer p;
    p.CreateHistoric();
    ASSERT_EQ(p.GetHistoric()->GetPlayer(), &p);
    p.SetMoney(250.0f);
    p.GetHistoric()->Sample(1);
    p.SetMoney(300.0f);
    // The second sample of month 1 is ignored, although the money is now 300. Month 2 then stores
    // 300 in the next place, so the history holds 250 and 300 and the position is 2.
    p.GetHistoric()->Sample(1);
    p.GetHistoric()->Sample(2);
    EXPECT_EQ(p.GetHistoric()->GetWritePosition(), 2u);
    EXPECT_FLOAT_EQ(p.GetHistoric()->GetValue(0, 0), 250.0f);
    EXPECT_FLOAT_EQ(p.GetHistoric()->GetValue(0, 1), 300.0f);
}

std::vector<uint8_t> SavePlayer(simPlayer& p)
{
    qkStreamBin stream;
    // The mode makes Serialize write; LoadPlayer calls the same method in read mode, so both
    // directions share one layout.
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(p.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

bool LoadPlayer(simPlayer& p, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    // With no bytes the stream stays empty, which the "empty" case of the refused blocks relies
    // on.
    if (!bytes.empty())
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return p.Serialize(stream);
}

// The tail every version carries: name, spare word, index, money; then the end tag.
std::vector<uint8_t> OldPlayerBlock(uint32_t version, const std::vector<uint8_t>& middle)
{
    // The middle goes between the head and the tail: nothing for version 0, the history's bytes
    // for version 1.
    std::vector<uint8_t> b = {uint8_t(version), 0, 0, 0x80, 0xBE, 0xBE};
    b.insert(b.end(), middle.begin(), middle.end());
    const uint8_t tail[] = {4, 0, 0, 0, 'B', 'o', 'b', 0, 9, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0x7A, 0x44, 0xED, 0xED};
    b.insert(b.end(), tail, tail + sizeof tail);
    return b;
}

TEST_F(simPlayerTest, BlocksOfVersionsZeroToTwoAreRead)
{
    simPlayer source;
    source.CreateHistoric();
    // Only version 2 carries the income, so 4 is expected from it and 0 from the older two.
    source.AddIncome(1, 4.0f);
    // Name, index and money match those in the tail of OldPlayerBlock, so the same expectations
    // serve all three versions.
    source.SetName(qkString("Bob"));
    source.SetIndex(3);
    source.SetMoney(1000.0f);
    const std::vector<uint8_t> v2 = SavePlayer(source);
    // Version 1 is the history and the tail: the bytes of version 2 after its totals and series.
    qkStreamBin history;
    history.SetMode(qkSTREAM_MODE_WRITE);
    source.GetHistoric()->Serialize(history);
    const std::vector<uint8_t> historyBytes(history.GetBuffer(), history.GetBuffer() + history.GetLength());
    const struct
    {
        uint32_t m_Version;
        std::vector<uint8_t> m_Bytes;
        float m_Income;
    } cases[] = {{0, OldPlayerBlock(0, {}), 0.0f}, {1, OldPlayerBlock(1, historyBytes), 0.0f}, {2, v2, 4.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Version);
        simPlayer p;
        ASSERT_TRUE(LoadPlayer(p, c.m_Bytes));
        EXPECT_STREQ(p.GetName().c_str(), "Bob");
        EXPECT_EQ(p.GetIndex(), 3);
        EXPECT_FLOAT_EQ(p.GetMoney(), 1000.0f);
        EXPECT_FLOAT_EQ(p.GetIncome(1), c.m_Income);
        // Holds for version 0 as well, whose block contains no history: the player still has one
        // after the load.
        EXPECT_NE(p.GetHistoric(), nullptr);
    }
}

TEST(simServiceBlock, ASeriesWithItsLevelsIsReadBackAndDamagedOnesChangeNothing)
{
    simService series;
    series.SetSize(4);
    series.AddLevel();
    // Six values go into a series of size 4, so it has run past its end before it is saved. The
    // level is added first and is compared after the load as well.
    for (int i = 0; i < 6; ++i)
        series.Push(float(i));
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(series.Serialize(out));
    const std::vector<uint8_t> good(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    {
        simService back;
        qkStreamBin in;
        in.CreateCopy(good.data(), uint32_t(good.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(back.Serialize(in));
        EXPECT_EQ(back.GetPosition(), series.GetPosition());
        EXPECT_EQ(back.GetValues(), series.GetValues());
        ASSERT_NE(back.GetLevel(), nullptr);
        EXPECT_EQ(back.GetLevel()->GetValues(), series.GetLevel()->GetValues());
    }
    // The count of values differs from the size; a version 2; a chain of levels deeper than the limit.
    std::vector<uint8_t> count = good;
    // The count of values starts at byte 16 and now says 5, while the size stays 4.
    count[16] = 5;
    std::vector<uint8_t> version = good;
    version[0] = 2;
    std::vector<uint8_t> deep;
    for (uint32_t level = 0; level < simService::MAX_LEVELS + 1; ++level)
    {
        const uint8_t head[] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        deep.insert(deep.end(), head, head + sizeof head);
    }
    // Pointers, because a list of vectors would copy each of them.
    for (const std::vector<uint8_t>* bytes : {&count, &version, &deep})
    {
        simService back;
        // A size that none of the blocks holds: finding 3 afterwards, and no level, shows that a
        // failed read left the series as it was.
        back.SetSize(3);
        qkStreamBin in;
        in.CreateCopy(bytes->data(), uint32_t(bytes->size()));
        in.SetMode(qkSTREAM_MODE_READ);
        EXPECT_FALSE(back.Serialize(in));
        EXPECT_EQ(back.GetSize(), 3u);
        EXPECT_EQ(back.GetLevel(), nullptr);
    }
}

TEST_F(simPlayerTest, DamagedNewerOrOverlongBlocksAreRefused)
{
    fwkReportCatch reports;
    simPlayer source;
    source.CreateHistoric();
    const std::vector<uint8_t> good = SavePlayer(source);
    std::vector<uint8_t> newer = good;
    // Version 2 is the current one, so 3 is the first that must be refused.
    newer[0] = 3;
    std::vector<uint8_t> categories = good;
    // The count of categories follows the six bytes of the head and eight of totals; 6 is one more
    // than the five a player has.
    categories[6 + 8] = 6;
    // The first series' count of values (after totals, both category arrays and its four words): above 60.
    std::vector<uint8_t> series = good;
    // Byte 78: head 6, totals 8, two category arrays of 24 and the four words of the series. Each
    // array is a count and five floats, 4 + 5 * 4. A change to the layout before this point moves
    // the offset.
    const size_t valuesCount = 6 + 8 + 24 + 24 + 16;
    // One above the limit of 60, so the exact edge is tested.
    const uint32_t big = 61;
    std::memcpy(&series[valuesCount], &big, 4);
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    } cases[] = {{"newer", newer},
                 {"cut", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
                 {"six categories", categories},
                 {"series of 61", series},
                 {"empty", {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A new player for each case, so nothing read from one damaged block can affect the next.
        simPlayer p;
        EXPECT_FALSE(LoadPlayer(p, c.m_Bytes));
    }
}

} // namespace
