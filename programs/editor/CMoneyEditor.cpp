// CMoneyEditor: the current player's properties in the "Edit Money" dialog's grid.
#include "CMoneyEditor.h"

#include "qpIterator.h"
#include "simPlayer.h"
#include "simPlayerManager.h"

namespace {

// The hidden static 1012 of the dialog's template: the grid's rectangle.
constexpr qxtpRect s_GridHost{7, 7, 293, 393};

} // namespace

CMoneyEditor::CMoneyEditor() : CPaletteBase(s_TemplateId, "Edit Money", nullptr)
{
    GetWindow()->Move(0, 0, s_GridHost.m_Right + 7, s_GridHost.m_Bottom + 7);
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

void CMoneyEditor::ShowProperties()
{
    // The rows of an earlier player go before the merger lets go of it.
    m_Grid.Clear();
    m_Merger.Clear();
    const simPlayerManager* manager = simPlayerManager::Get();
    simPlayer* player = manager != nullptr ? manager->GetCurrentPlayerRecord() : nullptr;
    if (player == nullptr)
        return;
    m_Merger.AddIterator(player->GetPropertySet());
    qpIterator merged;
    m_Merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
}
