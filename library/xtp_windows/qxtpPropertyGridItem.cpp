// qxtpPropertyGridItem: the row's text, its sons and the value-changed hook.
#include "qxtpPropertyGridItem.h"

#include "qkBoost.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qpFlags.h"
#include "qpValueTypes.h"
#include "qpVariable.h"
#include "qxtpGridItemFactory.h"

#include <cstdio>
#include <cstring>

qxtpPropertyGridItem::qxtpPropertyGridItem(const qkString& caption) : m_Caption(caption) {}

qxtpPropertyGridItem::~qxtpPropertyGridItem()
{
    m_Iterator.Invalidate();
}

// Works in two directions. With apply the row's text is written to the variable and the result
// tells whether it was accepted; without it the variable's text is read and the result tells
// whether the shown text changed. A row without a variable gives false both ways.
bool qxtpPropertyGridItem::Update(bool apply)
{
    qkPROBASE_SCOPE("qxtpPropertyGridItem::Update");
    m_Scratch = qkString();
    qpVariable* variable = m_Iterator.IsValid() ? m_Iterator.GetVariable() : nullptr;
    if (variable == nullptr)
        return false;
    // An element row holds the vector's own iterator, so reading here would show the text of the
    // whole vector in it. Its text is refreshed by the vector's row through UpdateArrayChildren
    // instead.
    if (IsArrayElement(variable))
        return apply && WriteArrayElement(*variable);
    if (apply)
        return variable->FromString(GetValue());
    bool changed = false;
    if (variable->ToString(m_Scratch))
    {
        // Compared as they are: a change of case is a change.
        if (std::strcmp(m_Scratch.c_str(), GetValue().c_str()) != 0)
        {
            SetValueKeepingEdit(m_Scratch);
            changed = true;
        }
    }
    else if (!GetValue().IsEmpty())
    {
        // No value (merged objects that disagree): shown empty as it is, since parsing the empty text would
        // show a number or colour that the objects do not hold.
        KeepingEdit(qkString(), false);
        changed = true;
    }
    // Done even if the vector's own text is unchanged. Changes in the element rows do not count in
    // the result.
    if (qpIsVectorType(variable->GetType()))
        UpdateArrayChildren(*variable);
    return changed;
}

// Matches elements to sons by the caption "name[index]", creating missing rows and removing
// surplus ones. When a vector shrinks from 4 elements to 2, rows 0 and 1 are refreshed, [2] and
// [3] are removed, and index 4, with neither element nor row, ends the loop.
void qxtpPropertyGridItem::UpdateArrayChildren(qpVariable& vector)
{
    const boost::shared_ptr<qpRestriction>& restriction = vector.GetRestriction();
    qkString caption;
    qkString text;
    for (uint32_t index = 0;; ++index)
    {
        caption.Sprintf("%s[%d]", m_Caption.c_str(), static_cast<int32_t>(index));
        qpVariable* element = vector.GetElement(index);
        size_t at = 0;
        qxtpPropertyGridItem* child = nullptr;
        for (; at < m_Children.size(); ++at)
            if (std::strcmp(m_Children[at]->m_Caption.c_str(), caption.c_str()) == 0)
            {
                child = m_Children[at].get();
                break;
            }
        if (element == nullptr)
        {
            if (child == nullptr)
                return;
            RemoveChild(at);
            continue;
        }
        if (child == nullptr)
        {
            // The element gets the vector's restriction before the row is made, so the factories
            // below receive an element that already carries it. The factory by restriction is
            // tried first, then the one by type.
            if (restriction.get() != nullptr)
                element->SetRestriction(restriction);
            std::unique_ptr<qxtpPropertyGridItem> made;
            if (restriction.get() != nullptr && g_qxtpCreateByRestriction != nullptr)
                made = g_qxtpCreateByRestriction(caption, m_Iterator, element);
            if (made == nullptr && g_qxtpCreateByType != nullptr)
                made = g_qxtpCreateByType(vector.GetElementType(), caption, m_Iterator, element);
            if (made == nullptr)
            {
                // The element from GetElement is this method's to delete, so it is released on
                // this early way out too. Without a row for this index the walk ends.
                qkDELETE(element);
                return;
            }
            // Bound to the vector's iterator and not to the element, which is deleted at the end
            // of this turn. IsArrayElement recognises the row by this shared iterator position.
            made->Bind(m_Iterator);
            made->SetValueColor(m_ValueColor);
            made->SetReadOnly(m_ReadOnly);
            child = AddChild(std::move(made));
        }
        text = qkString();
        // Equal text is not set again, and an element that gives no text leaves its row as it was.
        if (element->ToString(text) && std::strcmp(text.c_str(), child->GetValue().c_str()) != 0)
            child->SetValueKeepingEdit(text);
        qkDELETE(element);
    }
}

// A row is an element when its parent stands at the same property and the same variable. An
// ordinary son has a property of its own.
bool qxtpPropertyGridItem::IsArrayElement(qpVariable* variable)
{
    if (m_Parent == nullptr || !m_Parent->m_Iterator.IsValid())
        return false;
    return m_Parent->m_Iterator.GetCurrentProperty() == m_Iterator.GetCurrentProperty() &&
           m_Parent->m_Iterator.GetVariable() == variable;
}

// Finds the element through the caption: "Points[3]" under a parent "Points" has its bracket at
// position 6, the six characters before it equal the parent's caption, and the index read is 3.
// Captions must therefore keep the form that UpdateArrayChildren gives them.
bool qxtpPropertyGridItem::WriteArrayElement(qpVariable& vector)
{
    const char* caption = m_Caption.c_str();
    // The last bracket is the one that counts, so "a[1][2]" under "a[1]" gives index 2.
    const char* bracket = std::strrchr(caption, '[');
    if (bracket == nullptr || bracket == caption)
        return false;
    const size_t length = static_cast<size_t>(bracket - caption);
    const char* parent = m_Parent->m_Caption.c_str();
    if (std::strlen(parent) != length || std::strncmp(parent, caption, length) != 0)
        return false;
    int index = 0;
    if (std::sscanf(bracket + 1, "%d", &index) != 1 || index < 0)
        return false;
    // All refusals up to the null test below leave the vector and its flags untouched.
    qpVariable* element = vector.GetElement(static_cast<uint32_t>(index));
    if (element == nullptr)
        return false;
    // The vector counts as set on this object from now on.
    vector.SetFlags(static_cast<uint8_t>(vector.GetFlags() & ~qpEFlag_INHERITED));
    const bool written = element->FromString(GetValue());
    qkDELETE(element);
    return written;
}

void qxtpPropertyGridItem::SetValueKeepingEdit(const qkString& text)
{
    KeepingEdit(text, true);
}

void qxtpPropertyGridItem::KeepingEdit(const qkString& text, bool parse)
{
    // The length and selection are read before the value changes, because the new selection is
    // worked out from the old one.
    const uint32_t shownLength = m_HasEdit ? m_Edit.m_Text.GetLength() : 0;
    const uint32_t start = m_HasEdit ? m_Edit.m_SelStart : 0;
    const uint32_t end = m_HasEdit ? m_Edit.m_SelEnd : 0;
    const bool reachesEnd = end == shownLength;
    // What a person is typing stays, unless all of it is selected or the caret stands at the start.
    if (!m_Selected || !m_HasEdit || (start == 0 && (end == start || reachesEnd)))
    {
        if (parse)
            SetValue(text);
        else
            m_Value = text;
        if (m_HasEdit)
        {
            // Taken from m_Value and not from the argument, so the edit shows what the row really
            // holds.
            m_Edit.m_Text = m_Value;
            const uint32_t length = m_Edit.m_Text.GetLength();
            m_Edit.m_SelStart = start < length ? start : length;
            // A selection that reached the old end reaches the new one: with "12.5" selected from
            // 0 to 4, a refresh to "13" selects 0 to 2. A caret at 0 in a text that is not empty
            // stays at 0.
            m_Edit.m_SelEnd = reachesEnd || end > length ? length : end;
        }
    }
}

void qxtpPropertyGridItem::OnSelect()
{
    m_Selected = true;
    // Only a row with the edit flag that is not read-only gets an edit. It starts with all its
    // text selected, a state in which KeepingEdit still lets refreshes through until the person
    // types or moves the caret.
    m_HasEdit = (m_Flags & FLAG_EDIT) != 0 && !m_ReadOnly;
    if (m_HasEdit)
    {
        m_Edit.m_Text = m_Value;
        m_Edit.m_SelStart = 0;
        m_Edit.m_SelEnd = m_Value.GetLength();
    }
}

void qxtpPropertyGridItem::OnDeselect()
{
    // Must come before m_HasEdit is cleared: ValidateEdit does nothing without an edit, and the
    // typed text would be lost.
    ValidateEdit();
    m_HasEdit = false;
    m_Selected = false;
}

// Changes the edit alone; m_Value follows in ValidateEdit. The selection is brought into the text
// with its end not before its start: "abc" with 5 and 1 gives 3 and 3.
void qxtpPropertyGridItem::TypeInEdit(const qkString& text, uint32_t selStart, uint32_t selEnd)
{
    if (!m_HasEdit)
        return;
    m_Edit.m_Text = text;
    const uint32_t length = text.GetLength();
    m_Edit.m_SelStart = selStart < length ? selStart : length;
    m_Edit.m_SelEnd = selEnd < m_Edit.m_SelStart ? m_Edit.m_SelStart : (selEnd < length ? selEnd : length);
}

void qxtpPropertyGridItem::ValidateEdit()
{
    if (!m_HasEdit || std::strcmp(m_Edit.m_Text.c_str(), m_Value.c_str()) == 0)
        return;
    // A copy, because OnValueChanged takes a reference and its hook may refresh the row, which can
    // overwrite the edit's text meanwhile.
    const qkString typed = m_Edit.m_Text;
    OnValueChanged(typed);
    // The edit then shows the value the row holds, which replaces the typed text if the two
    // differ.
    m_Edit.m_Text = m_Value;
    m_Edit.m_SelStart = 0;
    m_Edit.m_SelEnd = m_Value.GetLength();
}

void qxtpPropertyGridItem::OnLButtonDown(int32_t, int32_t) {}

void qxtpPropertyGridItem::OnLButtonDblClk() {}

void qxtpPropertyGridItem::OnInplaceButtonDown() {}

// Sets only the row's text and accepts any; the object is written by Update with apply.
bool qxtpPropertyGridItem::SetValue(const qkString& text)
{
    m_Value = text;
    return true;
}

void qxtpPropertyGridItem::OnValueChanged(const qkString& text)
{
    SetValue(text);
    // The hook is looked for from this row upwards and only the nearest one runs, with the changed
    // row as its argument. One hook on an ancestor can so serve all rows below that have none
    // nearer.
    for (qxtpPropertyGridItem* row = this; row != nullptr; row = row->m_Parent)
        if (row->m_ValueChanged)
        {
            row->m_ValueChanged(*this);
            return;
        }
}

// The child must not be null. The returned pointer stays good when more sons are added, since the
// vector moves the owning pointers and not the rows.
qxtpPropertyGridItem* qxtpPropertyGridItem::AddChild(std::unique_ptr<qxtpPropertyGridItem> child)
{
    child->m_Parent = this;
    m_Children.push_back(std::move(child));
    return m_Children.back().get();
}

qxtpPropertyGridItem* qxtpPropertyGridItem::InsertChild(size_t index, std::unique_ptr<qxtpPropertyGridItem> child)
{
    child->m_Parent = this;
    // An index past the end appends: 9 among three sons becomes 3.
    if (index > m_Children.size())
        index = m_Children.size();
    return m_Children.insert(m_Children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child))->get();
}

// Destroys the row with all its sons, so pointers to them must be dropped first. An index out of
// range is ignored.
void qxtpPropertyGridItem::RemoveChild(size_t index)
{
    if (index < m_Children.size())
        m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(index));
}

std::unique_ptr<qxtpPropertyGridItem> qxtpPropertyGridItem::TakeChild(size_t index)
{
    if (index >= m_Children.size())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the row. With the parent cleared,
    // a change in the row no longer reaches the hooks of its former ancestors.
    std::unique_ptr<qxtpPropertyGridItem> child = std::move(m_Children[index]);
    m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(index));
    child->m_Parent = nullptr;
    return child;
}

size_t qxtpPropertyGridItem::IndexOf(const qxtpPropertyGridItem* child) const
{
    for (size_t index = 0; index < m_Children.size(); ++index)
        if (m_Children[index].get() == child)
            return index;
    // The count of sons stands for "not found"; RemoveChild ignores such an index and TakeChild
    // returns null for it.
    return m_Children.size();
}

// Looks at direct sons only and minds case. Of several sons with the same caption the first is
// returned.
qxtpPropertyGridItem* qxtpPropertyGridItem::FindChild(const char* caption) const
{
    for (const auto& child : m_Children)
        if (std::strcmp(child->m_Caption.c_str(), caption) == 0)
            return child.get();
    return nullptr;
}
