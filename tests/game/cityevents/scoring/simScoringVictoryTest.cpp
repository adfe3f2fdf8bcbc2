// Tests of the scoring objectives and victories: the two progress rules, the combination with alternates, the
// figures of each update, the building counts, the parameter records of the categories and the saved records.
#include "simScoringVictory.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "simScoringEntity.h"
#include "simScoringObj_BuildingCategory.h"
#include "simScoringObj_BuildingPrototype.h"
#include "simScoringObj_Culture.h"
#include "simScoringObj_Satisfaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Works on objectives and victories directly, without the scoring module, so no timer, medal or
// hook is involved. A figure enters an objective through SetCurrent or one of the victory's Update
// calls, becomes a progress there by the rule of its category, and is then combined into the
// victory's progress. Building objectives keep a count in their parameter and use that as the
// figure. The later tests send objectives and victories through a stream, partly with records laid
// out by hand for older or unknown versions.
simScoringObjectiveCat& Define(simScoringVictory& victory, uint32_t slot, E_SCO_Category category, float value,
                               bool alternate = false)
{
    simScoringObjectiveCat& objective = *victory.GetObjective(slot);
    objective.SetCategory(category);
    objective.m_Value = value;
    objective.m_Alternate = alternate;
    return objective;
}

// Takes the stream's content up to its length, for comparing whole records.
std::vector<uint8_t> VictoryBytes(qkStreamBin& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Gives the reader its own copy of the written bytes, placed at the start. A failed assertion here
// ends this helper and marks the test failed, but the calling test runs on.
void Rewind(qkStreamBin& out, qkStreamBin& in)
{
    ASSERT_TRUE(in.CreateCopy(out.GetBuffer(), out.GetLength()));
    in.SetMode(qkSTREAM_MODE_READ);
}

TEST(simScoringObjective, TheAtLeastAndAtMostRulesTurnAFigureIntoAProgress)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An at-least category gives figure / target x 100, held between 0 and 100: 100 of 200 is 50
    // and 900 of 200 is 100. With a target of 0 there is nothing to divide by, so a figure above 0
    // gives 100 and no figure gives 0. An at-most category knows no middle: 100 up to the limit, 0
    // above it. A figure that is no number gives 0 under both. The tourist row is special, as its
    // figure counts in relation to the citizens, and a lone objective has none.
    const struct
    {
        const char* m_Name;
        E_SCO_Category m_Category;
        float m_Value;
        float m_Figure;
        float m_Progress;
    } cases[] = {
        {"at least, half way", E_SCO_Category_Bridge_Longest, 200.0f, 100.0f, 50.0f},
        {"at least, reached", E_SCO_Category_Bridge_Longest, 200.0f, 200.0f, 100.0f},
        {"at least, beyond", E_SCO_Category_Bridge_Longest, 200.0f, 900.0f, 100.0f},
        {"at least, no figure", E_SCO_Category_Bridge_Longest, 200.0f, 0.0f, 0.0f},
        {"at least, negative figure", E_SCO_Category_Budget_Income, 10.0f, -5.0f, 0.0f},
        {"at least, target 0 and a figure", E_SCO_Category_Surface_Bought, 0.0f, 1.0f, 100.0f},
        {"at least, target 0 and no figure", E_SCO_Category_Surface_Bought, 0.0f, 0.0f, 0.0f},
        {"at least, a figure that is no number", E_SCO_Category_Bridge_Longest, 10.0f, nan, 0.0f},
        {"at most, no fire", E_SCO_Category_Conflict_Fire, 0.0f, 0.0f, 100.0f},
        {"at most, one fire", E_SCO_Category_Conflict_Fire, 0.0f, 1.0f, 0.0f},
        {"at most, under the limit", E_SCO_Category_Conflict_PoliceIntervention, 5.0f, 4.0f, 100.0f},
        {"at most, a figure that is no number", E_SCO_Category_Satisfaction_Max, 50.0f, nan, 0.0f},
        {"tourists of a town without citizens", E_SCO_Category_Tourism_Population, 10.0f, 50.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A new objective for each row, so no figure or progress carries over.
        simScoringObjectiveCat objective;
        objective.SetCategory(c.m_Category);
        objective.m_Value = c.m_Value;
        objective.SetCurrent(c.m_Figure);
        EXPECT_FLOAT_EQ(objective.m_Progress, c.m_Progress);
        // The figure is kept as given even where the progress is capped: 900 stays 900. A value
        // that is no number is unequal to itself and needs its own test.
        EXPECT_TRUE(std::isnan(c.m_Figure) ? std::isnan(objective.m_Current) : objective.m_Current == c.m_Figure);
    }
}

TEST(simScoringVictory, RequiredObjectivesAreAveragedAndTheBestAlternateCountsAsOneMore)
{
    // In the first row the alternate at 0 is ignored and the one at 100 joins the required 60,
    // giving (60 + 100) / 2 = 80. Without a required objective the best alternate stands alone. An
    // empty victory gives 0, so it cannot count as won.
    const struct
    {
        const char* m_Name;
        std::vector<std::pair<float, bool>> m_Objectives; // progress, alternate
        float m_Progress;
    } cases[] = {
        {"one required at 60 and alternates at 0 and 100", {{60.0f, false}, {0.0f, true}, {100.0f, true}}, 80.0f},
        {"only alternates, one at 100", {{30.0f, true}, {100.0f, true}}, 100.0f},
        {"two required", {{50.0f, false}, {100.0f, false}}, 75.0f},
        {"every slot empty", {}, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        simScoringVictory victory;
        uint32_t slot = 0;
        for (const auto& [progress, alternate] : c.m_Objectives)
        {
            // A target of 100 makes the figure the progress.
            Define(victory, slot++, E_SCO_Category_Bridge_SumLength, 100.0f, alternate).SetCurrent(progress);
        }
        // SetCurrent changes the objective alone; the victory's progress follows when it is
        // computed.
        victory.ComputeProgress();
        EXPECT_FLOAT_EQ(victory.GetProgress(), c.m_Progress);
        // Each row lists its required objectives first, so the first entry tells whether there is
        // one. The test for an empty row must come before that entry is read.
        EXPECT_EQ(victory.HasRequiredObjectives(), !c.m_Objectives.empty() && !c.m_Objectives[0].second);
    }
}

TEST(simScoringVictory, EachUpdateFeedsItsCategoriesTheirFigures)
{
    simScoringVictory victory;
    Define(victory, 0, E_SCO_Category_Budget_Income, 1.0f);
    Define(victory, 1, E_SCO_Category_Budget_HousingIncomeRatio, 1.0f);
    Define(victory, 2, E_SCO_Category_Budget_ServiceByCitizen, 1.0f);
    Define(victory, 3, E_SCO_Category_Tourism_HotelIncomeServiceRatio, 1.0f);
    simScoringObjectiveCat& cultures = Define(victory, 4, E_SCO_Category_Culture_Min, 1.0f);
    cultures.GetCulture()->m_Suit = true;
    cultures.GetCulture()->m_Bobo = true;
    simScoringObjectiveCat& whole = Define(victory, 5, E_SCO_Category_Satisfaction_Min, 1.0f);
    whole.GetSatisfaction()->m_Culture = E_SCO_Culture_All;
    simScoringObjectiveCat& odd = Define(victory, 6, E_SCO_Category_Satisfaction_Max, 1.0f);
    // The cast makes a culture that no figure belongs to, one past the range that ends with All at
    // 6.
    odd.GetSatisfaction()->m_Culture = E_SCO_Culture(9);
    Define(victory, 7, E_SCO_Category_Conflict_FiremenIntervention, 1.0f);

    // Here 10 is the displayed population, 200 the revenue, -50 the balance, 50 the housing, 30
    // the leisure and 25 the hotel figure. That gives 200 - 50 = 150, 50 / 200 x 100 = 25, 30 / 10
    // = 3 and 25 / 50 = 0.5.
    victory.UpdateBudget(10, 200, -50, 50, 0, 30, 0, 0, 25);
    EXPECT_FLOAT_EQ(victory.GetObjective(0)->m_Current, 150.0f) << "revenue + balance";
    EXPECT_FLOAT_EQ(victory.GetObjective(1)->m_Current, 25.0f) << "housing / revenue x 100";
    EXPECT_FLOAT_EQ(victory.GetObjective(2)->m_Current, 3.0f) << "leisure / displayed population";
    EXPECT_FLOAT_EQ(victory.GetObjective(3)->m_Current, 0.5f) << "hotel / |balance|";
    // Population, revenue and balance are the divisors of the three ratios; all are 0 here, and
    // each ratio falls back to 0 in place of an infinite value.
    victory.UpdateBudget(0, 0, 0, 50, 0, 30, 0, 0, 25);
    EXPECT_FLOAT_EQ(victory.GetObjective(1)->m_Current, 0.0f) << "a budget without revenue gives no ratio";
    EXPECT_FLOAT_EQ(victory.GetObjective(2)->m_Current, 0.0f) << "no citizens, no figure per citizen";
    EXPECT_FLOAT_EQ(victory.GetObjective(3)->m_Current, 0.0f) << "a zero balance gives 0";

    // No single share is 50, so the result shows that both flagged shares are added.
    victory.UpdatePopulation(100, {10, 20, 30, 0, 0, 40});
    EXPECT_FLOAT_EQ(cultures.m_Current, 50.0f) << "the shares of the flagged cultures, Suit and Bobo";
    EXPECT_EQ(cultures.GetCulture()->GetSelectedCount(), 2);

    // No update below hands out -7, so finding it again proves that the objective was passed over.
    odd.m_Current = -7.0f;
    // Six figures for the cultures, then one for the whole city in the last place.
    victory.UpdateSatisfaction({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 77.0f});
    EXPECT_FLOAT_EQ(whole.m_Current, 77.0f) << "All takes the whole city's satisfaction";
    EXPECT_FLOAT_EQ(odd.m_Current, -7.0f) << "a culture outside 0 to 6 gets no figure";

    // The firemen's figure is the second argument; a 3 here would mean that the two were swapped.
    victory.UpdateInterventions(3, 4);
    EXPECT_FLOAT_EQ(victory.GetObjective(7)->m_Current, 4.0f);
}

TEST(simScoringVictory, BuildingsAreCountedByKindAndPrototypeAndNeverBelowZero)
{
    simScoringVictory victory;
    simScoringObjectiveCat& houses = Define(victory, 0, E_SCO_Category_Building_Category, 2.0f);
    houses.GetBuildingCategory()->m_Type = E_SCO_BuildingCategory_House_T2;
    simScoringObjectiveCat& halls = Define(victory, 1, E_SCO_Category_Building_Prototype, 1.0f);
    // Written with capitals on purpose, while the entity below has the name in small letters.
    halls.GetBuildingPrototype()->m_Prototype.Assign("City_Hall");

    simScoringEntity house;
    house.m_InWorld = true;
    house.m_IsHousing = true;
    // House level 1 is what matches House_T2, so the level is one below the number in the kind's
    // name.
    house.m_HouseLevel = 1;
    simScoringEntity hall;
    hall.m_InWorld = true;
    hall.m_Prototype.Assign("city_hall");

    // If the count went to -1, the addition that follows would only bring it back to 0 and the
    // progress would be 0, not 25.
    victory.UpdateBuilding(house, false);
    EXPECT_EQ(houses.GetBuildingCategory()->m_Count, 0) << "a removal that finds 0 leaves 0";
    victory.UpdateBuilding(house, true);
    // The houses stand at 1 of 2, so 50, and the hall at 0, which averages to 25. UpdateBuilding
    // renews the victory's progress by itself.
    EXPECT_FLOAT_EQ(victory.GetProgress(), 25.0f) << "one of two houses, no hall";
    victory.UpdateBuilding(hall, true);
    EXPECT_EQ(halls.GetBuildingPrototype()->m_Count, 1) << "prototype names compare without regard to case";
    // The same entity is counted a second time: the parameter holds a number and no list of
    // entities. Callers therefore have to report each addition and each removal exactly once.
    victory.UpdateBuilding(house, true);
    EXPECT_FLOAT_EQ(victory.GetProgress(), 100.0f);
    victory.UpdateBuilding(house, false);
    EXPECT_EQ(houses.GetBuildingCategory()->m_Count, 1);
}

TEST(simScoringObjective, EachBuildingKindMatchesItsRule)
{
    simScoringEntity plain;
    plain.m_InWorld = true;
    simScoringEntity fringeWorkshop = plain;
    fringeWorkshop.m_Culture = 4;
    // A copy of the workshop with the service flag added, so that flag alone decides between the
    // two industry rows.
    simScoringEntity fringeService = fringeWorkshop;
    fringeService.m_IsServiceBuilding = true;
    simScoringEntity school = plain;
    // The place in the array is the service kind; an impact above 0 at place 3 makes the building
    // count as education and leaves safety unmatched.
    school.m_ServiceImpact[3] = 2.0f;
    simScoringEntity plant = plain;
    plant.m_Electricity = true;
    simScoringEntity hotel = plain;
    hotel.m_IsHotel = true;
    const struct
    {
        const char* m_Name;
        E_SCO_BuildingCategory m_Type;
        const simScoringEntity* m_Entity;
        bool m_Matches;
    } cases[] = {
        {"an industry of its culture", E_SCO_BuildingCategory_Industry_Fringe, &fringeWorkshop, true},
        {"a service is no industry", E_SCO_BuildingCategory_Industry_Fringe, &fringeService, false},
        {"education is service kind 3", E_SCO_BuildingCategory_Service_Education, &school, true},
        {"no safety there", E_SCO_BuildingCategory_Service_Safety, &school, false},
        {"electricity", E_SCO_BuildingCategory_Electricity, &plant, true},
        {"hotel", E_SCO_BuildingCategory_Hotel, &hotel, true},
        {"a type without a rule", E_SCO_BuildingCategory(40), &hotel, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The parameter is new in each round, so the count after the call is 1 for a match and 0
        // otherwise. CountEntity's result says whether the entity matched.
        simScoringObj_BuildingCategory parameter;
        parameter.m_Type = c.m_Type;
        EXPECT_EQ(parameter.CountEntity(*c.m_Entity, true), c.m_Matches);
        EXPECT_EQ(parameter.m_Count, c.m_Matches ? 1 : 0);
    }
    // A parameter with no name set matches entities that have no prototype name, and stops doing
    // so once it gets one.
    simScoringObj_BuildingPrototype none;
    EXPECT_TRUE(none.Matches(plain)) << "both names empty";
    none.m_Prototype.Assign("x");
    EXPECT_FALSE(none.Matches(plain));
}

TEST(simScoringObjective, ChangingTheCategoryDiscardsTheParameterAndGivesAFreshOne)
{
    simScoringObjectiveCat objective;
    objective.SetCategory(E_SCO_Category_Culture_Max);
    ASSERT_NE(objective.GetCulture(), nullptr);
    // The flag marks this parameter, so that a reused one would be recognized further down.
    objective.GetCulture()->m_Preppy = true;
    // The accessors check the class of the parameter, so a caller has to know the category or test
    // for null.
    EXPECT_EQ(objective.GetSatisfaction(), nullptr) << "another class's accessor yields nothing";
    objective.SetCategory(E_SCO_Category_Population);
    // Population needs no further setting and has no parameter at all.
    EXPECT_EQ(objective.GetParameter(), nullptr);
    objective.SetCategory(E_SCO_Category_Culture_Min);
    ASSERT_NE(objective.GetCulture(), nullptr);
    EXPECT_FALSE(objective.GetCulture()->m_Preppy) << "a fresh, empty parameter";
    EXPECT_EQ(objective.GetUnitCode(), 0);
    objective.SetCategory(E_SCO_Category_Conflict_Fire);
    EXPECT_EQ(objective.GetUnitCode(), 10);
    objective.SetCategory(E_SCO_Category_Tourism_HotelIncomeServiceRatio);
    EXPECT_EQ(objective.GetUnitCode(), -1);
}

TEST(simScoringVictory, AVictoryWrittenAndReadBackKeepsItsDefinitionsAndProgress)
{
    simScoringVictory victory;
    Define(victory, 0, E_SCO_Category_Population, 50.0f).SetCurrent(25.0f);
    // The used slots 0, 3 and 9 leave gaps between them, so the slots' places have to survive the
    // record too.
    Define(victory, 3, E_SCO_Category_Building_Prototype, 2.0f).GetBuildingPrototype()->m_Prototype.Assign("hall");
    Define(victory, 9, E_SCO_Category_Satisfaction_Min, 40.0f, true).GetSatisfaction()->m_Culture = E_SCO_Culture_Bobo;
    // The victory's progress is part of the record and is compared below, so it is computed before
    // writing.
    victory.ComputeProgress();
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(victory.Serialize(out));

    simScoringVictory read;
    // A parameter of a category read from the record replaces whatever the slot had.
    Define(read, 1, E_SCO_Category_Culture_Max, 1.0f);
    qkStreamBin in;
    Rewind(out, in);
    ASSERT_TRUE(read.Serialize(in));
    EXPECT_FALSE(in.HasDataError());
    EXPECT_FLOAT_EQ(read.GetProgress(), victory.GetProgress());
    EXPECT_FLOAT_EQ(read.GetObjective(0)->m_Current, 25.0f);
    EXPECT_EQ(read.GetObjective(1)->GetParameter(), nullptr) << "the record's slot names no parameter";
    ASSERT_NE(read.GetObjective(3)->GetBuildingPrototype(), nullptr);
    EXPECT_STREQ(read.GetObjective(3)->GetBuildingPrototype()->m_Prototype.c_str(), "hall");
    // The count starts from 0 after a load, and the buildings have to be counted again.
    EXPECT_EQ(read.GetObjective(3)->GetBuildingPrototype()->m_Count, 0) << "counts are not saved";
    ASSERT_NE(read.GetObjective(9)->GetSatisfaction(), nullptr);
    EXPECT_EQ(read.GetObjective(9)->GetSatisfaction()->m_Culture, E_SCO_Culture_Bobo);
    EXPECT_TRUE(read.GetObjective(9)->m_Alternate);

    // The second record must equal the first byte for byte, which also covers the empty slots.
    qkStreamBin again;
    again.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(read.Serialize(again));
    EXPECT_EQ(VictoryBytes(again), VictoryBytes(out));
}

TEST(simScoringVictory, AVersionZeroVictoryFillsTheLegacyCultureRecords)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    {
        // Version 0 holds the progress and six records of a type and a value, each under its own
        // tag, and no objectives.
        qkSerializeTag tag(out, 0);
        float progress = 42.0f;
        out.Write(&progress, 4, 1);
        for (int32_t c = 0; c < 6; ++c)
        {
            qkSerializeTag record(out, 0);
            // Each type equals its place and each value is ten times that, so a record read into
            // the wrong place would show: place 5 must hold 50.
            int32_t type = c;
            float value = float(c) * 10.0f;
            out.Write(&type, 4, 1);
            out.Write(&value, 4, 1);
        }
    }
    simScoringVictory victory;
    qkStreamBin in;
    Rewind(out, in);
    ASSERT_TRUE(victory.Serialize(in));
    EXPECT_FLOAT_EQ(victory.GetProgress(), 42.0f);
    EXPECT_EQ(victory.m_CultureRecords[4].m_Type, E_SCO_Objective_Suit);
    EXPECT_FLOAT_EQ(victory.m_CultureRecords[5].m_Progress, 50.0f);
    // Reset also clears what an old record put into the legacy values.
    victory.Reset();
    EXPECT_FLOAT_EQ(victory.m_CultureRecords[5].m_Progress, 0.0f);
    EXPECT_FLOAT_EQ(victory.GetProgress(), 0.0f);
}

TEST(simScoringVictory, AnObjectiveOfVersionZeroHasNoCurrentFigureAndANewerParameterReadsNothing)
{
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    {
        // The fields of version 0 are category, progress, target and alternate flag, with the
        // parameter's block inside the same tag.
        qkSerializeTag tag(out, 0);
        int32_t category = E_SCO_Category_Building_Category;
        float progress = 10.0f;
        float value = 3.0f;
        uint8_t alternate = 1;
        out.Write(&category, 4, 1);
        out.Write(&progress, 4, 1);
        out.Write(&value, 4, 1);
        out.Write(&alternate, 1, 1);
        // The block is just a tag of version 7 with nothing in it. Being declared last, it is
        // destroyed first and so ends inside the objective's tag.
        qkSerializeTag parameter(out, 7);
    }
    simScoringObjectiveCat objective;
    // A value the record does not contain, set to show that reading leaves it alone.
    objective.m_Current = 5.0f;
    qkStreamBin in;
    Rewind(out, in);
    // The failure comes at the parameter, after the objective's own fields have been read, and
    // those stay as read. A caller that gets false therefore holds a partly filled objective.
    EXPECT_FALSE(objective.Serialize(in)) << "the parameter's version is unknown";
    EXPECT_FLOAT_EQ(objective.m_Current, 5.0f) << "version 0 holds no current figure";
    EXPECT_FLOAT_EQ(objective.m_Value, 3.0f);
    EXPECT_TRUE(objective.m_Alternate);
    ASSERT_NE(objective.GetBuildingCategory(), nullptr) << "the parameter is made for the category read";
    // Nothing was read into the new parameter, so it still has the kind it starts with.
    EXPECT_EQ(objective.GetBuildingCategory()->m_Type, E_SCO_BuildingCategory_House_T1);
}

} // namespace
