// tcWaterModuleProperties: the water module's property set, the reflecting surface's properties under "Surface".
#include "tcWaterModule.h"

#include "qkMem.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "tcWaterSurface.h"

namespace {

qpPropertySet<tcWaterModule>* s_ModuleTable = nullptr;

// A table the property manager owns; its destruction lets the next request build it again.
class tcWaterModuleTable : public qpPropertySet<tcWaterModule>
{
public:
    tcWaterModuleTable() { s_ModuleTable = this; }
    ~tcWaterModuleTable() override
    {
        if (s_ModuleTable == this)
            s_ModuleTable = nullptr;
    }
};

} // namespace

qpPropertySet<tcWaterModule>* tcWaterModule::GetPropertyTable()
{
    if (s_ModuleTable != nullptr)
        return s_ModuleTable;
    qpPropertyManager* manager = qpPropertyManager::Get();
    qpPropertySet<tcWaterSurface>* surface = tcWaterSurface::GetPropertyTable();
    if (manager == nullptr || surface == nullptr)
        return nullptr;
    auto* table = qkNEW(qkMEM_CAT_PROPERTIES, tcWaterModuleTable);
    if (table == nullptr)
        return nullptr;
    table->CreateRootProperty();
    table->AddAggregation(surface, &tcWaterModule::m_Surface, "Surface");
    manager->RegisterClass(table);
    return table;
}

qpIterator tcWaterModule::GetIterator()
{
    qpPropertySet<tcWaterModule>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}
