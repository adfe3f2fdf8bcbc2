// Tests of the debug shapes' three shaders as shader objects of the shader bank: made from the drawer's passes,
// handed to it at the engine's start through the banks' adopt steps, and applied by its draws.
#include "shdBank.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "shdPass.h"

#include <gtest/gtest.h>

TEST(shdBankShape3DTest, TheEnginesStartHandsTheDebugShapesTheirThreeShaderObjects)
{
    qgEngineBank::AddAdoptStep([] { shdBank::GetEngineBank(); });
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    qgShape3D& shapes = engine->GetShape3D();
    shdBank* bank = shdBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    for (uint32_t i = 0; i < qgShape3D::SHADER_COUNT; ++i)
    {
        EXPECT_TRUE(shapes.HasShaderObject(i)) << i;
        ASSERT_TRUE(bank->GetShape3DShader(i)) << i;
        EXPECT_EQ(bank->GetShape3DShader(i)->GetPassCount(), 1u) << i;
    }
    // The drawer's passes are now the objects' passes, with the states it made.
    EXPECT_EQ(&shapes.GetLinePass(), &bank->GetShape3DShader(0)->GetPass(0)->GetStateSet());
    EXPECT_EQ(&shapes.GetWirePass(), &bank->GetShape3DShader(2)->GetPass(0)->GetStateSet());
    // Init made the passes before the bank copied them.
    EXPECT_FALSE(shapes.GetLinePass().GetRenderStates().empty());
    EXPECT_FALSE(shapes.GetSolidPass().GetRenderStates().empty());
    // A line drawn goes through the object's pass: a state changed there reaches the device.
    bank->GetShape3DShader(0)->GetPass(0)->GetStateSet().SetRenderState(168, 15); // colour writes rgba
    shapes.DrawLine(P3f(0, 0, 0), P3f(1, 1, 0), 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(engine->GetDevice().GetRenderState(168), 15u);
    // Init remakes the passes and lets the objects go.
    shapes.Init();
    EXPECT_FALSE(shapes.HasShaderObject(0));
    engine->End3D();
    qgEngineDx::Destroy();
}
