// CSimFunctionsEditor: the "Edit Sim functions" dialog: the city's timed functions in a grid, saved to their file.
#pragma once

#include "CPaletteBase.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>

class pfDesktopPushButton;

// A dialog of its own (template 149), made hidden by the main frame and shown by "Sim Functions": the function
// scheduler's properties (each function's script function, time, start values and open flag), editable;
// "Save SimFunctions" writes them back into SimFunctions.ini.
class CSimFunctionsEditor final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 149;
    static constexpr uint32_t s_GridHostId = 1033;
    static constexpr uint32_t s_SaveId = 1117;

    CSimFunctionsEditor();

    // Shows the scheduler; with none the grid stays empty.
    void ShowProperties() override;
    int32_t OnActivate() override
    {
        ShowProperties();
        return 0;
    }
    // Every row shows its object's value again.
    void Refresh() override { m_Grid.Update(nullptr, true); }
    // "Save SimFunctions": false without a scheduler or when the file could not be written.
    bool Save();

    pfDesktopPushButton& GetSaveButton() { return *m_Save; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    pfDesktopPushButton* m_Save = nullptr;
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
};
