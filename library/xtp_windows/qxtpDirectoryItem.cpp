// qxtpDirectoryItem: the folder row's list of folders and its folder chooser.
#include "qxtpDirectoryItem.h"

#include "pfDesktopFolderDialog.h"
#include "qpRestrictionDirectory.h"
#include "qpRestrictionManager.h"
#include "qxtpListedChoices.h"

// Turns a picked folder into a value relative to the restriction's folder. A click passes the
// known list to qxtpClickListedItem, with a callback that has the manager refresh that folder's
// list. The button path runs the chooser and sends MakeValue's result to OnValueChanged.
qxtpDirectoryItem::qxtpDirectoryItem(const qkString& caption, qpRestrictionDirectory* restriction)
    : qxtpComboItem(caption), m_Restriction(restriction)
{
    SetFlags(FLAG_EDIT | FLAG_EXPAND_BUTTON | FLAG_COMBO_BUTTON);
}

void qxtpDirectoryItem::OnLButtonDown(int32_t x, int32_t y)
{
    qpFileList* list = m_Restriction != nullptr ? m_Restriction->GetList().get() : nullptr;
    qxtpClickListedItem(*this, x, y, list, [this] {
        if (qpRestrictionManager* manager = qpRestrictionManager::Get())
            manager->RefreshFolderList(m_Restriction->GetFolder().c_str());
    });
}

void qxtpDirectoryItem::OnInplaceButtonDown()
{
    if (IsReadOnly())
        return;
    pfDesktopFolderRequest request;
    request.m_Title = "Select your folder";
    const qkString base = m_Restriction != nullptr ? m_Restriction->GetFolder() : qkString();
    // Without a base folder the request keeps its default start folder.
    if (!base.IsEmpty())
        request.m_Folder = qxtpAbsoluteFolder(base).c_str();
    std::string chosen;
    // A cancelled chooser leaves the value untouched, and the value-changed hook does not run.
    if (!pfDesktopFolderDialog::Show(request, chosen))
        return;
    OnValueChanged(MakeValue(qkString(chosen.c_str())));
}

qkString qxtpDirectoryItem::MakeValue(const qkString& chosen) const
{
    const qkString base = m_Restriction != nullptr ? m_Restriction->GetFolder() : qkString();
    return qxtpRelativeToFolder(qxtpAbsoluteFolder(base), chosen);
}
