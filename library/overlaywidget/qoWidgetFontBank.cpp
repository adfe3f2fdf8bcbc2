// qoWidgetFontBank: loading and finding the widgets' fonts.
#include "qoWidgetFontBank.h"

#include "qgFontDx.h"
#include "qkMem.h"

// Keeps fonts in a vector whose positions are the indices handed out, beside a hash table from
// upper-cased file name to index. FindOrLoadFont asks the table first and passes a newly created
// font to AddFont, which records it in both; GetFont reads the vector alone. The bank owns its
// fonts, so Clear deletes them and ends the validity of all earlier indices and pointers.
qoWidgetFontBank::~qoWidgetFontBank()
{
    Clear();
}

void qoWidgetFontBank::Clear()
{
    for (qgFontDx* font : m_Fonts)
        qkDELETE(font);
    m_Fonts.clear();
    m_Names.Clear();
}

int32_t qoWidgetFontBank::FindOrLoadFont(const qkString& fileName, uint32_t size)
{
    qkString key(fileName);
    key.MakeUpper();
    if (const auto* node = m_Names.Find(key))
        return node->m_Value;
    // Indices thus run from 0 to 254, leaving 0xFF free to mean no font.
    if (m_Fonts.size() >= 0xFF)
        return -1;
    qgFontDx* font = qgFontDx::Create(fileName.c_str(), size, 0, 3);
    if (font == nullptr)
        return -1;
    return AddFont(fileName, font);
}

int32_t qoWidgetFontBank::AddFont(const qkString& fileName, qgFontDx* font)
{
    // Ownership passes even on refusal: the font is deleted here, so the caller must not touch it
    // after -1.
    if (font == nullptr || m_Fonts.size() >= 0xFF)
    {
        qkDELETE(font);
        return -1;
    }
    qkString key(fileName);
    key.MakeUpper();
    const int32_t index = static_cast<int32_t>(m_Fonts.size());
    m_Fonts.push_back(font);
    if (auto* node = m_Names.FindOrInsert(key))
        node->m_Value = index;
    return index;
}

qkString qoWidgetFontBank::GetFontName(int32_t index) const
{
    for (const auto& node : m_Names)
        if (node.m_Value == index)
            return node.m_Key;
    return qkString();
}

qgFontDx* qoWidgetFontBank::GetFont(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_Fonts.size() ? m_Fonts[static_cast<size_t>(index)] : nullptr;
}
