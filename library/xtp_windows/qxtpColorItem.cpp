// qxtpColorItem: reading and showing the colour's text.
#include "qxtpColorItem.h"

#include "pfDesktopColourDialog.h"
#include "qpValueText.h"

#include <cstdint>

namespace {

// One number from the position (blanks before it skipped), its low 8 bits; false, with the byte kept, when
// none starts there.
bool ReadByte(const qkString& text, uint32_t& position, uint8_t& byte)
{
    uint64_t value = 0;
    if (!qpReadInteger64(text, position, value))
        return false;
    // A number above 255 wraps instead of being limited: 300 becomes 44.
    byte = static_cast<uint8_t>(value);
    return true;
}

} // namespace

qxtpColorItem::qxtpColorItem(const qkString& caption, qgColor color) : qxtpPropertyGridItem(caption)
{
    SetFlags(FLAG_EDIT | FLAG_EXPAND_BUTTON);
    SetColor(color);
}

bool qxtpColorItem::SetValue(const qkString& text)
{
    if (text.IsEmpty())
        return false;
    // Red and green start from the current colour, so a part that cannot be read keeps its old
    // value. Alpha starts at 255 instead, so leaving it out makes the colour opaque.
    uint8_t red = m_Color.GetRed();
    uint8_t green = m_Color.GetGreen();
    uint8_t blue = m_Color.GetBlue();
    uint8_t alpha = 255;
    uint32_t position = 0;
    ReadByte(text, position, red);
    // Steps over one character without looking at it, so any single separator will do here.
    ++position;
    ReadByte(text, position, green);
    ++position;
    // Only the result of the last number tried decides whether the text is accepted; the two reads
    // before it are not checked.
    bool read = ReadByte(text, position, blue);
    if (read && position < text.GetLength() && text[position] == ',')
    {
        ++position;
        read = ReadByte(text, position, alpha);
    }
    if (!read)
        return false;
    // The text is written anew from the bytes, so "10,20,30" is shown as "10,20,30,255".
    SetColor(qgColor(red, green, blue, alpha));
    return true;
}

void qxtpColorItem::SetColor(qgColor color)
{
    m_Color = color;
    qkString text;
    text.Sprintf("%u,%u,%u,%u", unsigned(color.GetRed()), unsigned(color.GetGreen()), unsigned(color.GetBlue()),
                 unsigned(color.GetAlpha()));
    ShowValue(text);
}

qxtpRect qxtpColorItem::GetValueRect() const
{
    qxtpRect rect = GetCellRect();
    rect.m_Left += 25;
    return rect;
}

void qxtpColorItem::OnInplaceButtonDown()
{
    if (IsReadOnly())
        return;
    pfDesktopColourRequest request;
    // The chooser gets the low 24 bits only, because alpha lies in the top 8.
    request.m_Colour = m_Color.m_Value & 0xFFFFFFu;
    request.m_Full = true;
    uint32_t chosen = 0;
    if (!pfDesktopColourDialog::Show(request, chosen))
        return;
    // Current 0x80FF0000 with 0x0000FF00 chosen gives 0x8000FF00.
    const qgColor picked((m_Color.m_Value & 0xFF000000u) | (chosen & 0xFFFFFFu));
    qkString text;
    text.Sprintf("%u,%u,%u,%u", picked.GetRed(), picked.GetGreen(), picked.GetBlue(), picked.GetAlpha());
    OnValueChanged(text);
    if (qxtpInplaceEdit* edit = GetEdit())
    {
        // The value is read back after the hook, so the edit shows what the row now holds, not
        // simply what was picked.
        edit->m_Text = GetValue();
        edit->m_SelStart = 0;
        edit->m_SelEnd = GetValue().GetLength();
    }
}
