// Tests of the technology tree module's budget balance: 0 when made, kept until the reset of a game clears it.
#include "simArbreTechnoModule.h"

#include <gtest/gtest.h>

namespace {

TEST(simArbreTechnoModule, TheBudgetBalanceStartsAtZeroAndTheResetClearsIt)
{
    simArbreTechnoModule module(nullptr);
    EXPECT_EQ(simArbreTechnoModule::Get(), &module);
    EXPECT_EQ(module.GetBudgetBalance(), 0);
    for (int32_t balance : {-2500, 0, 120000, INT32_MIN, INT32_MAX})
    {
        SCOPED_TRACE(balance);
        module.SetBudgetBalance(balance);
        EXPECT_EQ(module.GetBudgetBalance(), balance);
        module.Reset();
        EXPECT_EQ(module.GetBudgetBalance(), 0);
    }
}

} // namespace
