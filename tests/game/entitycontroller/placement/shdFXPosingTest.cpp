// Tests of the placement effects: the decal's colour and wave by the placement's state, its UV scale and fixed
// pipeline texture factor, and both effects loaded from the sample data on the null device.
#include "shdFXPosing.h"
#include "shdFXPosingInfluence.h"

#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Walks a table of states through ChooseColour and Wave. No device is needed, since both are
// called without an effect object.
TEST(shdFXPosing, TheColourFollowsTheFirstStateThatHoldsAndOnlyAPlainValidPlacementPulses)
{
    // Each row switches off the condition that decided the row before, so the order of the rows is
    // the priority under test. The first row has soft error, mode 8 and level all set, yet not
    // being valid wins; in the last row nothing is left and the plain valid colour comes out.
    const struct
    {
        bool valid, soft;
        int32_t mode;
        bool level;
        shdFXPosing::Colour colour;
        bool pulses;
    } cases[] = {
        {false, true, 8, true, shdFXPosing::COLOUR_INVALID, false},
        {true, true, 8, true, shdFXPosing::COLOUR_SOFT_ERROR, false},
        {true, false, 8, true, shdFXPosing::COLOUR_MODE8, false},
        {true, false, 0, true, shdFXPosing::COLOUR_LEVEL, false},
        {true, false, 0, false, shdFXPosing::COLOUR_VALID, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.colour));
        shdPosingState state;
        state.m_bValid = c.valid, state.m_bSoftError = c.soft, state.m_nMode = c.mode, state.m_bLevelValue = c.level;
        EXPECT_EQ(shdFXPosing::ChooseColour(state), c.colour);
        // Both start outside the wave's range, so the first sample replaces them.
        float low = 2.0f, high = -1.0f;
        // Nine phases from 0 to 1 in eighths. The checks after the loop need the samples to hit
        // the extremes themselves: 0.2 and 0.8 for a pulsing state, 0.8 throughout for a steady
        // one.
        for (int step = 0; step <= 8; ++step)
        {
            state.m_fPhase = float(step) / 8.0f;
            const float w = shdFXPosing::Wave(state, true);
            low = std::min(low, w), high = std::max(high, w);
            if (!c.pulses)
            {
                EXPECT_FLOAT_EQ(shdFXPosing::Wave(state, false), 0.8f);
            }
        }
        EXPECT_FLOAT_EQ(low, c.pulses ? 0.2f : 0.8f);
        EXPECT_FLOAT_EQ(high, 0.8f);
        if (c.pulses)
        {
            // The loop leaves the phase at 1, so it is set again before the middle of the pulse is
            // checked.
            state.m_fPhase = 0.5f;
            EXPECT_FLOAT_EQ(shdFXPosing::Wave(state, false), 0.5f);
        }
    }
    EXPECT_FLOAT_EQ(shdFXPosing::COLOURS[shdFXPosing::COLOUR_INVALID][0], 1.0f);
    EXPECT_FLOAT_EQ(shdFXPosing::COLOURS[shdFXPosing::COLOUR_VALID][1], 0.8f);
    // Runs over the whole table, so a colour added with another alpha fails here.
    for (const float* colour : shdFXPosing::COLOURS)
        EXPECT_FLOAT_EQ(colour[3], 0.7f);
}

class shdFXPosingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("shdFXPosingTest"));
        std::filesystem::create_directories(m_Folder.Path() / "data" / "shader");
        for (const char* name : {"Posing.fx", "PosingInfluence.fx"})
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "Shader" / name,
                                       m_Folder.Path() / "data" / "shader" / name);
        // The old directory must be read before the change below, as TearDown goes back to it.
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
    }
    void TearDown() override
    {
        // Still null when the test never reached Start; then there is no engine to end.
        if (m_Engine != nullptr)
        {
            m_Engine->End3D();
            qgEngineDx::Destroy();
        }
        // Leaves the temporary folder before m_Folder is destroyed, which happens only after
        // TearDown.
        std::filesystem::current_path(m_Kept);
    }
    // Can be called repeatedly in one test: a running engine is ended and destroyed before the
    // next is created. The shader version is set last, so effects must be loaded after this call
    // to meet it.
    void Start(uint32_t pixelShaders)
    {
        if (m_Engine != nullptr)
        {
            m_Engine->End3D();
            qgEngineDx::Destroy();
        }
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Engine->SetPixelShaderVersion(pixelShaders);
    }
    std::string Shader(const char* name) const { return (m_Folder.Path() / "data" / "shader" / name).string(); }

    vhTempFolder m_Folder;
    std::filesystem::path m_Kept;
    // Not owned through this pointer: the engine is released by the static Destroy.
    qgEngineDx* m_Engine = nullptr;
};

TEST_F(shdFXPosingTest, BothEffectsLoadWithTheirTechniqueAndTheDecalSetsItsScaleOrTextureFactor)
{
    const struct
    {
        uint32_t pixelShaders;
        const char* technique;
    } cases[] = {{0xFFFF0101u, "t0"}, {0xFFFF0000u, "t1"}};
    // The effects live inside the loop body, so they are gone before the next Start or TearDown
    // destroys the engine they were loaded on.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.technique);
        Start(c.pixelShaders);
        shdFXPosing decal;
        ASSERT_TRUE(decal.Load(Shader("Posing.fx").c_str()));
        EXPECT_STREQ(decal.GetEffect()->GetTechniqueName(decal.GetTechnique()), c.technique);
        ASSERT_EQ(decal.GetPassCount(), 1u);
        shdPosingState invalid;
        invalid.m_bValid = false;
        decal.SetParameters(invalid);
        // Tiling counts of 1 give the base scale in both directions.
        EXPECT_FLOAT_EQ(decal.GetUVScale()[0], 0.00125f);
        EXPECT_FLOAT_EQ(decal.GetUVScale()[1], 0.00125f);
        // The new counts are checked only after another SetParameters. The scale is divided per
        // direction: 0.00125 / 2 = 0.000625 and 0.00125 / 4 = 0.0003125.
        decal.SetTiling(2, 4);
        decal.SetParameters(invalid);
        EXPECT_FLOAT_EQ(decal.GetUVScale()[0], 0.000625f);
        EXPECT_FLOAT_EQ(decal.GetUVScale()[1], 0.0003125f);
        // Without pixel shaders the colour is packed into one ARGB value, already multiplied by
        // the wave and rounded: alpha 0.7 · 0.8 · 255 = 142.8 gives 143, red 204, green and blue
        // 40.8 give 41.
        if (c.pixelShaders < 0xFFFF0101u)
        {
            // Red 1.0, green and blue 0.2, alpha 0.7, each times the steady wave 0.8.
            EXPECT_EQ(decal.GetTextureFactor(), (143u << 24) | (204u << 16) | (41u << 8) | 41u);
            EXPECT_FLOAT_EQ(m_Engine->GetWorldMatrix().GetTranslation().z, 10.0f);
        }
        else
        {
            // Starts at zero, so a read that writes nothing fails the red check. The values
            // expected here are the table's own, not multiplied by the wave.
            float colour[4] = {};
            decal.GetEffect()->GetFloatArray(decal.GetEffect()->GetParameterByName(nullptr, "PosingColor"), colour, 4);
            EXPECT_FLOAT_EQ(colour[0], 1.0f);
            EXPECT_FLOAT_EQ(colour[1], 0.2f);
        }

        shdFXPosingInfluence influence;
        ASSERT_TRUE(influence.Load(Shader("PosingInfluence.fx").c_str(), "road_influence.tga"));
        EXPECT_STREQ(influence.GetEffect()->GetTechniqueName(influence.GetTechnique()), c.technique);
        // The texture is missing from this folder: the engine's stand-in is used.
        EXPECT_EQ(influence.GetTexture().get(), m_Engine->GetTextureCtrl().GetMissingTexture().get());
        EXPECT_EQ(influence.GetVertexDeclaration().GetStreamSize(0), 24u);
        influence.SetParameters();
    }
}

} // namespace
