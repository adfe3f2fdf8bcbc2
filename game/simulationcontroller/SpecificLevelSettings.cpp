// SpecificLevelSettings: the city's settings that belong to one map, published for the parameters editor.
#include "SpecificLevelSettings.h"

#include "qkMem.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "simPropertyTable.h"

// Builds the property table of the map settings on demand and reaches one object's value through
// it: GetPropertySet binds an iterator over the table to this object, and FindVariable looks a
// path up and binds the node it finds. Without a property manager to build the table both give an
// empty result, and a later call tries again.
qpPropertySet<SpecificLevelSettings>* SpecificLevelSettings::GetPropertyTable()
{
    using Table = simPropertyTable<SpecificLevelSettings>;
    if (qpPropertySet<SpecificLevelSettings>* current = Table::Current())
        return current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    Table* table = qkNEW(qkMEM_CAT_PROPERTIES, Table);
    if (table == nullptr)
        return nullptr;
    using C = SpecificLevelSettings;
    table->CreateRootProperty();
    table->AddProperty<float>("SPECIFICLEVEL/TourismMapAttraction", &C::GetTourismMapAttraction,
                              &C::SetTourismMapAttraction);
    manager->RegisterClass(table);
    return table;
}

qpIterator SpecificLevelSettings::GetPropertySet()
{
    qpPropertySet<SpecificLevelSettings>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

qpVariable* SpecificLevelSettings::FindVariable(const char* path)
{
    qpPropertySet<SpecificLevelSettings>* table = GetPropertyTable();
    // A missing table and an unknown path both end in null.
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}
