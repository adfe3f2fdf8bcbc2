// Tests of the pixel-shader bank: a shader read from its file once, a missing file remembered, the engine's
// banks holding the bank.
#include "shdPixelShaderBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(shdPixelShaderBankTest, AShaderIsReadOnceAndAMissingFileIsNotTriedAgain)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("shdPixelShaderBankTest"));
    const std::string path = (folder.Path() / "water.psh").string();
    std::ofstream(path) << "void main() { }\n";
    qgEngineDx::Create();
    shdPixelShaderBank* bank = shdPixelShaderBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(qgEngineDx::Get()->GetEngineBank().GetBank(qgEngineBank::SLOT_PIXEL_SHADER), bank);

    shdPixelShaderBank::Ref shader = bank->Get(path.c_str());
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->GetSource(), "void main() { }\n");
    EXPECT_EQ(bank->Get(path.c_str()).get(), shader.get());
    // A missing file answers null and stays null even once the file appears.
    const std::string missing = (folder.Path() / "missing.psh").string();
    EXPECT_FALSE(bank->Get(missing.c_str()));
    std::ofstream(missing) << "x";
    EXPECT_FALSE(bank->Get(missing.c_str()));
    EXPECT_EQ(bank->GetCount(), 2u);
    // A forced copy is a shader of its own under a key of its own.
    shdPixelShaderBank::SetUniqueCounterForTests(0);
    shdPixelShaderBank::Ref copy = bank->Get(path.c_str(), true);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), shader.get());
    EXPECT_TRUE(bank->Contains("WATER<1>PSH"));
    copy.reset();
    qgEngineDx::Get()->FlushAllBank();
    EXPECT_FALSE(bank->Contains("WATER<1>PSH"));
    EXPECT_TRUE(bank->Contains("WATER.PSH"));
    shader.reset();
    qgEngineDx::Destroy();
}
