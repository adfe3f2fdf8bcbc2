// qoWidgetEditText: the edit box's keys, focus, definition keys and caret.
#include "qoWidgetEditText.h"

#include "qoClassPropertySet.h"

#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qkClock.h"
#include "qkGlobals.h"
#include "qkINI.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetManager.h"

#include <string>
#include <strings.h>

namespace {

// Implements a one-line text box that edits its text from routed key codes and characters and
// draws its own caret. A left click asks the widget manager for the keyboard; while the box is in
// edit mode, SetState passes key events to HandleInput, which changes a copy of the text and
// stores it back through the base class. The caret is an index into the text and must lie between
// 0 and its length. The blink state is shared by all edit boxes and advances only when a box in
// edit mode is drawn.
const char* const s_TypeNames[] = {"", "S32", "U32", "F32", "ALPHA", "ALPHANUM", "FILENAME", "IP"};
// Must match the number of names above, whose order is that of EditType. Entry 0 is the empty name
// of Edit_None, so the searches start at 1.
constexpr int32_t s_TypeCount = 8;
constexpr uint64_t s_BlinkPeriod = 500;

// A null clock stands for the application clock. Until m_Started is set, m_Changed holds no real
// time.
struct Blink
{
    qkClock* m_Clock = nullptr;
    bool m_Shown = true;
    bool m_Started = false;
    uint64_t m_Changed = 0;
};

// A function-local static, so the state is built on first use and does not depend on
// initialisation order between source files.
Blink& SharedBlink()
{
    static Blink s_Blink;
    return s_Blink;
}

} // namespace

qoWidgetEditText::qoWidgetEditText()
{
    SetType(Type_Edit);
}

// Edit_None and numbers outside the table both give the empty name, so the table is never indexed
// out of range.
const char* qoWidgetEditText::GetEditTypeName(int32_t type)
{
    return type > 0 && type < s_TypeCount ? s_TypeNames[type] : "";
}

void qoWidgetEditText::SetCaret(int32_t position)
{
    if (GetText().GetBuffer() == nullptr)
        return;
    const auto length = static_cast<int32_t>(GetText().GetLength());
    m_Caret = position < length ? position : length;
}

// Resets the caret, which is why the editing code below calls qoWidget::SetText directly: going
// through this override would throw the caret to the start after each key.
void qoWidgetEditText::SetText(const qkUniString& text)
{
    m_Caret = 0;
    qoWidget::SetText(text);
}

void qoWidgetEditText::SetFocus(bool on)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr)
        return;
    if (!on)
    {
        manager->SetFocus(this, false);
        return;
    }
    // The present holder is released first, with null standing for whichever widget that is; only
    // then does this box take the keyboard.
    if (manager->IsFocusActive())
        manager->SetFocus(nullptr, false);
    manager->SetFocus(this, true);
    if (GetText().GetBuffer() != nullptr)
        m_Caret = static_cast<int32_t>(GetText().GetLength());
}

// Backspace (8) and Enter (13) must pass here because HandleInput runs this check before it acts
// on them. Of the edit types only Edit_FileName narrows the choice; the others take the same
// characters as Edit_None.
bool qoWidgetEditText::AcceptsCharacter(uint32_t character) const
{
    if (character < 32 && character != 8 && character != 13)
        return false;
    if (m_EditType == Edit_FileName)
        for (const char refused : {'/', '\\', ':', '*', '?', '"', '<', '>', '|'})
            if (character == static_cast<uint32_t>(refused))
                return false;
    return true;
}

void qoWidgetEditText::HandleInput(int32_t code)
{
    std::u16string text(GetText().c_str());
    const auto length = static_cast<int32_t>(text.size());
    const auto value = static_cast<uint32_t>(code);
    // The text can have become shorter since the last key, so the caret is pulled back before it
    // is used as an index.
    if (m_Caret > length)
        m_Caret = length;
    // The comparison is unsigned, so a negative code also counts as a key. For example 0xFFFF0025
    // has the low half 37 and moves the caret left.
    if (value > 0xFFFFu)
    {
        switch (static_cast<int32_t>(value & 0xFFFFu))
        {
        case Key_End:
            m_Caret = length;
            break;
        case Key_Home:
            m_Caret = 0;
            break;
        case Key_Left:
            if (m_Caret > 0)
                --m_Caret;
            break;
        case Key_Right:
            if (m_Caret < length)
                ++m_Caret;
            break;
        case Key_Insert:
            m_InsertMode = !m_InsertMode;
            break;
        case Key_Delete:
            // Removes the character after the caret, which stays where it is; at the end of the
            // text there is nothing to remove.
            if (m_Caret < length)
            {
                text.erase(static_cast<size_t>(m_Caret), 1);
                qoWidget::SetText(qkUniString(text.c_str()));
            }
            break;
        default:
            break;
        }
        return;
    }
    if (!AcceptsCharacter(value))
        return;
    // Handled before the length limit so that a full box can still be shortened. With "abc" and
    // the caret at 2, the caret steps to 1 and "b" goes, leaving "ac".
    if (value == 8)
    {
        if (m_Caret > 0)
        {
            --m_Caret;
            text.erase(static_cast<size_t>(m_Caret), 1);
            qoWidget::SetText(qkUniString(text.c_str()));
        }
        return;
    }
    // Enter gives up the keyboard and leaves the text as it is.
    if (value == 13)
    {
        if (qoWidgetManager* manager = qoWidgetManager::Get())
            manager->SetFocus(this, false);
        return;
    }
    // Tested before the insert mode is looked at, so a full box takes no further character in
    // either mode.
    if (m_MaxLength != -1 && length >= m_MaxLength)
        return;
    const auto character = static_cast<char16_t>(value);
    // At the end both modes append, as there is nothing to overwrite. With "ac", the caret at 1
    // and "b" typed, insert mode gives "abc" and overwrite mode gives "ab".
    if (m_Caret == length)
        text.push_back(character);
    else if (m_InsertMode)
        text.insert(static_cast<size_t>(m_Caret), 1, character);
    else
        text[static_cast<size_t>(m_Caret)] = character;
    ++m_Caret;
    // Kept in a local so that the advanced caret survives whatever the base call does to the
    // member.
    const int32_t caret = m_Caret;
    qoWidget::SetText(qkUniString(text.c_str()));
    m_Caret = caret;
}

bool qoWidgetEditText::OnMouseButtonDown(int32_t button, const qoMouseState& state)
{
    if (button == 0)
        SetFocus(true);
    return qoWidget::OnMouseButtonDown(button, state);
}

// Edit mode is ended before the base class handles the loss. Gaining the focus does not switch it
// on here.
void qoWidgetEditText::SetFocused(bool on)
{
    if (!on)
        SetEditMode(false);
    qoWidget::SetFocused(on);
}

void qoWidgetEditText::SetState(int32_t kind, intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    if (kind == State_KeyDown)
    {
        // A box without a text buffer gets an empty text first, even outside edit mode, so that
        // editing starts from a real string.
        if (GetText().GetBuffer() == nullptr)
            qoWidget::SetText(qkUniString(u""));
        if (IsEditMode())
            HandleInput(static_cast<int32_t>(a));
    }
    qoWidget::SetState(kind, a, b, c, d);
}

void qoWidgetEditText::CopyFromTemplate(const qoWidget& source)
{
    qoWidget::CopyFromTemplate(source);
    if (const auto* from = dynamic_cast<const qoWidgetEditText*>(&source))
    {
        m_EditType = from->m_EditType;
        m_MaxLength = from->m_MaxLength;
        m_Caret = from->m_Caret;
        // Edit mode is kept by the base class, so it goes through its accessors instead of a field
        // copy.
        SetEditMode(from->IsEditMode());
        m_ToUpper = from->m_ToUpper;
        m_ToLower = from->m_ToLower;
    }
}

bool qoWidgetEditText::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    const char* section = sectionName.c_str();
    // A missing length key leaves the present limit, for instance one copied from a template,
    // while a missing upper or lower key below turns that flag off.
    if (ini.HasKey(section, "EDIT_MAX_LENGTH"))
        m_MaxLength = ini.GetInt(section, "EDIT_MAX_LENGTH", -1);
    m_ToUpper = (ini.GetInt(section, "EDIT_TO_UPPER", 0) & 1) != 0;
    m_ToLower = (ini.GetInt(section, "EDIT_TO_LOWER", 0) & 1) != 0;
    if (ini.GetValue(section, "EDIT_TYPE", nullptr))
    {
        // Reset first, so a name that matches no entry ends as Edit_None. Case does not matter:
        // "ip" selects Edit_IP. Without the key the present type stays.
        m_EditType = Edit_None;
        for (int32_t type = 1; type < s_TypeCount; ++type)
            if (strcasecmp(ini.GetCurrentValue().c_str(), s_TypeNames[type]) == 0)
                m_EditType = type;
    }
    return true;
}

void qoWidgetEditText::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved() || strcasecmp(GetName().c_str(), "CbEdit") == 0)
        return;
    writer.Append("EDIT_MAX_LENGTH", m_MaxLength);
    if (m_ToUpper)
        writer.Append("EDIT_TO_UPPER", "1");
    if (m_ToLower)
        writer.Append("EDIT_TO_LOWER", "1");
    // SetEditType stores any number, so the range check also protects the table index. Edit_None
    // is not written.
    if (m_EditType > 0 && m_EditType < s_TypeCount)
        writer.Append("EDIT_TYPE", s_TypeNames[m_EditType]);
    qoWidget::SaveDefinition(writer);
}

void qoWidgetEditText::SetBlinkClock(qkClock* clock)
{
    Blink& blink = SharedBlink();
    // The whole state is reset, not just the clock, so that the next update takes a new start time
    // and never subtracts times of two different clocks.
    blink = Blink{};
    blink.m_Clock = clock;
}

// The first call only notes the time. Started at 1000, the caret is still shown at 1500, since the
// difference must exceed 500, and flips at 1501. One call flips at most once, however long the
// gap. Without any clock the time stays 0 and the caret stays as it is.
bool qoWidgetEditText::UpdateBlink()
{
    Blink& blink = SharedBlink();
    qkClock* clock = blink.m_Clock != nullptr ? blink.m_Clock : qkGlobals::GetClock();
    const uint64_t now = clock != nullptr ? clock->GetTime() : 0;
    if (!blink.m_Started)
    {
        blink.m_Started = true;
        blink.m_Changed = now;
    }
    else if (now - blink.m_Changed > s_BlinkPeriod)
    {
        blink.m_Shown = !blink.m_Shown;
        blink.m_Changed = now;
    }
    return blink.m_Shown;
}

bool qoWidgetEditText::IsCaretShown()
{
    return SharedBlink().m_Shown;
}

void qoWidgetEditText::DrawOverOwnContents()
{
    // The caret lies over the box's own background and text.
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (IsEditMode() && manager != nullptr && manager->HasServices())
    {
        const qoGraphicObject& normal = *GetTextureState(0);
        qgFontDx* font = normal.HasFont() ? manager->GetFontBank().GetFont(normal.GetFont()) : nullptr;
        const uint32_t size = normal.HasTextHeight() ? normal.GetTextHeight() : 0;
        // Without a text height in the normal state, the height falls back to the font's own for
        // size 0; with no font either, it stays 0.
        float height = static_cast<float>(size);
        if (height == 0.0f && font != nullptr)
            height = static_cast<float>(font->GetCharHeight(0));
        uint32_t extent[2] = {0, 0};
        if (font != nullptr)
            font->GetTextExtent(GetText(), extent, size, 0, 0);
        // PlaceText turns the extent of the whole text into the position where the text starts, so
        // the caret follows the text's placement.
        float x = 0.0f, y = 0.0f;
        PlaceText(static_cast<float>(extent[0]), static_cast<float>(extent[1]),
                  static_cast<float>(font != nullptr ? font->GetCharHeight(size) : 0), x, y);
        if (UpdateBlink())
        {
            // Moves the caret right by the width of the characters before it. Caret 0 must skip
            // this, because a last argument of 0 is what the call above passes to measure the
            // whole text.
            if (m_Caret > 0 && !GetText().IsEmpty() && font != nullptr)
            {
                uint32_t before[2] = {0, 0};
                font->GetTextExtent(GetText(), before, size, 0, static_cast<uint32_t>(m_Caret));
                x += static_cast<float>(before[0]);
            }
            if (qgEngineDx* engine = qgEngineDx::Get())
                engine->GetQuadRenderer().DrawRect(qgScreenRect{x, y, 2.0f, height}, GetZPriority() - 0.0002f,
                                                   0xFFFFFFFFu, true);
        }
    }
}

void qoWidgetEditText::DeclareProperties(qpPropertySet<qoWidgetEditText>& set)
{
    qoCopyWidgetProperties(set);
    set.AddProperty<int32_t>("Specific/EditMaxLength", &qoWidgetEditText::m_MaxLength);
}

qoClassPropertySet<qoWidgetEditText>& qoWidgetEditText::ClassSet()
{
    static qoClassPropertySet<qoWidgetEditText> s_Set(&qoWidgetEditText::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetEditText>* qoWidgetEditText::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetEditText::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetEditText::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
