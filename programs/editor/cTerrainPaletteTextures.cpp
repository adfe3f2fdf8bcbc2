// cTerrainPalette: the texture previews, the texture and mapping axis choices, the texture sets and the idle drawing.
#include "cTerrainPalette.h"

#include "cTerrainPaletteShared.h"
#include "cVirtualTable.h"
#include "entBase.h"
#include "entManager.h"
#include "gmoTerrainBrushStarters.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "qgImageClass.h"
#include "qkPath.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcGroundBrushes.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderModule.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace cTerrainPaletteShared;

// The colour of a preview whose texture cannot be found or read.
constexpr uint32_t s_Grey = 0x00808080u;

// A texture of the set at 256 x 256 in the desktop's 0x00BBGGRR words; grey when it cannot be read.
std::vector<uint32_t> LoadPreviewTexture(const qkString& name)
{
    // The result has 256 x 256 words on each path out, grey or not, and the callers' row copies
    // depend on that size.
    constexpr int32_t side = cTerrainPalette::s_PreviewSide;
    std::vector<uint32_t> pixels(size_t(side) * side, s_Grey);
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr && !name.IsEmpty() ? files->Find(name) : nullptr;
    qgImageClass loaded;
    qgImageClass argb;
    // The steps run in order and stop at the first that fails, so a missing file, an unreadable
    // image or a failed conversion or resize leaves the grey fill untouched.
    if (path == nullptr || !loaded.Load(path->c_str()) || !argb.ConvertToARGB(loaded) || !argb.Resize(side, side))
        return pixels;
    for (int32_t y = 0; y < side; ++y)
    {
        const uint8_t* row = argb.GetRow(uint32_t(y));
        for (int32_t x = 0; x < side; ++x)
        {
            // The engine's ARGB words lie as blue, green, red, alpha bytes.
            const uint8_t* p = row + size_t(x) * 4;
            // Red and blue swap places and alpha is dropped: the bytes 0x10, 0x20, 0x30 (blue,
            // green, red) become 0x00102030.
            pixels[size_t(y) * side + size_t(x)] = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
        }
    }
    return pixels;
}

// The left 128 columns of a 256 x 256 preview.
std::vector<uint32_t> LeftHalf(const std::vector<uint32_t>& whole)
{
    // Expects a whole preview of 256 words a row; row y is read from word 256 * y and written at
    // 128 * y, so the result is packed without gaps.
    constexpr int32_t side = cTerrainPalette::s_PreviewSide;
    constexpr int32_t half = cTerrainPalette::s_HalfWidth;
    std::vector<uint32_t> out(size_t(half) * side);
    for (int32_t y = 0; y < side; ++y)
        std::memcpy(&out[size_t(y) * half], &whole[size_t(y) * side], sizeof(uint32_t) * half);
    return out;
}

} // namespace

// Reads up to six consecutive sections and stops at the first one without a Texture0. Each section
// fills three neighbouring previews: its two textures and their mix. With family 0 and
// firstSection 6, i = 2 reads DEFAULT8 and fills previews 6, 7 and 8 and half 2. Entries past
// m_PreviewCount may still hold the pixels of an earlier family, so readers have to stop at that
// count.
void cTerrainPalette::LoadPreviews(int32_t family, int32_t firstSection)
{
    static const char* const s_Prefixes[2] = {"DEFAULT", "ROCK"};
    m_PreviewCount = 0;
    int32_t found = 0;
    for (int32_t i = 0; i < s_PreviewCount / 3; ++i)
    {
        qkString section;
        section.Sprintf("%s%d", s_Prefixes[family == 1 ? 1 : 0], firstSection + i);
        if (!m_SetIni.GetValue(section.c_str(), "Texture0", "") || m_SetIni.GetCurrentValue().IsEmpty())
            break;
        // Copied out before the next GetValue, which replaces the INI's current value.
        const qkString first = m_SetIni.GetCurrentValue();
        m_SetIni.GetValue(section.c_str(), "Texture1", "");
        const qkString second = m_SetIni.GetCurrentValue();
        m_Previews[size_t(3 * i)] = LoadPreviewTexture(first);
        // A section that has Texture0 but no Texture1 still counts; an empty name gives a grey
        // second texture.
        m_Previews[size_t(3 * i + 1)] = LoadPreviewTexture(second);
        // The mixed preview: texture 0 at the left, texture 1 at the right.
        m_Previews[size_t(3 * i + 2)] = LeftHalf(m_Previews[size_t(3 * i)]);
        m_Halves[size_t(i)] = LeftHalf(m_Previews[size_t(3 * i + 1)]);
        m_PreviewCount += 3;
        ++found;
    }
    // Fewer than six sections cut the row to the buttons that have a preview; with none found the
    // count passed is 0.
    if (found < s_PreviewCount / 3)
        ShowThirdRow(3 * found);
}

// Turns a preview index into a texture number, two textures to a section. If the sub-category
// starts at section 6, index 7 gives section 8, kind 1 and texture 17; index 8 is that section's
// mix, carried as texture 16 and halved back to 8 for the mix call.
void cTerrainPalette::ChooseTexture(int32_t index)
{
    const int32_t section = FirstSectionOf(m_SubCategory) + index / 3;
    const int32_t kind = index % 3;
    const int32_t family = gmoGetTerrainPanelMarks().m_Family;
    const tcTerrainController* terrain = Terrain();
    const tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    int32_t texture = kind == 2 ? 2 * section : 2 * section + kind;
    int32_t variant = 0;
    // With a fixed axis, a variant of the texture for that axis takes its place; if none is found,
    // the plain texture stays chosen.
    if (m_Axis >= 0 && shader != nullptr && shader->FindTextureVariant(family, texture, m_Axis, variant))
        texture = variant;
    if (kind == 2)
        gmoSelectTerrainTextureMix(texture / 2);
    else
        gmoSelectTerrainTexture(texture);
    tcBrushModule* brushes = Brushes();
    // The kind is checked before the static_cast, which does no check of its own.
    if (auto* brush = brushes != nullptr ? brushes->GetBrush(gmoTextureBrushId) : nullptr;
        brush != nullptr && brush->GetKind() == tcBrush::KIND_TEXTURE)
    {
        auto* textures = static_cast<tcTextureBrush*>(brush);
        // On Auto only the flag changes; the brush keeps its last mapping orientation, since -1 is
        // not an orientation to store.
        textures->m_AutoOrientation = m_Axis < 0 ? 1 : 0;
        if (m_Axis >= 0)
            textures->m_MappingOrientation = m_Axis;
    }
    BindHotkeys();
    ResetDisplay(true);
    // Set after ResetDisplay, so the new selection stands whatever the reset does to the old one.
    m_SelectedPreview = index;
}

void cTerrainPalette::ChooseAxis(int32_t id)
{
    for (int32_t other = ID_AXIS_AUTO; other <= ID_AXIS_LAST; ++other)
        GetCheck(other).SetChecked(other == id);
    // Auto becomes -1 and the other buttons count from 0, so 1188 gives 0 and 1194 gives 6.
    m_Axis = id == ID_AXIS_AUTO ? -1 : id - ID_AXIS_AUTO - 1;
    tcBrushModule* brushes = Brushes();
    tcBrush* brush = brushes != nullptr ? brushes->GetBrush(gmoTextureBrushId) : nullptr;
    // The axis is already kept in m_Axis, so without a texture brush it still takes effect at the
    // next ChooseTexture.
    if (brush == nullptr || brush->GetKind() != tcBrush::KIND_TEXTURE)
        return;
    auto* textures = static_cast<tcTextureBrush*>(brush);
    textures->m_AutoOrientation = m_Axis < 0 ? 1 : 0;
    if (m_Axis >= 0)
        textures->m_MappingOrientation = m_Axis;
}

void cTerrainPalette::DrawPreview(int32_t i)
{
    pfDesktopPushButton& button = GetButton(ID_THIRD_FIRST + i);
    // The limit of 256 keeps the row copies inside the preview; a larger button gets an image of
    // at most 256 x 256.
    const int32_t width = std::min(button.GetRect().m_Width, int32_t(s_PreviewSide));
    const int32_t height = std::min(button.GetRect().m_Height, int32_t(s_PreviewSide));
    if (width <= 0 || height <= 0)
        return;
    m_Scratch.resize(size_t(width) * size_t(height));
    const bool mixed = i % 3 == 2;
    const std::vector<uint32_t>& left = m_Previews[size_t(i)];
    const int32_t leftWidth = mixed ? s_HalfWidth : s_PreviewSide;
    // Unscaled from the bitmap's top-left corner; a mixed preview's right half from the half bitmap.
    const int32_t split = mixed ? width / 2 : width;
    for (int32_t y = 0; y < height; ++y)
    {
        uint32_t* out = &m_Scratch[size_t(y) * size_t(width)];
        std::memcpy(out, &left[size_t(y) * size_t(leftWidth)], sizeof(uint32_t) * size_t(std::min(split, leftWidth)));
        if (mixed)
            std::memcpy(out + split, &m_Halves[size_t(i / 3)][size_t(y) * s_HalfWidth],
                        sizeof(uint32_t) * size_t(std::min(width - split, int32_t(s_HalfWidth))));
    }
    button.SetImage(width, height, m_Scratch);
}

void cTerrainPalette::Refresh()
{
    for (int32_t i = 0; i < m_PreviewCount && i < s_PreviewCount; ++i)
        DrawPreview(i);
    // The selection is checked against the current count, because a newly loaded family can have
    // fewer previews than the one it was made in.
    const bool detail = m_SelectedPreview >= 0 && m_SelectedPreview < m_PreviewCount && m_PreviewCount != 0 &&
                        GetCheck(ID_TEXTURE_DETAIL).IsChecked();
    m_Detail->Show(detail);
    if (!detail)
        return;
    // The selected texture at full size, or a mixed one's two halves side by side.
    const int32_t i = m_SelectedPreview;
    std::vector<uint32_t> pixels;
    if (i % 3 != 2)
        pixels = m_Previews[size_t(i)];
    else
    {
        // Both halves are stored 128 words wide, so each output row is joined from two copies, the
        // second starting at column 128.
        pixels.resize(size_t(s_PreviewSide) * s_PreviewSide);
        for (int32_t y = 0; y < s_PreviewSide; ++y)
        {
            std::memcpy(&pixels[size_t(y) * s_PreviewSide], &m_Previews[size_t(i)][size_t(y) * s_HalfWidth],
                        sizeof(uint32_t) * s_HalfWidth);
            std::memcpy(&pixels[size_t(y) * s_PreviewSide + s_HalfWidth],
                        &m_Halves[size_t(i / 3)][size_t(y) * s_HalfWidth], sizeof(uint32_t) * s_HalfWidth);
        }
    }
    // Runs on every idle pass, so the picture is replaced only when its pixels differ.
    if (m_Detail->GetPixels() != pixels)
        m_Detail->SetPixels(s_PreviewSide, s_PreviewSide, std::move(pixels));
}

void cTerrainPalette::FillTextureSets()
{
    pfDesktopComboBox& combo = GetCombo(ID_TEXTURE_SETS);
    combo.Clear();
    // Cleared before anything can fail: without a readable set file, LoadPreviews then finds no
    // sections instead of those of the previous set.
    m_SetIni.Clear();
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find("Terrain.ini") : nullptr;
    qkINI sets;
    // Without Terrain.ini the list stays empty.
    if (path == nullptr || !sets.Load(*path, false, false))
        return;
    const tcTerrainController* terrain = Terrain();
    const tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    // Without a shader module, set 0 is taken as the current one.
    const int32_t current = shader != nullptr ? shader->GetTerrainSet() : 0;
    qkString key;
    key.Sprintf("Set%d", current);
    if (sets.GetValue("TERRAIN_SETS", key.c_str(), "") && !sets.GetCurrentValue().IsEmpty())
    {
        const qkString* set = files->Find(sets.GetCurrentValue());
        if (set != nullptr)
            m_SetIni.Load(*set, false, true);
    }
    // A list far longer than any set count is cut, so that a broken file cannot fill the box without end.
    for (int32_t n = 0; n < 1000; ++n)
    {
        key.Sprintf("Set%d", n);
        // Stopping at the first gap keeps each list position equal to its set number, which
        // SetSelection below and ChangeTextureSet rely on.
        if (!sets.GetValue("TERRAIN_SETS", key.c_str(), "") || sets.GetCurrentValue().IsEmpty())
            break;
        qkString title;
        qkGetFileTitle(title, sets.GetCurrentValue());
        combo.AddItem(title.c_str());
    }
    combo.SetSelection(current);
}

// Returns true only when the set was switched; no shader module, no valid selection or the set
// already in use changes nothing.
bool cTerrainPalette::ChangeTextureSet()
{
    const int32_t chosen = GetCombo(ID_TEXTURE_SETS).GetSelection();
    tcTerrainController* terrain = Terrain();
    tcTerrainShaderModule* shader = terrain != nullptr ? terrain->GetShaderModule() : nullptr;
    if (shader == nullptr || chosen < 0 || size_t(chosen) >= GetCombo(ID_TEXTURE_SETS).GetItemCount() ||
        chosen == shader->GetTerrainSet())
        return false;
    // Has to come before FillTextureSets, which asks the shader for its current set to choose the
    // INI and the list selection.
    shader->SetTerrainSet(chosen);
    // Every entity's graphic stands again on the ground of the new set.
    if (const entManager* entities = entManager::Get())
        for (uint32_t i = 0; i < entities->GetCount(); ++i)
            if (entBase* entity = entities->GetEntity(i))
                entity->RefreshGraphic(entity->GetPosition());
    // The previews come from the new set.
    FillTextureSets();
    return true;
}
