// cLevelPalette: the loan manager in the palette's grid, and its loan files.
#include "cLevelPalette.h"

#include "ChooseFile.h"
#include "cPresetFile.h"
#include "pfDesktopPushButton.h"
#include "qkXML.h"
#include "qpIterator.h"
#include "qpPropertySet.h"
#include "simEmpruntManager.h"

namespace {

// The hidden static 1136 of the template, and the two buttons below it.
constexpr qxtpRect s_GridHost{7, 7, 233, 640};
const char* const s_Filter = "Emprunt files (*.emf)|*.emf|";

// Null when the property table does not exist; LoadFrom tests for that before it parses anything.
qpProperty* LoanRoot()
{
    qpPropertySet<simEmpruntManager>* table = simEmpruntManager::GetPropertyTable();
    return table != nullptr ? table->GetRoot() : nullptr;
}

} // namespace

cLevelPalette::cLevelPalette(pfDesktopWindow* parent) : CPaletteBase(s_TemplateId, "Level Palette", parent)
{
    auto* save = new pfDesktopPushButton(GetWindow(), int32_t(s_SaveCurrentId));
    save->SetText("Save Current");
    // Both buttons sit 7 below the grid, at 640 + 7 = 647. The first spans 7 to 117 and the second
    // 123 to 233, so together they end flush with the grid's right edge.
    save->Move(7, s_GridHost.m_Bottom + 7, 110, 23);
    save->SetClickHandler([this](pfDesktopPushButton&) { SaveCurrent(); });
    auto* load = new pfDesktopPushButton(GetWindow(), int32_t(s_LoadCurrentId));
    load->SetText("Load Current");
    load->Move(123, s_GridHost.m_Bottom + 7, 110, 23);
    load->SetClickHandler([this](pfDesktopPushButton&) { LoadCurrent(); });
    m_Grid.Create(GetWindow(), s_GridHost, s_GridHostId);
}

void cLevelPalette::ShowProperties()
{
    // Emptied and filled again: the grid keeps its scroll position across the two.
    m_Grid.Clear();
    // Cleared before the null test below, so that without a loan manager no earlier properties
    // stay in the merger or the grid.
    m_Merger.Clear();
    simEmpruntManager* loans = simEmpruntManager::Get();
    if (loans == nullptr)
        return;
    m_Merger.AddIterator(loans->GetPropertySet());
    qpIterator merged;
    m_Merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
    m_Grid.Update(nullptr, true);
}

bool cLevelPalette::LoadFrom(const qkString& path)
{
    simEmpruntManager* loans = simEmpruntManager::Get();
    qpProperty* root = LoanRoot();
    if (loans == nullptr || root == nullptr)
        return false;
    qkXML document;
    const bool read = document.XML_InitFromFile(path.c_str()) && root->SerializeXML(document, 0, loans);
    // Runs after a failed read too, so the grid shows whatever the loan manager holds by then. It
    // updates the rows already there and does not rebuild them as ShowProperties does.
    Refresh();
    return read;
}

bool cLevelPalette::SaveTo(const qkString& path)
{
    simEmpruntManager* loans = simEmpruntManager::Get();
    return loans != nullptr && cPresetFileWrite(LoanRoot(), loans, path);
}

bool cLevelPalette::Choose(bool save, qkString& path)
{
    // Done before either dialog, so the start folder is asked for even when only opening.
    cPresetFileMakeFolder(s_Folder);
    return save ? ChooseFileToSave(GetWindow(), s_Filter, s_Folder, path)
                : ChooseFileToOpen(GetWindow(), s_Filter, s_Folder, path);
}

bool cLevelPalette::LoadCurrent()
{
    qkString path;
    // The order matters: without a loan manager no dialog opens, and LoadFrom runs only once
    // Choose has succeeded and filled the path.
    return simEmpruntManager::Get() != nullptr && Choose(false, path) && LoadFrom(path);
}

bool cLevelPalette::SaveCurrent()
{
    qkString path;
    // False covers three cases alike: no loan manager, no path chosen, or a failed write.
    return simEmpruntManager::Get() != nullptr && Choose(true, path) && SaveTo(path);
}
