// qoWidgetComboBox: the combo box's parts, layout, keys, opening and choosing.
#include "qoWidgetComboBox.h"

#include "qoClassPropertySet.h"

#include "qkINI.h"
#include "qoDefinitionKeys.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetButton.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetVScrollBar.h"

#include <climits>

// Assembles a combo box from three child widgets, a list, an edit line and a button, which are
// remembered by id and looked up at each use. Until CreateParts has run, the lookups give null and
// layout and choosing do nothing. Releasing the mouse on the button opens or closes the list;
// releasing it on a list line closes the list and copies the line's text to the edit line. The
// widget's height follows the open state, which layout and saving both have to allow for.
qoWidgetComboBox::qoWidgetComboBox()
{
    SetType(Type_Combo);
}

// The cast gives null for a null part and for a part of another class alike, so callers need a
// single test.
qoWidgetListBox* qoWidgetComboBox::GetListBox() const
{
    return dynamic_cast<qoWidgetListBox*>(qoFindPart(m_ListId));
}

qoWidgetEditText* qoWidgetComboBox::GetEditBox() const
{
    return dynamic_cast<qoWidgetEditText*>(qoFindPart(m_EditId));
}

qoWidgetButton* qoWidgetComboBox::GetButton() const
{
    return dynamic_cast<qoWidgetButton*>(qoFindPart(m_ButtonId));
}

int32_t qoWidgetComboBox::GetListLineHeight() const
{
    const qoWidgetListBox* list = GetListBox();
    // The fraction is cut off: a line height of 18.5 reads as 18.
    return list != nullptr ? static_cast<int32_t>(list->GetLineHeight()) : 0;
}

void qoWidgetComboBox::SetListLineHeight(int32_t height)
{
    if (qoWidgetListBox* list = GetListBox())
        list->SetLineHeight(static_cast<float>(height));
}

void qoWidgetComboBox::SetOpen(bool open)
{
    // Bit 0 is the open flag and the other bits are kept. It is set even when there is no list
    // yet.
    m_ComboFlags = open ? (m_ComboFlags | 1u) : (m_ComboFlags & ~1u);
    qoWidgetListBox* list = GetListBox();
    if (list == nullptr)
        return;
    const auto reduced = static_cast<float>(m_ReducedHeight);
    list->SetVisible(open);
    list->SetEnable(open);
    // With a reduced height of 20 and a list of 100 the combo is 120 high when open and 20 when
    // closed. SetSize would also run Changed and lay the parts out again.
    StoreSize(GetWidth(), open ? reduced + list->GetHeight() : reduced);
}

void qoWidgetComboBox::CreateParts()
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    // An existing list means the parts were made before, so a second call does nothing.
    if (manager == nullptr || GetListBox() != nullptr)
        return;
    auto* list = dynamic_cast<qoWidgetListBox*>(manager->CreateWidget(Type_List, this));
    auto* edit = dynamic_cast<qoWidgetEditText*>(manager->CreateWidget(Type_Edit, this));
    qoWidget* button = qoMakeButtonPart(this, "CbBtnDeploy");
    if (list == nullptr || edit == nullptr || button == nullptr)
        return;
    list->SetScrollBarWidth(m_ScrollWidth);
    list->SetName(qkString("CbLb"));
    list->SetFlag(Flag_CompositePart, true);
    edit->SetName(qkString("CbEdit"));
    edit->SetFlag(Flag_CompositePart, true);
    // The ids must be stored before Changed and SetOpen, which find the parts through them.
    m_ListId = list->GetId();
    m_EditId = edit->GetId();
    m_ButtonId = button->GetId();
    if (!edit->IsVisible())
        edit->SetVisible(true);
    // The edit line is visible but disabled: its text comes from the list line chosen in
    // OnMouseButtonUp.
    if (edit->IsEnabled())
        edit->SetEnable(false);
    list->SetVisibleAndEnable(true);
    // Must come before SetOpen(false). At height 120 with a reduced height of 20, a list whose
    // height is still negative gets 100 here; after closing, the combo would be 20 high and the
    // list would get 0.
    Changed();
    edit->CreateParts();
    list->CreateParts();
    button->CreateParts();
    SetOpen(false);
}

void qoWidgetComboBox::Changed()
{
    qoWidgetListBox* list = GetListBox();
    qoWidgetEditText* edit = GetEditBox();
    qoWidgetButton* button = GetButton();
    if (list != nullptr && edit != nullptr && button != nullptr)
    {
        const auto reduced = static_cast<float>(m_ReducedHeight);
        const auto scroll = static_cast<float>(m_ScrollWidth);
        // The button takes the right end and the edit line the rest: at width 200 with a scroll
        // width of 16, the button starts at 184 and the edit line is 184 wide.
        button->SetSize(scroll, reduced);
        button->SetRelativePosition(GetWidth() - scroll, 0.0f);
        edit->SetSize(GetWidth() - scroll, reduced);
        edit->SetRelativePosition(0.0f, 0.0f);
        // Closed, the combo is only the reduced height: the list keeps the height it hangs down with.
        list->SetSize(GetWidth(), IsOpen() || list->GetHeight() < 0.0f ? GetHeight() - reduced : list->GetHeight());
        list->SetRelativePosition(0.0f, reduced);
    }
    qoWidget::Changed();
}

void qoWidgetComboBox::SetSize(float width, float height)
{
    // The layout reads the widget's own width and height, so the new size has to be stored first.
    qoWidget::SetSize(width, height);
    Changed();
}

bool qoWidgetComboBox::OnMouseButtonUp(int32_t button, const qoMouseState& state)
{
    qoWidgetListBox* list = GetListBox();
    const qoWidget* hit = GetHighlightedChild();
    if (button == 0 && hit != nullptr && list != nullptr)
    {
        if (hit == GetButton())
            SetOpen(!IsOpen());
        else if (hit == list && list->GetHighlightedChild() != list->GetScrollBar())
        {
            // Not reached for a release on the list's scroll bar, so scrolling leaves the list
            // open.
            SetOpen(false);
            const qoWidgetListBoxLine* line = list->GetLine(list->GetSelectedLine());
            const qoWidget* cell = line != nullptr ? line->GetCell(0) : nullptr;
            qoWidgetEditText* edit = GetEditBox();
            // The list has already closed by now; with no selected line, no first cell or an empty
            // text, the edit line keeps its former text.
            if (cell != nullptr && edit != nullptr && !cell->GetText().IsEmpty())
                edit->SetText(cell->GetText());
        }
    }
    return qoWidget::OnMouseButtonUp(button, state);
}

bool qoWidgetComboBox::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    const char* section = sectionName.c_str();
    qoReadIntKey(ini, section, "CB_REDUCED_HEIGHT", 0, INT32_MAX, m_ReducedHeight);
    qoReadIntKey(ini, section, "CB_VSCROLL_WIDTH", 0, INT32_MAX, m_ScrollWidth);
    return true;
}

// The line height is held by the list, so it can only be applied once the parts exist; before that
// SetListLineHeight would drop it.
void qoWidgetComboBox::LoadPartsDefinition(qkINI& ini, const qkString& sectionName)
{
    int32_t height = 0;
    if (qoReadIntKey(ini, sectionName.c_str(), "CB_LB_LINE_HEIGHT", 1, INT32_MAX, height))
        SetListLineHeight(height);
}

void qoWidgetComboBox::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    writer.Append("CB_REDUCED_HEIGHT", m_ReducedHeight);
    writer.Append("CB_VSCROLL_WIDTH", m_ScrollWidth);
    writer.Append("CB_LB_LINE_HEIGHT", GetListLineHeight());
    // A closed combo is written as high as when open, so that the list gets its height back when read.
    const float height = GetHeight();
    const qoWidgetListBox* list = GetListBox();
    // For a reduced height of 20 and a list of 100, a closed combo pretends to be 120 high while
    // the common keys are written, and the StoreSize after them puts 20 back.
    if (!IsOpen() && list != nullptr)
        StoreSize(GetWidth(), static_cast<float>(m_ReducedHeight) + list->GetHeight());
    qoWidget::SaveDefinition(writer);
    StoreSize(GetWidth(), height);
}

void qoWidgetComboBox::CopyFromTemplate(const qoWidget& source)
{
    if (const auto* from = dynamic_cast<const qoWidgetComboBox*>(&source))
    {
        // The part ids are left out on purpose of ownership: with them copied, two combos would
        // drive the same children.
        m_ComboFlags = from->m_ComboFlags;
        m_ReducedHeight = from->m_ReducedHeight;
        m_ScrollWidth = from->m_ScrollWidth;
    }
    qoWidget::CopyFromTemplate(source);
}

void qoWidgetComboBox::DeclareProperties(qpPropertySet<qoWidgetComboBox>& set)
{
    qoCopyWidgetProperties(set);
    using B = qoWidgetComboBox;
    set.AddProperty<int32_t>("Specific/Reduced Combo Height In Pixels", &B::m_ReducedHeight);
    set.AddProperty<int32_t>("Specific/Scroll width", &B::m_ScrollWidth);
    // Goes through methods because the list holds the value; the two entries above are fields of
    // the combo itself.
    set.AddProperty<int32_t>("Specific/Listbox line height", &B::GetListLineHeight, &B::SetListLineHeight);
}

qoClassPropertySet<qoWidgetComboBox>& qoWidgetComboBox::ClassSet()
{
    static qoClassPropertySet<qoWidgetComboBox> s_Set(&qoWidgetComboBox::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetComboBox>* qoWidgetComboBox::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetComboBox::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetComboBox::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
