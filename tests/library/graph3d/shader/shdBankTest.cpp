// Tests of the shader bank: default shader objects, names without a loader, and the engine bank's flush.
#include "shdBank.h"

#include "qgEngineBank.h"
#include "qgEngineDx.h"

#include <gtest/gtest.h>

namespace {

TEST(shdBank, DefaultObjectsAreNewAndNamesWithoutALoaderStayNull)
{
    shdBank bank;
    const boost::shared_ptr<shdShader> first = bank.CreateDefaultShaderObject();
    const boost::shared_ptr<shdShader> second = bank.CreateDefaultShaderObject();
    ASSERT_TRUE(first);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetPassCount(), 0u);
    EXPECT_EQ(bank.GetCount(), 0u);
    EXPECT_FALSE(bank.Get("Data/Shader/Line.shd"));
    EXPECT_TRUE(bank.Contains("LINE.SHD"));
}

TEST(shdBank, TheEngineBankFlushesTheAdoptedShaderBank)
{
    qgEngineDx engine;
    auto* bank = qkNEW(qkMEM_CAT_DEFAULT, shdBank);
    ASSERT_TRUE(engine.GetEngineBank().Adopt(qgEngineBank::SLOT_SHADER_OBJECT, bank));
    bank->Get("missing.shd");
    engine.FlushAllBank();
    // A failed name stays through the flush.
    EXPECT_EQ(bank->GetCount(), 1u);
    EXPECT_EQ(engine.GetEngineBank().GetBank(qgEngineBank::SLOT_SHADER_OBJECT), bank);
}

} // namespace
