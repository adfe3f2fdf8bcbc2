// qxtpFileItem: a grid row naming a file below a base folder, with a list of files and the open-file dialog.
#pragma once

#include "qxtpComboItem.h"

class qpRestrictionFile;

// A click in the value opens the list of the restriction's files (listed by the restriction manager with the
// restriction's masks the first time); the "..." button opens the file dialog in the base folder with the
// masks as its filter, and the chosen file, made relative to the base folder (and without its extension when
// the restriction has one mask), goes through the value-changed hook. The restriction is not owned.
class qxtpFileItem : public qxtpComboItem
{
public:
    qxtpFileItem(const qkString& caption, qpRestrictionFile* restriction);

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnInplaceButtonDown() override;
    // The base folder: the restriction's folder, below the current folder when it is not absolute.
    qkString GetBaseFolder() const;
    // What the dialog's choice (a disk path) becomes as the value.
    qkString MakeValue(const qkString& chosen) const;

private:
    qpRestrictionFile* m_Restriction;
};
