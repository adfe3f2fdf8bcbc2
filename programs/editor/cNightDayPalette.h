// cNightDayPalette: the "NightDay Palette": the weather module's four day effects in a grid, and their files.
#pragma once

#include "CPaletteBase.h"
#include "qkString.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>

class envDayEffect;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopPushButton;

// While the palette is shown the weather module shows the chosen day effect (dawn, day, twilight or night) in
// place of the time of day's blend, so that every change in the grid is seen at once; leaving the palette, or a
// list without a selection, gives the blend back. The Current commands exchange the chosen effect with a night
// and day file (*.ndfx), the All commands the four effects with the files of one base name and the four phase
// suffixes.
class cNightDayPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 162;
    static constexpr uint32_t s_GridHostId = 1092;
    static constexpr uint32_t s_ListId = 1099;
    static constexpr uint32_t s_NameId = 1192;
    static constexpr uint32_t s_LoadAllId = 1066;
    static constexpr uint32_t s_SaveAllId = 1067;
    static constexpr uint32_t s_SaveCurrentId = 1096;
    static constexpr uint32_t s_LoadCurrentId = 1097;
    static constexpr const char* s_Folder = "../data/system/NightDayEffect";
    static const char* const s_Suffixes[4];

    explicit cNightDayPalette(pfDesktopWindow* parent);

    void ShowProperties() override;
    int32_t OnActivate() override;
    void OnDeactivate() override;
    void Refresh() override { m_Grid.Update(nullptr, true); }
    void OnSelectionChange();

    // The commands of the four buttons, each from its chooser; the path forms take the chosen file directly.
    bool LoadCurrent();
    bool SaveCurrent();
    bool LoadAll();
    bool SaveAll();
    bool LoadCurrentFrom(const qkString& path);
    bool SaveCurrentTo(const qkString& path);
    bool LoadAllFrom(const qkString& chosen);
    bool SaveAllTo(const qkString& chosen);

    envDayEffect* GetChosen() const { return m_Chosen; }
    pfDesktopComboBox& GetList() { return *m_List; }
    pfDesktopEditBox& GetName() { return *m_Name; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    static bool WriteEffect(envDayEffect& effect, const qkString& path);
    bool Choose(bool save, qkString& path);

    envDayEffect* m_Chosen = nullptr;
    pfDesktopComboBox* m_List = nullptr;
    pfDesktopEditBox* m_Name = nullptr;
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
};
