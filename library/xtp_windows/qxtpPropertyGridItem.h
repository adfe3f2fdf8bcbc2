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
class qxtpGridItemFactory;

// A rectangle of the grid's view, in its pixels; right and bottom are outside it.
struct qxtpRect
{
    int32_t m_Left = 0;
    int32_t m_Top = 0;
    int32_t m_Right = 0;
    int32_t m_Bottom = 0;
    bool Contains(int32_t x, int32_t y) const { return x >= m_Left && x < m_Right && y >= m_Top && y < m_Bottom; }
    bool IsEmpty() const { return m_Right <= m_Left || m_Bottom <= m_Top; }
    int32_t Width() const { return m_Right - m_Left; }
    int32_t Height() const { return m_Bottom - m_Top; }
};

// The in-place edit of the selected row: the text a person is typing and its selection.
struct qxtpInplaceEdit
{
    qkString m_Text;
    uint32_t m_SelStart = 0;
    uint32_t m_SelEnd = 0;
};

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
    // Sets the value text through the set-value hook, unless the row is selected and a person is typing in its
    // edit: the text then goes through only when the whole text is selected or the caret stands at the start
    // with nothing selected; the edit's selection is put back afterwards.
    void SetValueKeepingEdit(const qkString& text);

    // The set-value hook: the text parsed in the item's form and shown again in it; false when the item
    // refuses the text (its value and shown text then stay as they were). The plain item shows the text as it
    // is.
    virtual bool SetValue(const qkString& text);
    // The value-changed hook: the text through the set-value hook, then the grid told (the handler of the row,
    // or else of the nearest row above it that has one: the grid sets one on its rows' common root).
    void OnValueChanged(const qkString& text);
    void SetValueChangedHandler(ValueChangedHandler handler) { m_ValueChanged = std::move(handler); }

    // The row selected (an item with an edit gets it, its whole text selected) and deselected (a changed edit
    // text goes through the value-changed hook first, then the edit goes).
    virtual void OnSelect();
    virtual void OnDeselect();
    bool IsSelected() const { return m_Selected; }
    qxtpInplaceEdit* GetEdit() { return m_HasEdit ? &m_Edit : nullptr; }
    // A person's typing: the edit's new text and selection.
    void TypeInEdit(const qkString& text, uint32_t selStart, uint32_t selEnd);
    // Gives a changed edit text to the value-changed hook.
    void ValidateEdit();
    // The mouse on the row (view pixels) and the "..." or drop-down button.
    virtual void OnLButtonDown(int32_t x, int32_t y);
    virtual void OnLButtonDblClk();
    virtual void OnInplaceButtonDown();
    // The value cell the view gives the row; the value rectangle is the part the edit covers.
    void SetCellRect(const qxtpRect& cell) { m_Cell = cell; }
    const qxtpRect& GetCellRect() const { return m_Cell; }
    virtual qxtpRect GetValueRect() const { return m_Cell; }

    // How the grid styles the row.
    const qkString& GetDescription() const { return m_Description; }
    void SetDescription(const qkString& text) { m_Description = text; }
    bool IsBold() const { return m_Bold; }
    void SetBold(bool bold) { m_Bold = bold; }
    bool IsItalic() const { return m_Italic; }
    void SetItalic(bool italic) { m_Italic = italic; }
    bool IsCategory() const { return m_Category; }
    void SetCategory(bool category) { m_Category = category; }
    bool HasSons() const { return m_HasSons; }
    void SetHasSons(bool hasSons) { m_HasSons = hasSons; }
    bool IsExpanded() const { return m_Expanded; }
    void SetExpanded(bool expanded) { m_Expanded = expanded; }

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
    qxtpPropertyGridItem* InsertChild(size_t index, std::unique_ptr<qxtpPropertyGridItem> child);
    void RemoveChild(size_t index);
    std::unique_ptr<qxtpPropertyGridItem> TakeChild(size_t index);
    // The index of a son, or the count when it is none of them.
    size_t IndexOf(const qxtpPropertyGridItem* child) const;
    // The son whose caption is the text (compared as it is), or null.
    qxtpPropertyGridItem* FindChild(const char* caption) const;
    size_t GetChildCount() const { return m_Children.size(); }
    qxtpPropertyGridItem* GetChild(size_t index) const
    {
        return index < m_Children.size() ? m_Children[index].get() : nullptr;
    }
    qxtpPropertyGridItem* GetParent() const { return m_Parent; }
    // The row's place in the view's list of shown rows, -1 when it is not in it (the grid keeps it).
    int32_t GetListIndex() const { return m_ListIndex; }
    void SetListIndex(int32_t index) { m_ListIndex = index; }

protected:
    // Whether the item is an element of its parent's vector: the parent's iterator is valid and gives the same
    // property and variable.
    bool IsArrayElement(qpVariable* variable);
    // Writes the value text into the element of the vector that the caption names; false when the caption names
    // none.
    bool WriteArrayElement(qpVariable& vector);

    // Shows the text as the value, unparsed.
    void ShowValue(const qkString& text) { m_Value = text; }
    // SetValueKeepingEdit's rule, the text parsed by the set-value hook or shown as it is.
    void KeepingEdit(const qkString& text, bool parse);
    // Brings the sons of a vector row in line with its elements: a son per element, each showing its element.
    void UpdateArrayChildren(qpVariable& vector);

private:
    qpIterator m_Iterator;
    qkString m_Scratch; // the object's text at the last refresh
    qkString m_Caption;
    qkString m_Value;
    uint32_t m_Flags = FLAG_EDIT;
    bool m_ReadOnly = false;
    qgColor m_ValueColor{0xFF000000u};
    qkString m_Description;
    qxtpRect m_Cell;
    qxtpInplaceEdit m_Edit;
    bool m_HasEdit = false;
    bool m_Selected = false;
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_Category = false;
    bool m_HasSons = false;
    bool m_Expanded = false;
    int32_t m_ListIndex = -1;
    qxtpPropertyGridItem* m_Parent = nullptr;
    std::vector<std::unique_ptr<qxtpPropertyGridItem>> m_Children;
    ValueChangedHandler m_ValueChanged;
};
