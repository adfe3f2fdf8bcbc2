// cWeatherPalette: the "Weather Palette": the weather module's four presets in a grid, and their weather files.
#pragma once

#include "CPaletteBase.h"
#include "qkString.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>

class envWeather;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopPushButton;

// While a preset is chosen in the list and the palette is shown, the weather module shows that preset in place
// of the season's, so that every change in the grid is seen at once; leaving the palette gives the season's
// weather back. Import and Export exchange the chosen preset with a weather file (*.wthr); Import All and
// Export All (their buttons stay disabled) exchange the four presets with the files of one base name and the
// four season suffixes.
class cWeatherPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 151;
    static constexpr uint32_t s_GridHostId = 1108;
    static constexpr uint32_t s_NameId = 1193;
    static constexpr uint32_t s_ListId = 2047;
    static constexpr uint32_t s_ExportId = 2052;
    static constexpr uint32_t s_ImportId = 2053;
    static constexpr uint32_t s_ExportAllId = 2054;
    static constexpr uint32_t s_ImportAllId = 2055;
    // The folder of the weather files the choosers open, made when missing.
    static constexpr const char* s_Folder = "../data/system/Weather";
    // The season suffixes of the All commands, one per preset in list order.
    static const char* const s_Suffixes[4];

    explicit cWeatherPalette(pfDesktopWindow* parent);

    void ShowProperties() override;
    int32_t OnActivate() override;
    void OnDeactivate() override;
    void Refresh() override;

    // The list: each preset's type name, in the module's order, the chosen one selected (else the first).
    void FillList();
    // The list's selection becomes the chosen preset (none outside the list, which is filled again) and the
    // weather module's forced preset; then the grid shows it.
    void OnSelectionChange();
    // The commands of the four buttons, each from its chooser (false: cancelled, nothing chosen or refused);
    // the path forms take the chosen file directly.
    bool Import();
    bool Export();
    bool ImportAll();
    bool ExportAll();
    bool ImportFrom(const qkString& path);
    bool ExportTo(const qkString& path);
    bool ImportAllFrom(const qkString& chosen);
    bool ExportAllTo(const qkString& chosen);
    // The base name of the All commands: the path cut at the first season suffix it holds (in table order),
    // else without its last five characters (".wthr").
    static qkString BaseName(const qkString& path);

    envWeather* GetChosen() const { return m_Chosen; }
    pfDesktopComboBox& GetList() { return *m_List; }
    pfDesktopEditBox& GetName() { return *m_Name; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    // Writes the preset as a weather file (plain elements); a failure is reported with the path.
    static bool WritePreset(envWeather& preset, const qkString& path);
    static qkString FileNameOf(const qkString& path);
    static const char* Filter();

    envWeather* m_Chosen = nullptr;
    pfDesktopComboBox* m_List = nullptr;
    pfDesktopEditBox* m_Name = nullptr;
    pfDesktopPushButton* m_Buttons[4] = {};
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
};
