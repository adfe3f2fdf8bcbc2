// gmoSelectionDecor: the decoration selection panel: a decoration's name and description.
#include "gmoSelectionDecor.h"

#include "entBase.h"
#include "gmoFindWidget.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"

// Shows the prototype of the selected entity as a title and a description. Show passes the entity
// to the steps shared by the building panels, and Refresh reads it back from m_Entity to rewrite
// both widgets. Init must have found those widgets, and Release forgets them.
gmoSelectionDecor::gmoSelectionDecor()
{
    s_Instance = this;
}

gmoSelectionDecor::~gmoSelectionDecor()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

bool gmoSelectionDecor::Init()
{
    FindCommon("gmoSelectionDecor", "BOX_INTERFACE_ITEM_DECORS", nullptr, nullptr, nullptr);
    m_Title = gmoFindWidget("BOX_INTERFACE_ITEM_DECORS_TITLE", "gmoSelectionDecor");
    m_Description = gmoFindWidget("LISTBOX_POPULATION_RESIDENCES_OQP_HINTDETAIL_TEXT_1", "gmoSelectionDecor");
    return true;
}

void gmoSelectionDecor::Release()
{
    gmoSelectionPanel::Release();
    m_Title = m_Description = nullptr;
}

qkString gmoSelectionDecor::DescriptionKey(const qkString& prototypeName)
{
    qkString key;
    // A prototype named "bench" gives "bench_desc".
    key.Sprintf("%s_desc", prototypeName.c_str());
    return key;
}

void gmoSelectionDecor::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}

void gmoSelectionDecor::Refresh()
{
    const proPrototype* prototype = m_Entity != nullptr ? m_Entity->GetPrototype() : nullptr;
    if (prototype == nullptr)
        return;
    qkUniString name;
    prototype->GetVariantName(name, 0);
    if (m_Title != nullptr)
        m_Title->SetText(name);
    // The cast gives null both for a widget that was not found and for one that is no list box, so
    // one test covers both.
    auto* description = dynamic_cast<qoWidgetListBox*>(m_Description);
    if (description == nullptr)
        return;
    // Emptied before the text is looked up, so a decoration without a description does not keep
    // the previous one's lines.
    description->Reset();
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    const qkUniString text = widgets != nullptr
                                 ? widgets->GetTextTable().GetText(DescriptionKey(prototype->GetName()).c_str())
                                 : qkUniString();
    if (!text.IsEmpty())
        description->InsertText(text);
}
