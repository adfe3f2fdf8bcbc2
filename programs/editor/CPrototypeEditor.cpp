// CPrototypeEditor: the design tree, the merged grid of the selected prototypes, saving, reloading, duplicating.
#include "CPrototypeEditor.h"

#include "CPaletteHost.h"
#include "cMeshView.h"
#include "cVirtualTable.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopPushButton.h"
#include "pfDiskPath.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qpIterator.h"

#include <algorithm>
#include <cctype>

namespace {

// The hidden statics 1026 and 1027 of the template: the grid's and the filter bar's places.
constexpr qxtpRect s_GridHost{250, 34, 650, 520};
// Shares the grid's left and right edges and ends at 29, five units above the grid's top at 34.
constexpr qxtpRect s_FilterBarHost{250, 7, 650, 29};

// FillFolder puts this before a folder's title. Titles are made lower case first, so a file called
// "dir x.xml" becomes "dir x" and cannot be mistaken for a folder.
constexpr const char* s_FolderMark = "DIR ";

// Null stands alike for a folder, an unknown name and a missing controller; callers treat all
// three as an item that is no prototype.
proPrototype* PrototypeNamed(const std::string& text)
{
    // Folder items never name a prototype.
    if (text.rfind(s_FolderMark, 0) == 0)
        return nullptr;
    const proPrototypeController* controller = proPrototypeController::Get();
    return controller != nullptr ? controller->FindPrototype(text.c_str()) : nullptr;
}

} // namespace

CPrototypeEditor::CPrototypeEditor() : CPaletteBase(s_TemplateId, "Prototype Editor", nullptr)
{
    pfDesktopWindow* window = GetWindow();
    window->Move(0, 0, s_GridHost.m_Right + 7, s_GridHost.m_Bottom + 70);
    m_Tree = new pfDesktopTreeCtrl(window, int32_t(s_TreeId), true);
    CPaletteHost::GiveTreeImages(*m_Tree);
    m_Tree->Move(7, 7, 236, 513);
    m_Tree->SetSelectionHandler([this](pfDesktopTreeCtrl&) { ShowProperties(); });
    m_Tree->SetDoubleClickHandler([this](pfDesktopTreeCtrl&, pfDesktopTreeCtrl::Item) { OnDoubleClick(); });
    m_Grid.Create(window, s_GridHost, s_GridHostId);
    m_FilterBar.Create(window, s_FilterBarHost, s_FilterBarId);

    // With the grid ending at 520 this row starts at 528 and the duplicate row at 558. Its button
    // ends at 581, inside the window's height of 590.
    const int32_t row = s_GridHost.m_Bottom + 8;
    const struct
    {
        uint32_t m_Id;
        const char* m_Caption;
        int32_t m_X;
        void (CPrototypeEditor::*m_Action)();
    } buttons[] = {
        {s_SaveAllId, "Save All", 7, &CPrototypeEditor::SaveAll},
        {s_ReloadAllId, "Reload All", 102, &CPrototypeEditor::ReloadAll},
        {s_SaveSelectionId, "Save Selection", 197, &CPrototypeEditor::SaveSelection},
        {s_ReloadSelectionId, "Reload Selection", 322, &CPrototypeEditor::ReloadSelection},
    };
    for (const auto& button : buttons)
    {
        auto* push = new pfDesktopPushButton(window, int32_t(button.m_Id));
        push->SetText(button.m_Caption);
        // The x position picks the width: the buttons at 7 and 102 get 90, those at 197 and 322
        // get 120. They end at 97, 192, 317 and 442, which leaves gaps of five and room for the
        // check box at 452.
        push->Move(button.m_X, row, button.m_X < 190 ? 90 : 120, 23);
        // Copied out of the table because the handler outlives it: the table is local to the
        // constructor, and the lambda must hold the member pointer by value.
        const auto action = button.m_Action;
        push->SetClickHandler([this, action](pfDesktopPushButton&) { (this->*action)(); });
    }
    m_DestroyIni = new pfDesktopCheckBox(window, int32_t(s_DestroyIniId));
    m_DestroyIni->SetText("Destroy ini");
    m_DestroyIni->Move(452, row + 3, 110, 17);
    auto* duplicate = new pfDesktopPushButton(window, int32_t(s_DuplicateId));
    duplicate->SetText("Duplicated Selected");
    duplicate->Move(7, row + 30, 150, 23);
    duplicate->SetClickHandler([this](pfDesktopPushButton&) { DuplicateSelected(); });
    m_NewName = new pfDesktopEditBox(window, int32_t(s_NewNameId));
    m_NewName->Move(162, row + 31, 200, 21);
}

// Unlike the base class's getter of the same name, which this one hides, it gives null when the id
// is absent or belongs to another kind of control.
pfDesktopPushButton* CPrototypeEditor::GetButton(uint32_t id) const
{
    return dynamic_cast<pfDesktopPushButton*>(GetWindow()->FindChild(int32_t(id)));
}

// The tree is read from disk again at each showing, so the earlier selection is lost.
// ShowProperties then runs to drop grid rows that belonged to it.
int32_t CPrototypeEditor::OnActivate()
{
    m_Texts.clear();
    m_Tree->DeleteAllItems();
    FillFolder(pfDesktopTreeCtrl::ROOT, qkString(s_DesignFolder));
    const std::vector<pfDesktopTreeCtrl::Item>& top = m_Tree->GetChildren(pfDesktopTreeCtrl::ROOT);
    // The guard keeps front() off an empty list, as when the design folder holds neither folders
    // nor xml files.
    if (!top.empty())
        m_Tree->SortChildren(top.front());
    ShowProperties();
    return 0;
}

// Recursive: a folder becomes an item and its contents become that item's children. "Houses"
// holding "Villa.xml" gives "dir houses" with the mark in capitals, and "villa" below it.
void CPrototypeEditor::FillFolder(pfDesktopTreeCtrl::Item parent, const qkString& folder)
{
    qkVString entries;
    qkListFiles(entries, folder, qkString("*.*"), false, true, false);
    for (const qkString& entry : entries)
    {
        qkString title;
        qkGetFileTitle(title, entry);
        title.MakeLower();
        // Tested before the extension, so a folder whose name ends in ".xml" is still entered as a
        // folder.
        if (qkIsDirectoryPath(entry))
        {
            const qkString text = qkString(s_FolderMark) + title;
            m_Texts.push_back(text);
            FillFolder(m_Tree->InsertItem(parent, text.c_str(), 2, 2), entry);
            continue;
        }
        qkString extension;
        qkGetExtension(extension, entry);
        // The comparison of qkString ignores case.
        if (!(extension == "xml"))
            continue;
        m_Texts.push_back(title);
        m_Tree->InsertItem(parent, title.c_str(), 0, 0);
    }
}

// Descends only through items that name no prototype, appending to what the caller has already
// gathered. The search by pointer keeps each prototype once, in the order first met.
void CPrototypeEditor::Collect(pfDesktopTreeCtrl::Item item, qkVector<proPrototype*>& out) const
{
    for (pfDesktopTreeCtrl::Item child : m_Tree->GetChildren(item))
    {
        if (proPrototype* prototype = PrototypeNamed(m_Tree->GetItemText(child)))
        {
            if (std::find(out.begin(), out.end(), prototype) == out.end())
                out.push_back(prototype);
        }
        else
            Collect(child, out);
    }
}

qkVector<proPrototype*> CPrototypeEditor::CollectSelection() const
{
    qkVector<proPrototype*> prototypes;
    // An item counts itself and whatever lies below it. Selecting a folder with "villa" and
    // "cottage" together with "villa" itself yields two prototypes, not three.
    for (pfDesktopTreeCtrl::Item item : m_Tree->GetSelections())
    {
        proPrototype* prototype = PrototypeNamed(m_Tree->GetItemText(item));
        if (prototype != nullptr && std::find(prototypes.begin(), prototypes.end(), prototype) == prototypes.end())
            prototypes.push_back(prototype);
        Collect(item, prototypes);
    }
    return prototypes;
}

void CPrototypeEditor::ShowProperties()
{
    // The rows of the prototypes shown before go before the merger lets go of them.
    m_Grid.Clear();
    m_Merger.Clear();
    // Leaving here, or below when the selection holds no prototype, keeps both grid and merger
    // empty.
    if (m_Tree->GetSelections().empty())
        return;
    const qkVector<proPrototype*> prototypes = CollectSelection();
    if (prototypes.empty())
        return;
    for (proPrototype* prototype : prototypes)
        m_Merger.AddIterator(prototype->GetPropertySet());
    qpIterator merged;
    // With the union, a property that only one of the selected prototypes has still gets a row.
    m_Merger.GetUnionIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.SetObject(it, false);
}

void CPrototypeEditor::Refresh()
{
    m_Grid.Update(nullptr, true);
}

void CPrototypeEditor::SaveAll()
{
    // The check box is read at the moment of the click, so its state applies to this save only.
    if (proPrototypeController* controller = proPrototypeController::Get())
        controller->SaveAllPrototypes(m_DestroyIni->IsChecked());
}

void CPrototypeEditor::ReloadAll()
{
    if (proPrototypeController* controller = proPrototypeController::Get())
        controller->ReloadAllPrototypes();
    // The selection is unchanged, so the existing rows only need to read their values again; the
    // tree and the merger are left alone.
    m_Grid.Update(nullptr, true);
}

void CPrototypeEditor::SaveSelection()
{
    // A selected folder stands for the prototypes below it, just as in the grid.
    if (proPrototypeController* controller = proPrototypeController::Get())
        controller->SaveSelectedPrototypes(CollectSelection());
}

void CPrototypeEditor::ReloadSelection()
{
    if (proPrototypeController* controller = proPrototypeController::Get())
        controller->ReloadSelectedPrototypes(CollectSelection());
    m_Grid.Update(nullptr, true);
}

bool CPrototypeEditor::IsValidNewName(const std::string& name)
{
    if (name.empty() || name.size() > s_MaxNameLength)
        return false;
    // Leaving out dots, slashes and spaces keeps the name a single part of a path: "villa_2-b"
    // passes, "villa 2" does not. The cast is needed because isalnum is undefined for negative
    // char values.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; });
}

// All checks come before the copy, so a refusal leaves the disk untouched. From then on the order
// is copy, register, rename, save, and last rebuild the tree; null means no prototype was made.
proPrototype* CPrototypeEditor::DuplicateSelected()
{
    proPrototypeController* controller = proPrototypeController::Get();
    const pfDesktopTreeCtrl::Item item = m_Tree->GetSelectedItem();
    // Works on the one item GetSelectedItem gives, not on the whole selection; a folder or no item
    // yields no source.
    proPrototype* source = item != pfDesktopTreeCtrl::ROOT ? PrototypeNamed(m_Tree->GetItemText(item)) : nullptr;
    cVirtualTable* table = cVirtualTable::Get();
    if (controller == nullptr || source == nullptr || table == nullptr)
        return nullptr;
    qkString file;
    file.Sprintf("%s.xml", source->m_Name.c_str());
    // The table maps the bare file name to the source's real path, whose folder also receives the
    // copy.
    const qkString* found = table->Find(file);
    if (found == nullptr)
        return nullptr;
    const std::string name = m_NewName->GetText();
    if (!IsValidNewName(name))
    {
        qkREPORT(qkERR_FAILED, "'%s' cannot name a prototype: letters, digits, '_' and '-' only, at most %u",
                 name.c_str(), unsigned(s_MaxNameLength));
        return nullptr;
    }
    qkString folder;
    qkGetDirectory(folder, *found);
    qkString target;
    target.Sprintf("%s//%s.xml", folder.c_str(), name.c_str());
    // Both tests are needed: the controller may know a prototype of this name whose file lies in
    // another folder.
    if (qkFileExists(target, false) || controller->FindPrototype(name.c_str()) != nullptr)
    {
        qkREPORT(qkERR_FAILED, "The prototype '%s' exists already: '%s' is left as it is", name.c_str(),
                 pfDisplayPath(target.c_str()).c_str());
        return nullptr;
    }
    if (!qkCopyFileForced(target, *found))
        return nullptr;
    // The copy is written again by SaveXmlFile below, which a read-only file would prevent.
    qkSetFileWritable(target, true);
    proPrototype* copy = controller->AddPrototypeFromXml(target);
    if (copy == nullptr)
    {
        // A file left behind would make the next try with the same name fail as already existing.
        qkRemoveFile(target);
        return nullptr;
    }
    if (!copy->m_MeshState[0].IsEmpty())
    {
        // A model named without a folder keeps none.
        const qkString& first = copy->m_MeshState[0];
        // Find gives 0xFFFFFFFF when nothing is found. For the new name "villa", "a\house.sg"
        // becomes "a\villa.sg", while plain "house.sg" becomes "villa.sg".
        const bool inFolder = first.Find(qkString("\\")) != 0xFFFFFFFFu || first.Find(qkString("/")) != 0xFFFFFFFFu;
        qkString modelFolder;
        qkGetDirectory(modelFolder, first);
        qkString model;
        if (inFolder)
            model.Sprintf("%s\\%s.sg", modelFolder.c_str(), name.c_str());
        else
            model.Sprintf("%s.sg", name.c_str());
        copy->SetModelFile(model);
    }
    // The prototype's name matches the lower-case titles in the tree, while the file keeps the
    // case typed: "Villa" gives "Villa.xml" and the name "villa".
    qkString lowerName(name.c_str());
    lowerName.MakeLower();
    copy->SetName(lowerName);
    // Saved only after the model and name are set, so the file holds the new values instead of the
    // source's.
    copy->SaveXmlFile(target.c_str());
    controller->SaveCache();

    // The rebuild makes the new file appear and deletes the old items, so the item fetched at the
    // top must not be used after this.
    OnActivate();
    const pfDesktopTreeCtrl::Item made = m_Tree->FindItem(name, m_Tree->GetSelectedItem());
    m_Tree->SelectItem(made);
    ShowProperties();
    m_NewName->SetText(std::string());
    return copy;
}

void CPrototypeEditor::OnDoubleClick()
{
    const pfDesktopTreeCtrl::Item item = m_Tree->GetSelectedItem();
    // A folder or an empty selection opens nothing.
    if (proPrototype* prototype = item != pfDesktopTreeCtrl::ROOT ? PrototypeNamed(m_Tree->GetItemText(item)) : nullptr)
        cMeshView::ShowPrototypeModel(*prototype);
}
