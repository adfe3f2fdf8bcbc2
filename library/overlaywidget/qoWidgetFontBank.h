// qoWidgetFontBank: the widget manager's fonts, found by upper-cased file name and used by index.
#pragma once

#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkVector.h"

#include <cstdint>

class qgFontDx;

// The fonts the widgets' state pictures name by index (0xFF none), each loaded once from its file.
class qoWidgetFontBank
{
public:
    qoWidgetFontBank() = default;
    ~qoWidgetFontBank();
    qoWidgetFontBank(const qoWidgetFontBank&) = delete;
    qoWidgetFontBank& operator=(const qoWidgetFontBank&) = delete;

    // The index of the file's font (whatever the size it was loaded at), else the font loaded from the file at
    // the size and appended; -1 when it cannot be loaded. At most 255 fonts, as the index is a byte.
    int32_t FindOrLoadFont(const qkString& fileName, uint32_t size);
    // Takes a font made elsewhere (with qkNEW) under the name; its index, or -1.
    int32_t AddFont(const qkString& fileName, qgFontDx* font);
    qkString GetFontName(int32_t index) const;
    qgFontDx* GetFont(int32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Fonts.size()); }
    void Clear();

private:
    qkVector<qgFontDx*> m_Fonts;
    qkStringHashTable<int32_t> m_Names{100};
};
