// CMoneyEditor: the "Edit Money" dialog: the current player's properties, chiefly the money, in a property grid.
#pragma once

#include "CPaletteBase.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>

// A dialog of its own (template 135), made hidden by the main frame and shown by "Player Money". Showing it
// shows the current player of the player manager, editable; with no current player the grid stays empty.
class CMoneyEditor final : public CPaletteBase
{
public:
    // The dialog's template, and the hidden static whose rectangle and id the grid takes.
    static constexpr uint32_t s_TemplateId = 135;
    static constexpr uint32_t s_GridHostId = 1012;

    CMoneyEditor();

    void ShowProperties() override;
    int32_t OnActivate() override
    {
        ShowProperties();
        return 0;
    }

    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    qpIntersector m_Merger;
    qxtpPropertyGrid m_Grid;
};
