// genQualitySettings: the settings' properties, their file and the levels they record.
#include "genQualitySettings.h"

#include "qkReportError.h"
#include "qkXML.h"
#include "qpFlags.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpTreePropertySet.h"

#include <algorithm>

namespace {

// The class's table while the property manager that owns it lives.
class SettingsTable : public qpPropertySet<genQualitySettings>
{
public:
    SettingsTable() { s_Current = this; }
    ~SettingsTable() override
    {
        // The check keeps a table that goes away late from clearing the pointer of a newer one.
        // Once cleared, the next GetPropertyTable builds a fresh table.
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline SettingsTable* s_Current = nullptr;
};

// Indexed by LevelIndex, so the order must stay Geometry 0 to PerCamera 4; Store prints the name
// of a refused level from here.
const char* s_LevelNames[] = {"Geometry", "Texture", "Water", "Shadow", "PerCamera"};

} // namespace

qpPropertySet<genQualitySettings>* genQualitySettings::GetPropertyTable()
{
    if (SettingsTable::s_Current != nullptr)
        return SettingsTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    SettingsTable* table = qkNEW(qkMEM_CAT_PROPERTIES, SettingsTable);
    if (table == nullptr)
        return nullptr;
    using C = genQualitySettings;
    table->CreateRootProperty();
    // The resolution is bound straight to its member, so it never enters m_SetLevels. The five
    // levels go through their setters, which brings every write to them into Store.
    table->AddProperty("Resolution", &C::m_Resolution, qpEFlag_READONLY);
    table->AddProperty<genEQuality>("Geometry", &C::GetGeometry, &C::SetGeometry);
    table->AddProperty<genEQuality>("Texture", &C::GetTexture, &C::SetTexture);
    table->AddProperty<genEQuality>("Water", &C::GetWater, &C::SetWater);
    table->AddProperty<genEQuality>("Shadow", &C::GetShadow, &C::SetShadow);
    table->AddProperty<genEQuality>("PerCamera", &C::GetPerCamera, &C::SetPerCamera);
    manager->RegisterClass(table);
    return table;
}

void genQualitySettings::Store(genEQuality& member, genEQuality level, int32_t index)
{
    // A refused level changes neither the member nor m_SetLevels, so the property does not count
    // as set.
    if (!IsLevel(int32_t(level)))
    {
        qkREPORT(qkERR_CORRUPT_DATA,
                 "genQualitySettings: %s = %d is no quality level (HIGH, MEDIUM, LOW, DISABLED); "
                 "%d kept",
                 s_LevelNames[index], int32_t(level), int32_t(member));
        return;
    }
    member = level;
    // A level equal to the one held is still recorded, since being set is what counts. Setting
    // Water, Shadow and Water again leaves 2, 3 in the list.
    if (std::find(m_SetLevels.begin(), m_SetLevels.end(), index) == m_SetLevels.end())
        m_SetLevels.push_back(index);
}

bool genQualitySettings::LoadXML(const char* path)
{
    qpPropertySet<genQualitySettings>* table = GetPropertyTable();
    if (path == nullptr || table == nullptr)
        return false;
    qkXML document;
    if (!document.XML_InitFromFile(path))
        return false;
    // Read into a copy, so that a file that fails half-way leaves the settings as they were.
    genQualitySettings read = *this;
    // The iterator works on the copy, so the setters fill the copy's m_SetLevels as well. A failed
    // read therefore drops its recorded indices along with its levels.
    qpIterator iterator = table->GetIterator(&read);
    if (!qpTreePropertySet::SerializeXML(iterator, document, 0))
        return false;
    *this = read;
    return true;
}

bool genQualitySettings::SaveXML(const char* path)
{
    qpPropertySet<genQualitySettings>* table = GetPropertyTable();
    if (path == nullptr || table == nullptr)
        return false;
    qkXML document;
    qpIterator iterator = table->GetIterator(this);
    // The save runs after the whole tree has been written to the document, so a failed
    // serialization leaves the file at the path untouched.
    return qpTreePropertySet::SerializeXML(iterator, document, 2) && document.XML_SaveAs(path);
}
