// gmoSelectionDecor: the decoration selection panel: a decoration's name and description.
#include "gmoSelectionDecor.h"

#include "entBase.h"
#include "gmoFindWidget.h"
#include "proPrototype.h"
#include "qkUniString.h"
#include "qoWidget.h"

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
    return true;
}

void gmoSelectionDecor::Show(entBase* entity)
{
    ShowBuilding(entity, false);
}

void gmoSelectionDecor::Refresh()
{
    const proPrototype* prototype = m_Entity != nullptr ? m_Entity->GetPrototype() : nullptr;
    if (prototype == nullptr || m_Title == nullptr)
        return;
    qkUniString name;
    prototype->GetVariantName(name, 0);
    m_Title->SetText(name);
}
