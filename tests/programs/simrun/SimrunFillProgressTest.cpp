// The fill's progress: it ends when the city is full, when steps in a row bring nobody, or when more steps in a
// row bring it no nearer to full, as when its citizens keep coming and going.
#include "simCityGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kIdle = simCityGenerator::MAX_IDLE_FILL_STEPS;
constexpr uint32_t kStalled = simCityGenerator::MAX_STALLED_FILL_STEPS;

struct FillCase
{
    std::string m_Name;
    int32_t m_Target;
    int32_t m_Start;
    // The count after each step's arrivals (the count before a step is the one after the last).
    std::vector<int32_t> m_Counts;
    // The step (from 1) after which the fill ends; 0: it goes on after the last.
    uint32_t m_EndsAfter;
};

void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.m_Name;
}

std::vector<int32_t> Counts(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> out;
    for (const std::vector<int32_t>& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<int32_t> Repeat(const std::vector<int32_t>& pattern, uint32_t times)
{
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < times; ++i)
        out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

// Each step climbing by one from a start.
std::vector<int32_t> Climb(int32_t from, uint32_t steps)
{
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < steps; ++i)
        out.push_back(from + int32_t(i));
    return out;
}

std::vector<FillCase> Cases()
{
    return {
        {"FullOnTheThirdStep", 100, 0, {40, 80, 100}, 3},
        {"AlreadyFull", 100, 100, {100}, 1},
        {"NobodyComes", 100, 10, Repeat({10}, kIdle), kIdle},
        {"OneStepLessThanIdleGoesOn", 100, 10, Repeat({10}, kIdle - 1), 0},
        {"SlowButSteadyGoesOn", 100000, 0, Climb(1, 3 * kStalled), 0},
        // Coming and going: every step brings somebody, none brings the city past 95.
        {"ComingAndGoingBelowFull", 100, 0, Counts({{90, 95}, Repeat({92, 95, 93}, kStalled)}), 2 + kStalled},
        {"EmptiedAndFilledAgainIsNoNearer", 100, 0, Counts({{80}, Repeat({20, 50, 80}, kStalled)}), 1 + kStalled},
        {"ANewHighestCountStartsAgain", 100, 0,
         Counts({{50}, Repeat({40, 50}, kStalled / 2 - 1), {51}, Repeat({41, 51}, kStalled)}), 2 * kStalled},
        {"FullAfterLosses", 100, 0, Counts({{90}, Repeat({70, 80}, kStalled / 2 - 2), {100}}), kStalled - 2},
    };
}

} // namespace

class SimrunFillProgressTest : public testing::TestWithParam<FillCase>
{
};

TEST_P(SimrunFillProgressTest, TheFillEndsWhereTheCityIsFullOrComesNoNearer)
{
    const FillCase& c = GetParam();
    simCityGenerator::FillProgress progress(c.m_Target, c.m_Start);
    uint32_t endsAfter = 0;
    int32_t before = c.m_Start;
    for (uint32_t step = 1; step <= c.m_Counts.size() && endsAfter == 0; ++step)
    {
        if (!progress.Step(before, c.m_Counts[step - 1]))
            endsAfter = step;
        before = c.m_Counts[step - 1];
    }
    EXPECT_EQ(endsAfter, c.m_EndsAfter);
}

INSTANTIATE_TEST_SUITE_P(Fills, SimrunFillProgressTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FillCase>& info) { return info.param.m_Name; });
