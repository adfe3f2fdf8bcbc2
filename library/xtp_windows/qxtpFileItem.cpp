// qxtpFileItem: the file row's list of files and its open-file dialog.
#include "qxtpFileItem.h"

#include "pfDesktopFileDialog.h"
#include "qkPath.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionManager.h"
#include "qxtpListedChoices.h"

#include <string>
#include <vector>

// Offers files from the restriction's folder, either through the shared list click or through the
// file dialog. Both paths depend on the restriction for folder and masks. The dialog's first path
// goes through MakeValue, which strips the base folder and sometimes the extension, and then to
// OnValueChanged.
qxtpFileItem::qxtpFileItem(const qkString& caption, qpRestrictionFile* restriction)
    : qxtpComboItem(caption), m_Restriction(restriction)
{
    SetFlags(FLAG_EDIT | FLAG_EXPAND_BUTTON | FLAG_COMBO_BUTTON);
}

void qxtpFileItem::OnLButtonDown(int32_t x, int32_t y)
{
    qpFileList* list = m_Restriction != nullptr ? m_Restriction->GetList().get() : nullptr;
    qxtpClickListedItem(*this, x, y, list, [this] {
        if (qpRestrictionManager* manager = qpRestrictionManager::Get())
            manager->RefreshFileList(m_Restriction->GetFolder().c_str(), m_Restriction->GetExtensions());
    });
}

qkString qxtpFileItem::GetBaseFolder() const
{
    return qxtpAbsoluteFolder(m_Restriction != nullptr ? m_Restriction->GetFolder() : qkString());
}

void qxtpFileItem::OnInplaceButtonDown()
{
    // Unlike the folder row, this one needs a restriction before it opens the dialog, because the
    // masks are read from it.
    if (IsReadOnly() || m_Restriction == nullptr)
        return;
    std::string masks;
    // Joins the masks with semicolons and no trailing one: "*.a" and "*.b" give "*.a;*.b".
    for (const qkString& mask : m_Restriction->GetExtensions())
    {
        if (!masks.empty())
            masks += ";";
        masks += mask.c_str();
    }
    pfDesktopFileRequest request;
    request.m_Folder = GetBaseFolder().c_str();
    request.m_FileName = masks;
    request.m_Filters.push_back({masks, masks});
    request.m_Filters.push_back({"All files (*.*)", "*.*"});
    request.m_OverwritePrompt = true;
    std::vector<std::string> paths;
    // Both a cancelled dialog and an empty result leave the value as it was.
    if (!pfDesktopFileDialog::Show(request, paths) || paths.empty())
        return;
    OnValueChanged(MakeValue(qkString(paths.front().c_str())));
}

qkString qxtpFileItem::MakeValue(const qkString& chosen) const
{
    qkString value = qxtpRelativeToFolder(GetBaseFolder(), chosen);
    // One mask means one kind of file: the extension says nothing then.
    if (m_Restriction != nullptr && m_Restriction->GetExtensions().size() == 1)
    {
        // With the single mask "*.abc", a relative path "sub\name.abc" becomes "sub\name"; with
        // two masks the extension stays, since it tells the kinds apart.
        qkString bare;
        qkRemoveExtension(bare, value);
        value = bare;
    }
    return value;
}
