// qxtpPropertyGridItem: one row of the editor's property grid: caption, value text, look, sons and value hooks.
#pragma once

#include "qgColor.h"
#include "qkString.h"
#include "qpIterator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The row holds what the grid shows: the caption, the value as text, the flags of its buttons, the read-only
// state and the value's text colour, and its son rows. Each kind of item parses a text given to its set-value
// hook in its own form and shows it again in that form; a person's new text goes through the value-changed
// hook, which tells the grid (the grid then writes the value into the object).
class qpVariable;

class qxtpPropertyGridItem
{
public:
    // The flag word: an in-place edit, a "..." button, a drop-down button.
    enum : uint32_t
    {
        FLAG_EDIT = 1,
        FLAG_EXPAND_BUTTON = 2,
        FLAG_COMBO_BUTTON = 4,
    };
    using ValueChangedHandler = std::function<void(qxtpPropertyGridItem& item)>;

    explicit qxtpPropertyGridItem(const qkString& caption);
    virtual ~qxtpPropertyGridItem();
    qxtpPropertyGridItem(const qxtpPropertyGridItem&) = delete;
    qxtpPropertyGridItem& operator=(const qxtpPropertyGridItem&) = delete;

    // The property the item edits: an iterator on one property of one object, invalidated when the object goes.
    void Bind(const qpIterator& iterator) { m_Iterator = iterator; }
    qpIterator& GetIterator() { return m_Iterator; }
    // With apply false, refreshes the shown text from the object: true when it changed. With apply true, writes
    // the shown text into the object: true when the object took it. An array element (a son whose caption is
    // its parent's with "[index]") writes that element of its parent's vector; without a variable (the object
    // gone) nothing is read or written.
    virtual bool Update(bool apply);
    // Sets the value text through the set-value hook.
    void SetValueKeepingEdit(const qkString& text);

    // The set-value hook: the text parsed in the item's form and shown again in it; false when the item
    // refuses the text (its value and shown text then stay as they were). The plain item shows the text as it
    // is.
    virtual bool SetValue(const qkString& text);
    // The value-changed hook: the text through the set-value hook, then the grid told.
    void OnValueChanged(const qkString& text);
    void SetValueChangedHandler(ValueChangedHandler handler) { m_ValueChanged = std::move(handler); }

    const qkString& GetCaption() const { return m_Caption; }
    void SetCaption(const qkString& caption) { m_Caption = caption; }
    const qkString& GetValue() const { return m_Value; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    bool IsReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool readOnly) { m_ReadOnly = readOnly; }
    qgColor GetValueColor() const { return m_ValueColor; }
    void SetValueColor(qgColor color) { m_ValueColor = color; }

    // The son rows, in order; the item owns them.
    qxtpPropertyGridItem* AddChild(std::unique_ptr<qxtpPropertyGridItem> child);
    void RemoveChild(size_t index);
    size_t GetChildCount() const { return m_Children.size(); }
    qxtpPropertyGridItem* GetChild(size_t index) const
    {
        return index < m_Children.size() ? m_Children[index].get() : nullptr;
    }
    qxtpPropertyGridItem* GetParent() const { return m_Parent; }

protected:
    // Whether the item is an element of its parent's vector: the parent's iterator is valid and gives the same
    // property and variable.
    bool IsArrayElement(qpVariable* variable);
    // Writes the value text into the element of the vector that the caption names; false when the caption names
    // none.
    bool WriteArrayElement(qpVariable& vector);

    // Shows the text as the value, unparsed.
    void ShowValue(const qkString& text) { m_Value = text; }

private:
    qpIterator m_Iterator;
    qkString m_Scratch; // the object's text at the last refresh
    qkString m_Caption;
    qkString m_Value;
    uint32_t m_Flags = FLAG_EDIT;
    bool m_ReadOnly = false;
    qgColor m_ValueColor{0xFF000000u};
    qxtpPropertyGridItem* m_Parent = nullptr;
    std::vector<std::unique_ptr<qxtpPropertyGridItem>> m_Children;
    ValueChangedHandler m_ValueChanged;
};
