// CSimFunctionsEditor: the function scheduler's properties in the dialog's grid, and its "Save SimFunctions".
#include "CSimFunctionsEditor.h"

#include "pfDesktopPushButton.h"
#include "qpIterator.h"
#include "simFunction.h"

namespace {

// The hidden static 1033 of the dialog's template, and the button below it.
constexpr qxtpRect s_GridHost{7, 7, 293, 363};

} // namespace

CSimFunctionsEditor::CSimFunctionsEditor() : CPaletteBase(s_TemplateId, "Edit Sim functions", nullptr)
{
    GetWindow()->Move(0, 0, s_GridHost.m_Right + 7, s_GridHost.m_Bottom + 37);
    m_Save = new pfDesktopPushButton(GetWindow(), int32_t(s_SaveId));
    m_Save->SetText("Save SimFunctions");
    m_Save->Move(7, s_GridHost.m_Bottom + 7, 140, 23);
    m_Save->SetClickHandler([this](pfDesktopPushButton&) { Save(); });
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

void CSimFunctionsEditor::ShowProperties()
{
    m_Grid.Clear();
    m_Merger.Clear();
    simFunction* functions = simFunction::Get();
    if (functions == nullptr)
        return;
    m_Merger.AddIterator(functions->GetPropertySet());
    qpIterator merged;
    m_Merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
}

bool CSimFunctionsEditor::Save()
{
    simFunction* functions = simFunction::Get();
    return functions != nullptr && functions->SaveSettings();
}
