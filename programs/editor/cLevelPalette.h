// cLevelPalette: the "Level Palette": the city's loan settings in a grid, saved and loaded as loan files.
#pragma once

#include "CPaletteBase.h"
#include "qkString.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>

// The grid shows the loan manager (editable); "Save Current" writes its settings as a loan file (*.emf) and
// "Load Current" reads one into it. Without a loan manager nothing is shown and both do nothing.
class cLevelPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 169;
    static constexpr uint32_t s_GridHostId = 1136;
    static constexpr uint32_t s_SaveCurrentId = 1096;
    static constexpr uint32_t s_LoadCurrentId = 1097;
    static constexpr const char* s_Folder = "../data/system";

    explicit cLevelPalette(pfDesktopWindow* parent);

    // Shows the loan manager again, the grid's scroll position kept.
    void ShowProperties() override;
    int32_t OnActivate() override
    {
        ShowProperties();
        return 0;
    }
    void Refresh() override { m_Grid.Update(nullptr, true); }

    bool LoadCurrent();
    bool SaveCurrent();
    // Reads the loan file into the loan manager (values it lacks stay); false when it is not one.
    bool LoadFrom(const qkString& path);
    // Writes the loan manager's settings to the path; a failure is reported with the path.
    bool SaveTo(const qkString& path);

    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    bool Choose(bool save, qkString& path);

    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
};
