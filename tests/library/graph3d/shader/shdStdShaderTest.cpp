// Tests of the standard material's slot kinds and of the standard-material shader's material and pass slots.
#include "shdStdShader.h"

#include "dispDev.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgStateImage.h"
#include "qgTextureCtrl.h"
#include "qkMem.h"
#include "shdStdmat.h"
#include "shdTexmapBlend.h"
#include "shdTexmapUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A slot holding a map of the kind, or nothing for kind -1.
void Fill(shdStdmatSlot& slot, int32_t kind)
{
    // Assigning replaces the map that was there, so kind -1 also empties a filled slot.
    slot.m_Map = kind < 0 ? nullptr : shdTexmapUtil::Create(uint32_t(kind));
}

// A blend holding maps of the two kinds (-1: empty sub-slot).
std::unique_ptr<shdTexmap> Blend(int32_t first, int32_t second)
{
    // Made as the concrete type so that its sub-slots can be filled, then returned as the base
    // that a slot holds.
    auto blend = std::make_unique<shdTexmapBlend>();
    Fill(blend->m_Slots[0], first);
    Fill(blend->m_Slots[1], second);
    return blend;
}

TEST(shdStdmatSlot, KindTestsAndVertexColourSources)
{
    struct Case
    {
        const char* what;
        std::unique_ptr<shdTexmap> map;
        // One character for each test in the order given, a dot meaning false. The letters are for
        // the reader; the check looks only for dots.
        const char* kinds; // empty, bitmap, blend, named, cube, composite, vertex colour
    };
    Case cases[] = {
        {"empty", nullptr, "E......"},
        {"bitmap", shdTexmapUtil::Create(0), ".B....."},
        {"blend of bitmaps", Blend(0, 0), "..L...."},
        {"plain", shdTexmapUtil::Create(2), "......V"},
        {"named", shdTexmapUtil::Create(3), "...N..."},
        {"cube", shdTexmapUtil::Create(4), "....C.."},
        {"composite", shdTexmapUtil::Create(5), ".....K."},
        {"three-map blend", shdTexmapUtil::Create(6), "......."},
        {"blend, plain first", Blend(2, 0), "..L...V"},
        {"blend, plain second", Blend(-1, 2), "..L...V"},
        {"blend, no maps", Blend(-1, -1), "..L...."},
        // Only the blend's own sub-slots count: a plain map two levels down is no vertex-colour source.
        {"blend in a blend", nullptr, "..L...."},
    };
    // The nested blend is put together here, since Blend takes only kinds. The index is that of
    // the last row, so a row added before it moves it.
    cases[11].map = Blend(-1, 1);
    // Blend(-1, 1) put a blend of its own into the second sub-slot; it is emptied before a blend
    // of two plain maps takes its place.
    Fill(static_cast<shdTexmapBlend&>(*cases[11].map).m_Slots[1], -1);
    static_cast<shdTexmapBlend&>(*cases[11].map).m_Slots[1].m_Map = Blend(2, 2);
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        shdStdmatSlot slot;
        // The slot takes over the map, so a case can be tested once; the map dies with the slot at
        // the end of the round.
        slot.m_Map = std::move(c.map);
        // The order of the answers has to follow the order of the letters in kinds. A blend with a
        // plain map in either sub-slot answers yes twice, as blend and as vertex colour.
        const bool answers[] = {slot.IsEmpty(), slot.IsBitmap(),    slot.IsBlend(),       slot.IsNamed(),
                                slot.IsCube(),  slot.IsComposite(), slot.IsVertexColour()};
        for (uint32_t i = 0; i < 7; ++i)
            EXPECT_EQ(answers[i], c.kinds[i] != '.') << "test " << i;
    }
}

TEST(shdStdmat, TheCompositeSlotIsTheSlotsCompositeMapOnly)
{
    shdStdmat material;
    Fill(material.m_Slots[0], 5);
    Fill(material.m_Slots[1], 0);
    // The result is a pointer to the map that the slot still owns. A bitmap in slot 1 and nothing
    // in slot 2 both give null, as does an index past the end.
    EXPECT_EQ(material.GetMapKind5(0), material.m_Slots[0].m_Map.get());
    EXPECT_EQ(material.GetMapKind5(1), nullptr);
    EXPECT_EQ(material.GetMapKind5(2), nullptr);
    EXPECT_EQ(material.GetMapKind5(8), nullptr) << "past the slots";
}

// The value a pass gives a render state: its own entry, else the device wrapper's default.
uint32_t RenderState(const shdPass& pass, uint32_t state)
{
    for (const shdStateSet::RenderEntry& entry : pass.GetStateSet().GetRenderStates())
        if (entry.m_State == state)
            return entry.m_Value;
    // Falling back to the default lets a test ask for the value in effect without knowing whether
    // the pass recorded it.
    return dispDev::GetDefaultImage().m_Render[state];
}

boost::shared_ptr<shdPass> NewPass()
{
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
}

TEST(shdStdShader, MaterialSettersChangePassZeroAndNothingWithoutAPass)
{
    // With no pass, the setters return without doing anything; in particular they do not create
    // one, as the count of 0 shows.
    shdStdShader empty;
    empty.SetDiffuse(0x80FF0000);
    empty.SetTextureFactor(0x12345678);
    empty.SetTexture("x.tga", 0);
    empty.EnableOptionalPass1(false);
    empty.EnableOptionalPass2(false);
    EXPECT_EQ(empty.GetNbPasses(), 0u);

    shdStdShader shader;
    shader.AddPass(NewPass());
    shader.AddPass(NewPass());
    struct Case
    {
        void (shdShader::*set)(uint32_t);
        // Index of the colour's first float in the pass's material, which holds four floats to a
        // colour.
        uint32_t offset;
    };
    const Case cases[] = {
        {&shdShader::SetDiffuse, 0},
        {&shdShader::SetAmbient, 4},
        {&shdShader::SetEmissive, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset);
        (shader.*c.set)(0x80FF0000);
        // The colour is packed as alpha, red, green, blue, while the material stores red first:
        // 0x80FF0000 becomes 1, 0, 0 and 128 / 255 = 0.502.
        const float* material = shader.GetPass(0)->GetMaterial() + c.offset;
        EXPECT_FLOAT_EQ(material[0], 1.0f);
        EXPECT_FLOAT_EQ(material[1], 0.0f);
        EXPECT_FLOAT_EQ(material[2], 0.0f);
        EXPECT_NEAR(material[3], 0.502f, 0.0005f);
        // Compared with a fresh pass instead of a fixed number, so the check holds whatever the
        // default material is.
        EXPECT_FLOAT_EQ(shader.GetPass(1)->GetMaterial()[c.offset], NewPass()->GetMaterial()[c.offset])
            << "pass 1 untouched";
    }
    shader.SetTextureFactor(0x40404040);
    // State 60 is Direct3D's texture factor, so this setter writes to the states of pass 0, not to
    // its material.
    EXPECT_EQ(RenderState(*shader.GetPass(0), 60), 0x40404040u);
    EXPECT_TRUE(shader.GetPass(1)->GetStateSet().IsEmpty());
    std::unique_ptr<shdShader> instance(shader.NewInstance());
    EXPECT_NE(dynamic_cast<shdStdShader*>(instance.get()), nullptr);
    // The instance comes from the engine's allocator, so it is taken out of the unique_ptr, whose
    // plain delete would not match, and freed with qkDELETE. The EXPECT above does not return, so
    // this point is reached.
    shdShader* raw = instance.release();
    qkDELETE(raw);
}

TEST(shdStdShader, OptionalPassesAreEnabledThroughTheirReferencesAndACopyOwnsItsPasses)
{
    shdStdShader shader;
    const boost::shared_ptr<shdPass> texture = NewPass();
    const boost::shared_ptr<shdPass> first = NewPass();
    const boost::shared_ptr<shdPass> second = NewPass();
    shader.AddPass(texture);
    shader.AddPass(first);
    // The setters work through the three references and not through the order of the list, so
    // adding the passes is not enough.
    shader.AddPass(second);
    // Before the references are set the setters change nothing.
    shader.EnableOptionalPass1(false);
    EXPECT_TRUE(first->IsEnabled());
    shader.SetTexturePass(texture);
    shader.SetOptionalPass1(first);
    shader.SetOptionalPass2(second);
    shader.EnableOptionalPass2(false);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(shader.GetNbActivePasses(), 2u);
    // Switched back on so that the copy starts with three enabled passes.
    shader.EnableOptionalPass2(true);

    shdStdShader copy;
    // Copy clones the passes and points the three references at the clones in the same places, so
    // a setter on the copy does not reach into the source.
    copy.Copy(shader);
    ASSERT_EQ(copy.GetNbPasses(), 3u);
    EXPECT_EQ(copy.GetTexturePass().get(), copy.GetPass(0));
    EXPECT_EQ(copy.GetOptionalPass1().get(), copy.GetPass(1));
    EXPECT_EQ(copy.GetOptionalPass2().get(), copy.GetPass(2));
    EXPECT_NE(copy.GetPass(1), first.get());
    copy.EnableOptionalPass1(false);
    EXPECT_FALSE(copy.GetPass(1)->IsEnabled());
    EXPECT_TRUE(first->IsEnabled()) << "the source's pass is its own";

    // A plain shader's copy leaves the references empty.
    shdShader plain;
    plain.AddPass(NewPass());
    shdStdShader fromPlain;
    // Copy accepts any shdShader. The source here has no references to carry over, so they stay
    // empty although a pass was copied.
    fromPlain.Copy(plain);
    EXPECT_EQ(fromPlain.GetNbPasses(), 1u);
    EXPECT_FALSE(fromPlain.GetTexturePass());
}

// A fixture with the engine, because SetTexture gets its texture from the engine's texture
// controller.
class shdStdShaderTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
    }
    void TearDown() override
    {
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    qgEngineDx* m_Engine = nullptr;
};

TEST_F(shdStdShaderTextureTest, SetTextureChangesStageZeroOfTheTexturePassOnly)
{
    shdStdShader shader;
    const boost::shared_ptr<shdPass> pass = NewPass();
    shader.AddPass(pass);
    // A name of this form is a colour, red here, so no file is needed. The pass is in the list but
    // not yet the texture pass, so the call has no effect.
    shader.SetTexture("@ 255 0 0 255", 0);
    shader.SetTexturePass(pass);
    shader.SetTexture("@ 255 0 0 255", 0);
    EXPECT_EQ(pass->GetNbStages(), 0u) << "a texture pass without stages changes nothing";
    pass->AddStage(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdStage));
    shader.SetTexture("@ 255 0 0 255", 0);
    ASSERT_TRUE(pass->GetStage(0)->GetTexture());
    // A name that could not be resolved would give the controller's missing texture, so a non-null
    // pointer alone would prove little.
    EXPECT_NE(pass->GetStage(0)->GetTexture().get(), m_Engine->GetTextureCtrl().GetMissingTexture().get());
}

} // namespace
