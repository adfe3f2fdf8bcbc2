// Tests of the terrain palette's textures: the texture brush started by a family button, the previews of a set
// (a section without its first texture ends them, a mixed one shows both textures, an unreadable one is grey),
// the mapping axis and the variants, the texture sets of Terrain.ini (broken ones too), the keypad hotkeys, the
// hints and icons by row, the reset's progress and the dormant controls.
#include "cTerrainPalette.h"
#include "cVirtualTable.h"
#include "genModuleEvent.h"
#include "gmoTerrainBrushStarters.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfMessageBox.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcGroundBrushes.h"
#include "tcHeightBrush.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderModule.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using T = cTerrainPalette;

constexpr uint32_t s_Red = 0x000000FFu;
constexpr uint32_t s_Blue = 0x00FF0000u;
constexpr uint32_t s_Green = 0x0000FF00u;
constexpr uint32_t s_Grey = 0x00808080u;

// A 24-bit picture of one colour (0x00BBGGRR).
void WriteBmp(const std::filesystem::path& path, int32_t side, uint32_t colour)
{
    const int32_t row = (side * 3 + 3) & ~3;
    const uint32_t data = uint32_t(row * side);
    std::string bytes = "BM";
    const auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&bytes](uint16_t v) {
        bytes += char(v & 0xFF);
        bytes += char(v >> 8);
    };
    put32(54 + data), put32(0), put32(54), put32(40), put32(uint32_t(side)), put32(uint32_t(side));
    put16(1), put16(24), put32(0), put32(data), put32(2835), put32(2835), put32(0), put32(0);
    for (int32_t y = 0; y < side; ++y)
    {
        for (int32_t x = 0; x < side; ++x)
            bytes += char((colour >> 16) & 0xFF), bytes += char((colour >> 8) & 0xFF), bytes += char(colour & 0xFF);
        bytes.append(size_t(row - side * 3), '\0');
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Set 0: four DEFAULT sections, the fourth without its first texture, and a ROCK section mapped on X (the shader
// adds its variants of the other axes). Set 1: every section with an unknown file.
const char* const s_Set0 = "[DEFAULT0]\nTexture0=red.bmp\nTexture1=blue.bmp\n"
                           "[DEFAULT1]\nTexture0=blue.bmp\nTexture1=red.bmp\n"
                           "[DEFAULT2]\nTexture0=green.bmp\nTexture1=missing.bmp\n"
                           "[DEFAULT3]\nTexture1=red.bmp\n"
                           "[ROCK0]\nTexture0=red.bmp\nTexture1=blue.bmp\nMapping=X\n";
const char* const s_Set1 = "[DEFAULT0]\nTexture0=nothing.bmp\nTexture1=none.bmp\n";

// A headless desktop, the texture files and sets in a folder of the virtual table, the input bindings and a
// started terrain with its brushes.
class cTerrainPaletteTexturesTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Data.Make("terraintextures"));
        WriteBmp(m_Data.Path() / "red.bmp", 8, s_Red);
        WriteBmp(m_Data.Path() / "blue.bmp", 8, s_Blue);
        WriteBmp(m_Data.Path() / "green.bmp", 8, s_Green);
        std::ofstream(m_Data.Path() / "Set0.ini") << s_Set0;
        std::ofstream(m_Data.Path() / "Set1.ini") << s_Set1;
        WriteSets("[TERRAIN_SETS]\nSet0=Set0.ini\nSet1=Set1.ini\n");
        tcBrushModule::SetDataFolder(m_Data.Path().string().c_str());
        // The terrain starts without its shader files and device here: what it says of them is not the palette's.
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(Quiet);
        m_PreviousFailed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", Quiet});
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
    }
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        cVirtualTable::Destroy();
        tcBrushModule::SetDataFolder(nullptr);
        qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_PreviousFailed});
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
        m_Data.Remove();
        pfDesktopHeadlessTest::TearDown();
    }
    void WriteSets(const std::string& text)
    {
        std::ofstream(m_Data.Path() / "Terrain.ini") << text;
        cVirtualTable::Destroy();
        cVirtualTable::Create()->AddFolder(qkString(m_Data.Path().string().c_str()));
    }
    static bool Quiet(const qkErrorInfo&) { return false; }
    tcBrushModule& Brushes() { return *m_Terrain->GetBrushModule(); }
    tcTextureBrush* TextureBrush()
    {
        tcBrush* brush = Brushes().GetCurrentBrush();
        return brush != nullptr && brush->GetKind() == tcBrush::KIND_TEXTURE ? static_cast<tcTextureBrush*>(brush)
                                                                             : nullptr;
    }
    static int32_t ShownThird(T& palette)
    {
        int32_t shown = 0;
        for (int32_t id = T::ID_THIRD_FIRST; id <= T::ID_THIRD_LAST; ++id)
            shown += palette.GetButton(id).IsShown() ? 1 : 0;
        return shown;
    }

    vhTempFolder m_Data;
    qkErrorHandler m_PreviousDefault = nullptr;
    qkErrorHandler m_PreviousFailed = nullptr;
    genModuleEvent m_Events{nullptr};
    tcTerrainController* m_Terrain = nullptr;
};

TEST_F(cTerrainPaletteTexturesTest, AFamilyButtonStartsTheTextureBrushOnItsFirstTextureAndTheHotkeysWork)
{
    T palette(nullptr);
    palette.OnActivate();
    palette.GetButton(T::ID_TEXTURES).Click();
    for (int32_t id = 1032; id <= 1037; ++id)
        EXPECT_TRUE(palette.GetButton(id).IsShown()) << id;
    EXPECT_FALSE(palette.GetButton(1038).IsShown());
    EXPECT_EQ(palette.GetHintKey(1036), "TEXT_EDIT_BUTTON_TEXTURE_RIVER");
    palette.GetButton(1032).Click();
    EXPECT_EQ(palette.GetSubCategory(), 100);
    ASSERT_NE(TextureBrush(), nullptr);
    EXPECT_EQ(TextureBrush()->GetId(), 55);
    EXPECT_EQ(TextureBrush()->m_Group, 0);
    EXPECT_EQ(TextureBrush()->m_LayerIndex, 0);
    EXPECT_EQ(TextureBrush()->m_VariantBit, 0);
    EXPECT_EQ(TextureBrush()->m_RandomVariant, 0);
    EXPECT_TRUE(Brushes().IsActive());
    using E = genModuleEvent;
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICREPEATLEFT, 0, E::MODIFIER_NONE), "tcBrushModule::MousePaint");
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_MOVE, 0, E::MODIFIER_NONE), "tcBrushModule::MouseMove");
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNLEFT, 0, E::MODIFIER_NONE), "tcBrushModule::MouseClickLeft");
    // The keypad's + on release grows the brush by 4.096, with SHIFT by 40.96; - shrinks it down to 1.
    Brushes().SetSize(100.0f);
    m_Events.SetInputModifier(E::MODIFIER_NONE);
    m_Events.OnKey(T::s_KeyAdd, false);
    EXPECT_FLOAT_EQ(TextureBrush()->GetSize(), 104.096f);
    EXPECT_EQ(palette.GetEdit(T::ID_SIZE).GetText(), "104");
    m_Events.SetInputModifier(2);
    m_Events.OnKey(T::s_KeyAdd, false);
    EXPECT_FLOAT_EQ(TextureBrush()->GetSize(), 145.056f);
    for (int i = 0; i < 5; ++i)
        m_Events.OnKey(T::s_KeySubtract, false);
    EXPECT_FLOAT_EQ(TextureBrush()->GetSize(), 1.0f);
    // A height brush's speed by the * and / keys, held to 0 to 1; the family's other buttons.
    palette.GetButton(T::ID_RELIEF).Click();
    palette.GetButton(1032).Click();
    palette.GetButton(1050).Click();
    tcBrush* hill = Brushes().GetCurrentBrush();
    ASSERT_NE(hill, nullptr);
    ASSERT_TRUE(hill->HasSpeed());
    hill->SetSpeed(0.5f);
    m_Events.SetInputModifier(E::MODIFIER_NONE);
    m_Events.OnKey(T::s_KeyMultiply, false);
    EXPECT_NEAR(hill->GetSpeed(), 0.55f, 1e-5f);
    m_Events.SetInputModifier(2);
    m_Events.OnKey(T::s_KeyMultiply, false);
    m_Events.OnKey(T::s_KeyMultiply, false);
    m_Events.OnKey(T::s_KeyMultiply, false);
    EXPECT_FLOAT_EQ(hill->GetSpeed(), 1.0f);
    m_Events.OnKey(T::s_KeyDivide, false);
    EXPECT_NEAR(hill->GetSpeed(), 0.8f, 1e-5f);
    // Without an active brush the keys do nothing.
    Brushes().StopBrush();
    m_Events.OnKey(T::s_KeyAdd, false);
    EXPECT_EQ(Brushes().GetCurrentBrush(), nullptr);
    // The rock family's buttons start the ROCK textures.
    palette.GetButton(T::ID_TEXTURES).Click();
    palette.GetButton(1036).Click();
    ASSERT_NE(TextureBrush(), nullptr);
    EXPECT_EQ(TextureBrush()->m_Group, 1);
    EXPECT_EQ(palette.GetSubCategory(), 104);
}

TEST_F(cTerrainPaletteTexturesTest, ASectionWithoutItsFirstTextureEndsThePreviews)
{
    T palette(nullptr);
    palette.OnActivate();
    palette.GetButton(T::ID_TEXTURES).Click();
    palette.GetButton(1032).Click();
    // DEFAULT3 has no "Texture0": three sections, nine buttons.
    EXPECT_EQ(palette.GetPreviewCount(), 9);
    EXPECT_EQ(ShownThird(palette), 9);
    EXPECT_TRUE(palette.GetButton(1058).IsShown());
    EXPECT_FALSE(palette.GetButton(1059).IsShown());
    // Sections 6 to 11 do not exist: no preview, no button.
    palette.GetButton(1033).Click();
    EXPECT_EQ(palette.GetPreviewCount(), 0);
    EXPECT_EQ(ShownThird(palette), 0);
}

TEST_F(cTerrainPaletteTexturesTest, TheMixedPreviewShowsTextureZeroLeftAndTextureOneRight)
{
    T palette(nullptr);
    palette.OnActivate();
    palette.GetButton(T::ID_TEXTURES).Click();
    palette.GetButton(1032).Click();
    ASSERT_EQ(palette.GetPreview(0).size(), 256u * 256u);
    EXPECT_EQ(palette.GetPreview(0)[0], s_Red);
    EXPECT_EQ(palette.GetPreview(1)[256 * 256 - 1], s_Blue);
    ASSERT_EQ(palette.GetPreview(2).size(), 128u * 256u);
    EXPECT_EQ(palette.GetPreview(2)[5], s_Red);
    EXPECT_EQ(palette.GetHalf(0)[5], s_Blue);
    // A texture that cannot be found is drawn grey.
    EXPECT_EQ(palette.GetPreview(7)[100], s_Grey);
    palette.Refresh();
    const pfDesktopPushButton& mixed = palette.GetButton(1052);
    ASSERT_TRUE(mixed.HasImage());
    const int32_t width = mixed.GetImageWidth();
    EXPECT_EQ(mixed.GetImage()[size_t(width) * 10 + 2], s_Red);
    EXPECT_EQ(mixed.GetImage()[size_t(width) * 10 + size_t(width) - 2], s_Blue);
    EXPECT_EQ(palette.GetButton(1050).GetImage()[0], s_Red);
    EXPECT_EQ(palette.GetButton(1053).GetImage()[0], s_Blue);
    // The mixed choice paints both textures of the section; the selected one is drawn at full size only with
    // "Texture Detail".
    palette.GetButton(1055).Click();
    ASSERT_NE(TextureBrush(), nullptr);
    EXPECT_EQ(TextureBrush()->m_LayerIndex, 1);
    EXPECT_EQ(TextureBrush()->m_RandomVariant, 1);
    EXPECT_EQ(palette.GetSelectedPreview(), 5);
    EXPECT_EQ(palette.GetPreviewCount(), 9);
    palette.Refresh();
    EXPECT_FALSE(palette.GetDetail().IsShown());
    palette.GetCheck(T::ID_TEXTURE_DETAIL).SetChecked(true);
    palette.Refresh();
    EXPECT_TRUE(palette.GetDetail().IsShown());
    ASSERT_EQ(palette.GetDetail().GetPixels().size(), 256u * 256u);
    EXPECT_EQ(palette.GetDetail().GetPixels()[10], s_Blue);
    EXPECT_EQ(palette.GetDetail().GetPixels()[200], s_Red);
    // The second texture of a section.
    palette.GetButton(1054).Click();
    EXPECT_EQ(TextureBrush()->m_LayerIndex, 1);
    EXPECT_EQ(TextureBrush()->m_VariantBit, 1);
    EXPECT_EQ(TextureBrush()->m_RandomVariant, 0);
}

TEST_F(cTerrainPaletteTexturesTest, TheMappingAxisChoosesAVariantOrKeepsTheIndex)
{
    T palette(nullptr);
    palette.OnActivate();
    EXPECT_EQ(palette.GetAxis(), -1);
    EXPECT_TRUE(palette.GetCheck(T::ID_AXIS_AUTO).IsChecked());
    palette.GetButton(T::ID_TEXTURES).Click();
    palette.GetButton(1032).Click();
    // Axis X with no variant of the DEFAULT texture: the index itself.
    palette.GetCheck(1189).Click();
    EXPECT_EQ(palette.GetAxis(), 1);
    EXPECT_FALSE(palette.GetCheck(T::ID_AXIS_AUTO).IsChecked());
    EXPECT_TRUE(palette.GetCheck(1189).IsChecked());
    palette.GetButton(1053).Click();
    ASSERT_NE(TextureBrush(), nullptr);
    EXPECT_EQ(TextureBrush()->m_LayerIndex, 1);
    EXPECT_EQ(TextureBrush()->m_VariantBit, 0);
    EXPECT_EQ(TextureBrush()->m_AutoOrientation, 0);
    EXPECT_EQ(TextureBrush()->m_MappingOrientation, 1);
    // Every axis of the ROCK texture has its layer (the shader adds the axes its set lacks), found by the axis.
    tcTerrainShaderModule& shader = *m_Terrain->GetShaderModule();
    int32_t variant = -1;
    for (int32_t axis = 0; axis < 7; ++axis)
    {
        const tcTerrainShaderBase* layer = shader.FindLayerWithMapping(1, 0, axis);
        ASSERT_NE(layer, nullptr) << axis;
        EXPECT_EQ(layer->m_Mapping, axis);
        ASSERT_TRUE(shader.FindTextureVariant(1, 1, axis, variant)) << axis;
        EXPECT_EQ(variant, layer->m_Index * 2 + 1);
    }
    EXPECT_FALSE(shader.FindTextureVariant(0, 0, 1, variant));
    EXPECT_FALSE(shader.FindTextureVariant(1, -1, 0, variant));
    palette.GetCheck(1188).Click();
    palette.GetButton(T::ID_TEXTURES).Click();
    palette.GetButton(1036).Click();
    palette.GetButton(1050).Click();
    ASSERT_NE(TextureBrush(), nullptr);
    int32_t expected = -1;
    m_Terrain->GetShaderModule()->FindTextureVariant(1, 0, 0, expected);
    EXPECT_EQ(TextureBrush()->m_LayerIndex, expected / 2);
    // Auto again: the brush follows the ground.
    palette.GetCheck(T::ID_AXIS_AUTO).Click();
    EXPECT_EQ(palette.GetAxis(), -1);
    EXPECT_EQ(TextureBrush()->m_AutoOrientation, 1);
}

TEST_F(cTerrainPaletteTexturesTest, TheTextureSetsComeFromTerrainIni)
{
    T palette(nullptr);
    palette.OnActivate();
    pfDesktopComboBox& sets = palette.GetCombo(T::ID_TEXTURE_SETS);
    ASSERT_EQ(sets.GetItemCount(), 2u);
    EXPECT_EQ(sets.GetItem(0), "Set0");
    EXPECT_EQ(sets.GetItem(1), "Set1");
    EXPECT_EQ(sets.GetSelection(), 0);
    // The current set again, or nothing chosen: no change.
    EXPECT_FALSE(palette.ChangeTextureSet());
    sets.Choose(1);
    EXPECT_TRUE(palette.ChangeTextureSet());
    EXPECT_EQ(m_Terrain->GetShaderModule()->GetTerrainSet(), 1);
    EXPECT_EQ(sets.GetSelection(), 1);
    // Set 1 names files that do not exist: its previews are grey.
    palette.GetButton(T::ID_TEXTURES).Click();
    palette.GetButton(1032).Click();
    EXPECT_EQ(palette.GetPreviewCount(), 3);
    EXPECT_EQ(palette.GetPreview(0)[0], s_Grey);
}

TEST_F(cTerrainPaletteTexturesTest, BrokenTerrainIniFilesShowWhatTheyHold)
{
    // A hundred sets, most of them unknown files.
    std::string many = "[TERRAIN_SETS]\n";
    for (int i = 0; i < 100; ++i)
        many += "Set" + std::to_string(i) + "=" +
                (i == 0 ? std::string("Set0.ini") : "nothing" + std::to_string(i) + ".ini") + "\n";
    WriteSets(many);
    {
        T palette(nullptr);
        palette.OnActivate();
        EXPECT_EQ(palette.GetCombo(T::ID_TEXTURE_SETS).GetItemCount(), 100u);
        EXPECT_EQ(palette.GetCombo(T::ID_TEXTURE_SETS).GetItem(99), "nothing99");
        palette.GetButton(T::ID_TEXTURES).Click();
        palette.GetButton(1032).Click();
        EXPECT_EQ(palette.GetPreviewCount(), 9);
    }
    // A gap ends the list; a current set that is not listed gives no previews.
    WriteSets("[TERRAIN_SETS]\nSet1=Set1.ini\n");
    {
        T palette(nullptr);
        palette.OnActivate();
        EXPECT_EQ(palette.GetCombo(T::ID_TEXTURE_SETS).GetItemCount(), 0u);
        palette.GetButton(T::ID_TEXTURES).Click();
        palette.GetButton(1032).Click();
        EXPECT_EQ(palette.GetPreviewCount(), 0);
        EXPECT_EQ(ShownThird(palette), 0);
        EXPECT_FALSE(palette.ChangeTextureSet());
    }
    // No Terrain.ini at all: an empty list.
    std::filesystem::remove(m_Data.Path() / "Terrain.ini");
    cVirtualTable::Destroy();
    cVirtualTable::Create()->AddFolder(qkString(m_Data.Path().string().c_str()));
    T palette(nullptr);
    palette.OnActivate();
    EXPECT_EQ(palette.GetCombo(T::ID_TEXTURE_SETS).GetItemCount(), 0u);
}

TEST_F(cTerrainPaletteTexturesTest, EachRowButtonHasTheHintOfItsChoice)
{
    T palette(nullptr);
    palette.OnActivate();
    EXPECT_EQ(palette.GetHintKey(T::ID_RELIEF), "TEXT_EDIT_BUTTON_RELIEF");
    EXPECT_EQ(palette.GetHintKey(T::ID_BIGGER), "TEXT_EDIT_BUTTON_BRUSH_BIG");
    const struct
    {
        int32_t category;
        int32_t second;
        int32_t button;
        const char* key;
    } cases[] = {{T::ID_RELIEF, 0, 1033, "TEXT_EDIT_BUTTON_RELIEF_VALLEYS"},
                 {T::ID_TOOLS, 0, 1035, "TEXT_EDIT_BUTTON_TOOL4"},
                 {T::ID_TEXTURES, 0, 1037, "TEXT_EDIT_BUTTON_TEXTURE_SWAMP"},
                 {T::ID_RELIEF, 1033, 1051, "TEXT_EDIT_BUTTON_RELIEF_VALLEY2"},
                 {T::ID_RELIEF, 1034, 1052, "TEXT_EDIT_BUTTON_RELIEF_LEVEl3"},
                 {T::ID_RELIEF, 1032, 1055, "TEXT_EDIT_BUTTON_RELIEF_HILL6"}};
    for (const auto& c : cases)
    {
        palette.GetButton(c.category).Click();
        if (c.second != 0)
            palette.GetButton(c.second).Click();
        EXPECT_EQ(palette.GetHintKey(c.button), c.key) << c.button;
    }
    // The hint routine answers for controls 1000-1100 with a key, once until another key is shown.
    EXPECT_EQ(palette.ShowHint(T::ID_RESET), "");
    EXPECT_EQ(palette.GetHintKey(T::ID_RESET), "");
}

TEST_F(cTerrainPaletteTexturesTest, TheResetWritesItsProgress)
{
    T palette(nullptr);
    palette.OnActivate();
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Yes);
    EXPECT_TRUE(palette.ResetTerrain());
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
    EXPECT_EQ(palette.GetLabel(T::ID_PROGRESS).GetText(), "100%");
}

TEST_F(cTerrainPaletteTexturesTest, TheDormantControlsDoWhatTheirHandlersSay)
{
    T palette(nullptr);
    palette.OnActivate();
    for (const int32_t id : {T::ID_PRESETS, T::ID_SAVE_PRESET, T::ID_DELETE_ALL, T::ID_POLYGON, T::ID_SEE_HEIGHTS,
                             T::ID_TEXTURE_DETAIL, T::ID_Z_SCALE})
    {
        EXPECT_FALSE(palette.GetWindow()->FindChild(id)->IsShown()) << id;
        EXPECT_FALSE(palette.GetWindow()->FindChild(id)->IsEnabled()) << id;
    }
    // A preset stored from the current brush, then applied by name.
    palette.GetButton(T::ID_RELIEF).Click();
    palette.GetButton(1032).Click();
    palette.GetButton(1051).Click();
    palette.GetEdit(T::ID_SIZE).Type("300");
    palette.GetEdit(T::ID_SPEED).Type("40");
    palette.GetCombo(T::ID_PRESETS).SetText("My Hill");
    palette.SavePreset();
    ASSERT_EQ(palette.GetCombo(T::ID_PRESETS).GetItemCount(), Brushes().GetPresets().size());
    Brushes().StopBrush();
    for (size_t i = 0; i < palette.GetCombo(T::ID_PRESETS).GetItemCount(); ++i)
        if (palette.GetCombo(T::ID_PRESETS).GetItem(i) == "my hill")
            palette.GetCombo(T::ID_PRESETS).SetSelection(int32_t(i));
    palette.ApplyPreset();
    ASSERT_NE(Brushes().GetCurrentBrush(), nullptr);
    EXPECT_EQ(Brushes().GetCurrentBrush()->GetId(), 1);
    EXPECT_FLOAT_EQ(Brushes().GetCurrentBrush()->GetSize(), 300.0f);
    EXPECT_NEAR(Brushes().GetCurrentBrush()->GetSpeed(), 0.4f, 1e-5f);
    // A delete mode stops the brush and binds its actions.
    palette.StartDeleteMode(T::ID_DELETE_TREES);
    EXPECT_EQ(Brushes().GetCurrentBrush(), nullptr);
    EXPECT_EQ(palette.GetLabel(T::ID_MODE).GetText(), "Delete trees mode");
    using E = genModuleEvent;
    // The mode's own actions are bound, but nothing answers them: their events reach no action.
    EXPECT_EQ(m_Events.FindAction("DeleteMouseTargetTrees"), -1);
    EXPECT_EQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNLEFT, 0, E::MODIFIER_NONE), nullptr);
    EXPECT_EQ(m_Events.GetBoundAction(E::EVENT_MOVE, 0, E::MODIFIER_NONE), nullptr);
    EXPECT_STREQ(m_Events.GetBoundAction(E::EVENT_CLICDOWNRIGHT, 0, E::MODIFIER_NONE), "DeleteMouseTargetStop");
    // The polygon's switches and their captions.
    palette.TogglePolygon();
    EXPECT_TRUE(Brushes().IsPolygonMode());
    EXPECT_EQ(palette.GetLabel(T::ID_MODE).GetText(), "Normal Polygon Selection Mode");
    palette.TogglePolygonInvert();
    EXPECT_EQ(palette.GetLabel(T::ID_MODE).GetText(), "Invert Polygon Selection Mode");
    palette.TogglePolygon();
    EXPECT_FALSE(Brushes().IsPolygonMode());
    EXPECT_EQ(palette.GetLabel(T::ID_MODE).GetText(), "Brush mode");
    // Level up over the map's centre raises the ground there and leaves no brush.
    const float cell = m_Terrain->GetHeightField()->GetCellSize();
    const float before = m_Terrain->GetHeight(0.0f, 0.0f);
    palette.ApplyOnPolygon(T::ID_POLYGON_UP);
    EXPECT_GT(m_Terrain->GetHeight(0.0f, 0.0f), before) << cell;
    EXPECT_EQ(Brushes().GetCurrentBrush(), nullptr);
    // "Texture Detail" hides the size and speed controls.
    palette.ShowTextureDetail(true);
    EXPECT_FALSE(palette.GetEdit(T::ID_SIZE).IsShown());
    palette.ShowTextureDetail(false);
    EXPECT_TRUE(palette.GetEdit(T::ID_SIZE).IsShown());
    // The test z scale reaches the shader.
    palette.TypedZScale("2.5");
    EXPECT_FLOAT_EQ(m_Terrain->GetShaderModule()->GetZScale(), 2.5f);
    palette.TypedZScale("nan");
    EXPECT_FLOAT_EQ(m_Terrain->GetShaderModule()->GetZScale(), 2.5f);
}

} // namespace
