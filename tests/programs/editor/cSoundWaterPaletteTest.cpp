// Tests of the sound and water palettes: the sound module and the shader set's water settings in their grids,
// and "Save Listener" writing only the changed listener keys, the old file kept as a copy; the water palette
// with the terrain water module's surface beside the shader set's settings.
#include "cSoundPalette.h"
#include "cWaterPalette.h"
#include "genModuleSound.h"
#include "pfDesktopHeadless.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qpPropertyManager.h"
#include "qxtpPropertyGridItem.h"
#include "shdQKLoader.h"
#include "shdQKSettings.h"
#include "tcTerrainController.h"
#include "tcWaterModule.h"
#include "tcWaterSurface.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string ReadPaletteFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A headless desktop, the property tables and a folder of the test's own.
class cSoundWaterPaletteTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("soundwaterpalette"));
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
    }
    void TearDown() override
    {
        qpPropertyManager::Stop();
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }

    vhTempFolder m_Temp;
};

TEST_F(cSoundWaterPaletteTest, WithoutASoundModuleTheGridIsEmptyAndNothingIsSaved)
{
    ASSERT_EQ(genModuleSound::Get(), nullptr);
    cSoundPalette palette(nullptr);
    EXPECT_EQ(palette.GetTemplateId(), cSoundPalette::s_TemplateId);
    EXPECT_EQ(palette.GetCaption(), "Sound Palette");
    EXPECT_EQ(palette.OnActivate(), 0);
    EXPECT_EQ(palette.GetGrid().GetRowCount(), 0u);
    const std::filesystem::path path = m_Temp.Path() / "DefaultGlobal.INI";
    std::ofstream(path) << "[SOUND]\nsndListenerCoeff_0 = 0.5\n";
    EXPECT_FALSE(palette.SaveListener(path.string().c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_Temp.Path() / "DefaultGlobal.INI.bak"));
}

// The grid shows the module; equal values leave the file's lines, a changed one is written and the file before
// it kept as "<file>.bak"; a file that is not there is not made.
TEST_F(cSoundWaterPaletteTest, SaveListenerWritesTheChangedKeyAndKeepsACopy)
{
    auto sound = std::make_unique<genModuleSound>(nullptr);
    cSoundPalette palette(nullptr);
    palette.OnActivate();
    EXPECT_GT(palette.GetGrid().GetRowCount(), 0u);
    std::string text = "[SOUND]\n";
    for (int i = 0; i < 11; ++i)
    {
        const genListenerParams& params = sound->GetListener().GetParams(i);
        char line[160];
        std::snprintf(
            line, sizeof(line), "sndListenerCoeff_%d = %g\nsndDopplerFactor_%d = %g\nsndRolloffFactor_%d = %g\n", i,
            double(params.m_Coeff), i, double(params.GetDopplerFactor()), i, double(params.GetRolloffFactor()));
        text += line;
    }
    const std::filesystem::path path = m_Temp.Path() / "DefaultGlobal.INI";
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_TRUE(palette.SaveListener(path.string().c_str()));
    EXPECT_EQ(ReadPaletteFile(path), text) << "equal values leave the lines";
    sound->GetListener().GetParams(2).m_Coeff = 0.25f;
    ASSERT_TRUE(palette.SaveListener(path.string().c_str()));
    EXPECT_NE(ReadPaletteFile(path).find("SNDLISTENERCOEFF_2 = 0.25"), std::string::npos) << ReadPaletteFile(path);
    EXPECT_EQ(ReadPaletteFile(m_Temp.Path() / "DefaultGlobal.INI.bak"), text);
    EXPECT_FALSE(palette.SaveListener((m_Temp.Path() / "none" / "DefaultGlobal.INI").string().c_str()));
}

// The water palette shows the ten water settings of the shader set, by name.
TEST_F(cSoundWaterPaletteTest, TheWaterPaletteShowsTheShaderSetsWaterSettings)
{
    cWaterPalette palette(nullptr);
    EXPECT_EQ(palette.GetTemplateId(), cWaterPalette::s_TemplateId);
    EXPECT_EQ(palette.GetCaption(), "Water Palette");
    EXPECT_EQ(palette.OnActivate(), 0);
    qxtpPropertyGrid& grid = palette.GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 7u);
    std::string captions;
    for (size_t i = 0; i < grid.GetRowCount(); ++i)
        captions += std::string(grid.GetRow(i)->GetCaption().c_str()) + ";";
    for (const char* name : {"Speed", "Scale", "Perturbation", "WaterFresnel", "Color", "ReflFresnel", "Opacity"})
        EXPECT_NE(captions.find(name), std::string::npos) << captions;
}

// With a terrain on an engine whose device draws the reflecting surface, the grid holds the water module's
// "Surface" group beside the shader set's settings, and an edit in it reaches the surface.
TEST_F(cSoundWaterPaletteTest, TheWaterPaletteShowsTheWaterModulesSurfaceBesideTheShaderSet)
{
    pfNullMachine machine = pfDefaultNullMachine();
    for (pfNullAdapter& adapter : machine.m_Adapters)
    {
        adapter.m_Caps.PixelShaderVersion = 0xFFFF0200u;
        adapter.m_TextureFormats.push_back(pfD3DFMT_A16B16G16R16F);
    }
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(machine);
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    auto* terrain = new tcTerrainController;
    terrain->Ignite("");
    tcWaterModule* water = terrain->GetWaterModule();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->GetSurface(), nullptr);
    {
        cWaterPalette palette(nullptr);
        EXPECT_EQ(palette.OnActivate(), 0);
        qxtpPropertyGrid& grid = palette.GetGrid();
        ASSERT_EQ(grid.GetRowCount(), 8u);
        qxtpPropertyGridItem* surface = nullptr;
        std::string captions;
        for (size_t i = 0; i < grid.GetRowCount(); ++i)
        {
            captions += std::string(grid.GetRow(i)->GetCaption().c_str()) + ";";
            if (grid.GetRow(i)->GetCaption() == "Surface")
                surface = grid.GetRow(i);
        }
        for (const char* name : {"Speed", "Opacity", "Surface"})
            EXPECT_NE(captions.find(name), std::string::npos) << captions;
        ASSERT_NE(surface, nullptr) << captions;
        EXPECT_EQ(surface->GetChildCount(), 4u);
        qxtpPropertyGridItem* bias = grid.FindRow("Surface/ClipBias");
        ASSERT_NE(bias, nullptr);
        bias->OnValueChanged(qkString("40"));
        EXPECT_FLOAT_EQ(water->GetSurface()->GetClipBias(), 40.0f);
    }
    terrain->Shutdown();
    delete terrain;
    engine->End3D();
    qgEngineDx::Destroy();
}

} // namespace
