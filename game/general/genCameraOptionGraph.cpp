// genCameraOptionGraph: the graphic options' properties and their tests against the graphics options.
#include "genCameraOptionGraph.h"

#include "qpPropertyManager.h"
#include "qpPropertySet.h"

namespace {

// Names one option block's fields for the property system and tells whether a shadow or reflection
// is to be shown. Such a test needs the block's own switch and a level of 0 from a reader
// function. The two readers are static, so they serve all blocks alike, while the switches belong
// to one block.
genCameraOptionGraph::LevelReader s_ShadowLevel = nullptr;
genCameraOptionGraph::LevelReader s_WaterLevel = nullptr;

// Without the graphics options every level reads as the highest.
int32_t OptionLevel(genCameraOptionGraph::LevelReader reader)
{
    return reader != nullptr ? reader() : 0;
}

// The class's table while the property manager that owns it lives.
class OptionTable : public qpPropertySet<genCameraOptionGraph>
{
public:
    OptionTable() { s_Current = this; }
    // The pointer is cleared when the table dies, so the next request builds a new one instead of
    // returning a dead one. The comparison protects a newer table that has taken its place.
    ~OptionTable() override
    {
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline OptionTable* s_Current = nullptr;
};

} // namespace

qpPropertySet<genCameraOptionGraph>* genCameraOptionGraph::GetPropertyTable()
{
    if (OptionTable::s_Current != nullptr)
        return OptionTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    // Nothing is remembered on this failure, so a later call can still succeed once the manager
    // exists.
    if (manager == nullptr)
        return nullptr;
    OptionTable* table = qkNEW(qkMEM_CAT_PROPERTIES, OptionTable);
    if (table == nullptr)
        return nullptr;
    using C = genCameraOptionGraph;
    table->CreateRootProperty();
    table->AddProperty("TreeLODDistance", &C::m_TreeLODDistance);
    table->AddProperty("Shadow/Building", &C::m_BuildingShadow);
    table->AddProperty("Shadow/SpeedTree", &C::m_SpeedTreeShadow);
    table->AddProperty("Shadow/Mobilier", &C::m_MobilierShadow);
    table->AddProperty("Reflection/Landscape", &C::m_LandscapeReflection);
    table->AddProperty("Reflection/Building", &C::m_BuildingReflection);
    // Registered last, when the table already has all its properties.
    manager->RegisterClass(table);
    return table;
}

bool genCameraOptionGraph::UseBuildingShadow() const
{
    // With the switch at 1 and a shadow level of 1 the answer is no: a level other than 0 turns
    // the shadow off.
    return m_BuildingShadow != 0 && OptionLevel(s_ShadowLevel) == 0;
}

bool genCameraOptionGraph::UseSpeedTreeShadow() const
{
    return m_SpeedTreeShadow != 0 && OptionLevel(s_ShadowLevel) == 0;
}

bool genCameraOptionGraph::UseMobilierShadow() const
{
    return m_MobilierShadow != 0 && OptionLevel(s_ShadowLevel) == 0;
}

bool genCameraOptionGraph::UseLandscapeReflection() const
{
    return m_LandscapeReflection != 0 && OptionLevel(s_WaterLevel) == 0;
}

bool genCameraOptionGraph::UseBuildingReflection() const
{
    return m_BuildingReflection != 0 && OptionLevel(s_WaterLevel) == 0;
}

// A null reader brings back level 0, which leaves the decision to the switches.
void genCameraOptionGraph::SetShadowLevelReader(LevelReader reader)
{
    s_ShadowLevel = reader;
}

void genCameraOptionGraph::SetWaterLevelReader(LevelReader reader)
{
    s_WaterLevel = reader;
}
