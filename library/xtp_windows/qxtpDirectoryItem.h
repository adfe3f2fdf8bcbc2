// qxtpDirectoryItem: a grid row naming a folder below a base folder, with a list of folders and a chooser.
#pragma once

#include "qxtpComboItem.h"

class qpRestrictionDirectory;

// A click in the value opens the list of the restriction's folders (listed by the restriction manager the
// first time); the "..." button opens the folder chooser at the base folder, and the chosen folder, made
// relative to the base folder, goes through the value-changed hook. The restriction is not owned.
class qxtpDirectoryItem : public qxtpComboItem
{
public:
    qxtpDirectoryItem(const qkString& caption, qpRestrictionDirectory* restriction);

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnInplaceButtonDown() override;
    // What the chooser's choice (a disk path) becomes as the value: relative to the base folder, without a
    // leading ".\".
    qkString MakeValue(const qkString& chosen) const;

private:
    qpRestrictionDirectory* m_Restriction;
};
