// Tests of the particle shader bank: one slot per name with the flags of its first request, the engine's
// banks holding it, and the flush keeping what the particle systems hold.
#include "sysFRShaderBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"

#include <gtest/gtest.h>

TEST(sysFRShaderBankTest, OneSlotANameKeptWhileHeldAndHandedToTheEngine)
{
    qgEngineDx::Create();
    sysFRShaderBank* bank = sysFRShaderBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(sysFRShaderBank::GetEngineBank(), bank);
    EXPECT_EQ(qgEngineDx::Get()->GetEngineBank().GetBank(qgEngineBank::SLOT_PARTICLE_SHADER), bank);

    sysFRShaderBank::Ref smoke = bank->GetSlot("Data\\Particles\\Smoke.fx", true, false);
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->GetName(), qkString("DATA\\PARTICLES\\SMOKE.FX"));
    EXPECT_TRUE(smoke->GetFlag1());
    // The same file from another folder and case is the same slot, with its first flags.
    sysFRShaderBank::Ref again = bank->GetSlot("smoke.fx", false, true);
    EXPECT_EQ(again.get(), smoke.get());
    EXPECT_TRUE(again->GetFlag1());
    EXPECT_FALSE(bank->GetSlot("", false, false));
    {
        sysFRShaderBank::Ref fire = bank->GetSlot("Fire.fx", false, false);
        EXPECT_EQ(bank->GetCount(), 3u);
    }
    // The flush drops the slot nobody holds; the failed name and the held slot stay.
    qgEngineDx::Get()->FlushAllBank();
    EXPECT_FALSE(bank->Contains("FIRE.FX"));
    EXPECT_TRUE(bank->Contains("SMOKE.FX"));
    EXPECT_TRUE(bank->Contains(""));
    smoke.reset();
    again.reset();
    qgEngineDx::Destroy();
}
