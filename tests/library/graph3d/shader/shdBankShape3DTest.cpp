// Tests of the debug shapes' three shaders and the fonts' text shader as shader objects of the shader bank: made
// from the drawers' passes, handed to them at the engine's start through the banks' adopt steps, and applied by
// their draws.
#include "shdBank.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgFontManager.h"
#include "qgShape3D.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "shdPass.h"
#include "vhFontFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

TEST(shdBankShape3DTest, TheEnginesStartHandsTheDebugShapesTheirShaderObjectsAndTheFirstQuadItsOwn)
{
    qgEngineBank::AddAdoptStep([] { shdBank::GetEngineBank(); });
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    qgShape3D& shapes = engine->GetShape3D();
    shdBank* bank = shdBank::GetEngineBank();
    ASSERT_NE(bank, nullptr);
    // Every shader but the quad's, which the first quad builds.
    for (uint32_t i = 0; i < qgShape3D::QUAD_SHADER; ++i)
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
    // The lit shader's object holds its material: emissive grey, specular power 80.
    EXPECT_FLOAT_EQ(bank->GetShape3DShader(qgShape3D::LIT_SHADER)->GetPass(0)->GetMaterial()[16], 80.0f);
    EXPECT_EQ(shapes.GetMaterial(qgShape3D::LIT_SHADER),
              bank->GetShape3DShader(qgShape3D::LIT_SHADER)->GetPass(0)->GetMaterial());
    EXPECT_FALSE(shapes.HasShaderObject(qgShape3D::QUAD_SHADER));
    qgTextureCtrl::Texture texture;
    engine->GetTextureCtrl().CreateColorTexture(texture, 0xFFFFFFFF);
    shapes.DrawTexturedQuad(P3f(0, 1, 0), P3f(1, 1, 0), P3f(0, 0, 0), P3f(1, 0, 0), texture.get());
    EXPECT_TRUE(shapes.HasShaderObject(qgShape3D::QUAD_SHADER));
    ASSERT_TRUE(bank->GetShape3DShader(qgShape3D::QUAD_SHADER));
    EXPECT_EQ(&shapes.GetPass(qgShape3D::QUAD_SHADER),
              &bank->GetShape3DShader(qgShape3D::QUAD_SHADER)->GetPass(0)->GetStateSet());
    // Init remakes the passes and lets the objects go.
    shapes.Init();
    EXPECT_FALSE(shapes.HasShaderObject(0));
    engine->End3D();
    qgEngineDx::Destroy();
}

TEST(shdBankShape3DTest, TheEnginesStartHandsTheFontsTheirTextShaderObjectWhosePassTheGlyphDrawsSet)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("shdBankTextShader"));
    const std::string path = (folder.Path() / "two.fnt").string();
    ASSERT_TRUE(vhFontFile::TwoLetters().Write(path));
    qgEngineBank::AddAdoptStep([] { shdBank::GetEngineBank(); });
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    qgFontManager& fonts = engine->GetFontManager();
    shdBank* bank = shdBank::GetEngineBank();
    ASSERT_TRUE(fonts.HasTextShader());
    ASSERT_TRUE(fonts.HasTextShaderObject());
    ASSERT_TRUE(bank->GetTextShader());
    ASSERT_EQ(bank->GetTextShader()->GetPassCount(), 1u);
    shdStateSet& pass = bank->GetTextShader()->GetPass(0)->GetStateSet();
    EXPECT_EQ(&fonts.GetTextPass(), &pass);
    // The object's pass holds the text pass's states (Begin3D's CreateTextShader made them there).
    shdStateSet made;
    qgFontManager::MakeTextPass(made);
    EXPECT_EQ(pass.GetRenderStates().size(), made.GetRenderStates().size());
    EXPECT_EQ(pass.GetTextureStageStates().size(), made.GetTextureStageStates().size());
    EXPECT_EQ(pass.GetSamplerStates().size(), made.GetSamplerStates().size());

    // A state changed in the object's pass is what the glyph draws set: alpha blending (27) on as made, then
    // off.
    qgFontDx* font = fonts.Create(path.c_str(), 32, 0, 3);
    ASSERT_NE(font, nullptr);
    pfRenderDevice& device = engine->GetDevice();
    auto blendingSetOn = [&] {
        device.RecordCalls(true);
        device.ClearCalls();
        engine->BeginScene();
        font->DrawTxt(5.0f, 6.0f, 0.0f, 0xFFFFFFFFu, "AB", 0);
        engine->EndScene();
        // The states set before the glyphs' draw (the ones after it give the device's back).
        bool on = false;
        for (const pfDeviceCall& call : device.GetCalls())
        {
            if (call.m_Kind == pfDeviceCall::Draw || call.m_Kind == pfDeviceCall::DrawIndexed)
                break;
            on = on || (call.m_Kind == pfDeviceCall::RenderState && call.m_A == 27 && call.m_B == 1);
        }
        device.RecordCalls(false);
        return on;
    };
    EXPECT_TRUE(blendingSetOn());
    pass.SetRenderState(27, 0);
    EXPECT_FALSE(blendingSetOn()) << "the object's value, not the table's";
    qkDELETE(font);

    // A null object gives the manager its own pass back.
    fonts.AdoptTextShader(nullptr, nullptr);
    EXPECT_FALSE(fonts.HasTextShaderObject());
    engine->End3D();
    qgEngineDx::Destroy();
}
