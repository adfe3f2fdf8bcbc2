// Tests of the mesh bank: its lower-cased keys with the instanced meshes apart, its program-wide instance and
// its place among the engine's banks.
#include "mshBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"

#include <gtest/gtest.h>

TEST(mshBankTest, KeysAreLowerCasedAndInstancedMeshesAreEntriesOfTheirOwn)
{
    EXPECT_EQ(mshBank::MakeMeshKey("Data\\Meshes/House_01.MSH", false), "house_01.msh");
    EXPECT_EQ(mshBank::MakeMeshKey("House_01.MSH", true), "house_01.mshinst");

    qgEngineDx::Create();
    EXPECT_EQ(mshBank::Get(), nullptr);
    mshBank* bank = mshBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(mshBank::Get(), bank) << "the bank publishes itself";
    EXPECT_EQ(qgEngineDx::Get()->GetEngineBank().GetBank(qgEngineBank::SLOT_MESH), bank);

    mshBank::Ref plain = bank->GetMesh("Meshes\\House.msh", false);
    mshBank::Ref instanced = bank->GetMesh("house.MSH", true);
    ASSERT_TRUE(plain && instanced);
    EXPECT_NE(plain.get(), instanced.get());
    EXPECT_EQ(bank->GetMesh("HOUSE.msh", false).get(), plain.get());
    EXPECT_TRUE(bank->Contains("house.msh"));
    EXPECT_TRUE(bank->Contains("house.mshinst"));
    // An empty name does not load, and is remembered.
    EXPECT_FALSE(bank->GetMesh("", false));
    EXPECT_EQ(bank->GetCount(), 3u);
    instanced.reset();
    qgEngineDx::Get()->FlushAllBank();
    EXPECT_FALSE(bank->Contains("house.mshinst"));
    EXPECT_TRUE(bank->Contains("house.msh"));
    plain.reset();
    qgEngineDx::Destroy();
    EXPECT_EQ(mshBank::Get(), nullptr) << "the bank went with the engine";
}
