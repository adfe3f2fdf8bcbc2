// genCameraParams: the parameter set's properties, its steering copy, its options block and its checks.
#include "genCameraParams.h"

#include "qkEnum.h"
#include "qkReportError.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <cmath>

namespace {

// Describes a parameter set to the property system, picks its graphic options by detail level,
// copies steering values between sets and checks what a file brought in. One table of float fields
// serves both the property registration and the check, so key, member and rule stay together.
// LoadParams fetches the property table, fills a copy through it and then has RefuseUnsound put
// back the old value wherever a new one breaks its rule.
const char* const s_TypeTable[] = {
    "E_GCM_CameraParam_Street",
    "E_GCM_CameraParam_Neighbour",
    "E_GCM_CameraParam_Game",
    "E_GCM_CameraParam_Mappy",
    "E_GCM_CameraParam_FirstPerson",
    "E_GCM_CameraParam_SevenDollar",
    "E_GCM_CameraParam_PostalCard",
    "E_GCM_CameraParam_Free",
    "E_GCM_CameraParam_ThirdPerson",
    "E_GCM_CameraParam_HighGame",
    "E_GCM_CameraParam_Up",
    "E_GCM_CameraParam_FPS",
    nullptr,
};

// The order must follow the enumeration, because GetTypeName uses the type as the index. The names
// also form the parameter files' names, so changing one makes the load look for another file.
const char* const s_TypeNames[GCM_CAMERA_COUNT] = {"Street",      "Neighbour",   "Game",       "Mappy",
                                                   "FirstPerson", "SevenDollar", "PostalCard", "Free",
                                                   "ThirdPerson", "HighGame",    "Up",         "FPS"};

genCameraParams::LodReader s_LodLevel = nullptr;

// The steepest pitch the controllers can turn the view to (a hair under a right angle).
constexpr float s_PitchLimit = 1.5607964f;
constexpr float s_Pi = 3.14159265f;

// The class's table while the property manager that owns it lives.
class ParamsTable : public qpPropertySet<genCameraParams>
{
public:
    ParamsTable() { s_Current = this; }
    ~ParamsTable() override
    {
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline ParamsTable* s_Current = nullptr;
};

// A float field with its key and the rule it must keep besides being finite.
enum class Rule
{
    Finite,
    Positive,
    Fov,
    Pitch,
};

struct FloatField
{
    const char* m_Key;
    // A pointer to member lets one loop reach the same field in the new set and in the old one.
    float genCameraParams::*m_Member;
    Rule m_Rule;
};

// The order matters: GetPropertyTable registers entries 0 to 9, 10 to 12 and 13 to the end in
// separate runs. An entry put in before number 13 shifts those runs, and their bounds must move
// with it; one added at the end is picked up by itself.
const FloatField s_Floats[] = {
    {"Fov", &genCameraParams::m_Fov, Rule::Fov},
    {"Near_Plane", &genCameraParams::m_NearPlane, Rule::Positive},
    {"Far_Plane", &genCameraParams::m_FarPlane, Rule::Positive},
    {"Inertie_Factor", &genCameraParams::m_InertiaFactor, Rule::Positive},
    {"Strafe_Speed", &genCameraParams::m_StrafeSpeed, Rule::Finite},
    {"VerticalStrafe_Speed", &genCameraParams::m_VerticalStrafeSpeed, Rule::Finite},
    {"Rotate_Speed", &genCameraParams::m_RotateSpeed, Rule::Finite},
    {"Altitude", &genCameraParams::m_Altitude, Rule::Finite},
    {"Rotation_Dist", &genCameraParams::m_RotationDist, Rule::Positive},
    {"Pitch", &genCameraParams::m_Pitch, Rule::Pitch},
    {"DragMiddleRotate_Speed", &genCameraParams::m_DragMiddleRotateSpeed, Rule::Finite},
    {"Tree/MinSizeForLOD", &genCameraParams::m_TreeMinSizeForLod, Rule::Finite},
    {"Tree/GlobalScale", &genCameraParams::m_TreeGlobalScale, Rule::Finite},
    {"Shadow/Z_Bias", &genCameraParams::m_ShadowZBias, Rule::Finite},
    {"Shadow/Distance_Bias", &genCameraParams::m_ShadowDistanceBias, Rule::Finite},
    {"Shadow/FrustumLength", &genCameraParams::m_ShadowFrustumLength, Rule::Finite},
    {"Shadow/QScale", &genCameraParams::m_ShadowQScale, Rule::Finite},
    {"Terrain/UV_Scale_Factor", &genCameraParams::m_TerrainUvScaleFactor, Rule::Finite},
    {"Terrain/UV_Scale_Factor_Rock", &genCameraParams::m_TerrainUvScaleFactorRock, Rule::Finite},
    {"Road/RoadDecal_ZNearBias", &genCameraParams::m_RoadDecalZNearBias, Rule::Finite},
    {"Road/RoadDecal_ZFarBias", &genCameraParams::m_RoadDecalZFarBias, Rule::Finite},
    {"Helico_Scale", &genCameraParams::m_HelicoScale, Rule::Finite},
    {"Influence_Circle_Thickness", &genCameraParams::m_InfluenceCircleThickness, Rule::Finite},
    {"Road_CulturalAlarmOpacity", &genCameraParams::m_RoadCulturalAlarmOpacity, Rule::Finite},
};

bool Sound(float value, Rule rule, bool mapView)
{
    // This test comes first because infinity would pass the positive rule.
    if (!std::isfinite(value))
        return false;
    switch (rule)
    {
    case Rule::Positive:
        return value > 0.0f;
    case Rule::Fov:
        // The range is in radians, about 0.01 to 3.13. A field of view of 0.785 passes, while 45,
        // meant as degrees, is refused.
        return value >= 0.01f && value <= s_Pi - 0.01f;
    case Rule::Pitch:
        // The map view places its eye by dividing by the pitch's tangent.
        return std::fabs(value) <= s_PitchLimit && (value != 0.0f || !mapView);
    case Rule::Finite:
        break;
    }
    return true;
}

} // namespace

// The descriptor takes the table of full names, which ends with a null, and the prefix they share.
qkDEFINE_ENUM_DESCRIPTOR(E_GCM_CameraParam, "E_GCM_CameraParam_", s_TypeTable)

    qpPropertySet<genCameraParams>* genCameraParams::GetPropertyTable()
{
    if (ParamsTable::s_Current != nullptr)
        return ParamsTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    // The options' table is fetched first because the three blocks below are described by it;
    // without it no table is made here.
    qpPropertySet<genCameraOptionGraph>* options = genCameraOptionGraph::GetPropertyTable();
    if (manager == nullptr || options == nullptr)
        return nullptr;
    ParamsTable* table = qkNEW(qkMEM_CAT_PROPERTIES, ParamsTable);
    if (table == nullptr)
        return nullptr;
    using C = genCameraParams;
    table->CreateRootProperty();
    table->AddProperty("Type", &C::m_Type);
    // The file's order: the floats from Fov to Pitch, the three switches, the drag speed and two tree
    // values, the tree's switch, then the rest of the floats.
    const auto floats = [table](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            table->AddProperty(s_Floats[i].m_Key, s_Floats[i].m_Member);
    };
    // The upper bound is not included: this run ends with entry 9, Pitch.
    floats(0, 10);
    table->AddProperty("Can_Strafe", &C::m_CanStrafe);
    table->AddProperty("Can_Rotate", &C::m_CanRotate);
    table->AddProperty("Invert_Rotation", &C::m_InvertRotation);
    floats(10, 13);
    table->AddProperty("Tree/DisplayHFace", &C::m_TreeDisplayHFace);
    // The end comes from the array's size, so no count has to be kept by hand.
    floats(13, sizeof(s_Floats) / sizeof(s_Floats[0]));
    table->AddProperty("Building_CulturalAlarm", &C::m_BuildingCulturalAlarm);
    // One options table describes all three blocks, so the same keys appear under High, Medium and
    // Low.
    table->AddAggregation(options, &C::m_High, "GraphOptions/High");
    table->AddAggregation(options, &C::m_Medium, "GraphOptions/Medium");
    table->AddAggregation(options, &C::m_Low, "GraphOptions/Low");
    manager->RegisterClass(table);
    return table;
}

// Null for a number outside the enumeration, so the callers test the result before they print it.
const char* genCameraParams::GetTypeName(int32_t type)
{
    return type >= 0 && type < GCM_CAMERA_COUNT ? s_TypeNames[type] : nullptr;
}

const genCameraOptionGraph& genCameraParams::GetGraphOptions() const
{
    // Level 0 gives the high block and 1 the medium one; other values, negative ones included,
    // give the low block. Without a reader the high block is used.
    switch (s_LodLevel != nullptr ? s_LodLevel() : 0)
    {
    case 0:
        return m_High;
    case 1:
        return m_Medium;
    default:
        return m_Low;
    }
}

void genCameraParams::SetLodLevelReader(LodReader reader)
{
    s_LodLevel = reader;
}

// The whole set is copied and the fields that must stay are put back afterwards, so they have to
// be saved first. A field added to the class is therefore copied from the source, as the type is,
// unless it is saved and restored here.
void genCameraParams::CopySteering(const genCameraParams& source)
{
    const uint8_t displayHFace = m_TreeDisplayHFace;
    const uint8_t changed = m_Changed;
    const genCameraOptionGraph high = m_High, medium = m_Medium, low = m_Low;
    *this = source;
    m_TreeDisplayHFace = displayHFace;
    m_Changed = changed;
    m_High = high;
    m_Medium = medium;
    m_Low = low;
}

// Replaces unsound values one by one and returns how many were refused, so one bad value does not
// cost the rest of the file. The values from before are taken over untested and must be sound
// themselves.
uint32_t genCameraParams::RefuseUnsound(const genCameraParams& before, const char* file)
{
    uint32_t refused = 0;
    // The type is settled before the floats, because the pitch rule below depends on it.
    if (int32_t(m_Type) < 0 || int32_t(m_Type) >= GCM_CAMERA_COUNT)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genCameraParams: %s: Type %d is no camera type; %s kept", file, int32_t(m_Type),
                 GetTypeName(before.m_Type) != nullptr ? GetTypeName(before.m_Type) : "?");
        m_Type = before.m_Type;
        ++refused;
    }
    // The map view's rule holds for the map view's set, and for a set whose file says it is one.
    const bool mapView = m_Type == GCM_CAMERA_MAPPY || before.m_Type == GCM_CAMERA_MAPPY;
    for (const FloatField& field : s_Floats)
    {
        float& value = this->*field.m_Member;
        if (Sound(value, field.m_Rule, mapView))
            continue;
        // Reported before the value is replaced, so the message can show both the refused number
        // and the kept one.
        qkREPORT(qkERR_CORRUPT_DATA, "genCameraParams: %s: %s = %g is refused; %g kept", file, field.m_Key,
                 double(value), double(before.*field.m_Member));
        value = before.*field.m_Member;
        ++refused;
    }
    for (genCameraOptionGraph genCameraParams::*block :
         {&genCameraParams::m_High, &genCameraParams::m_Medium, &genCameraParams::m_Low})
    {
        // The distance is the block's one float; its switches are bytes for which any value but 0
        // means on, so they need no check.
        float& distance = (this->*block).m_TreeLODDistance;
        if (std::isfinite(distance))
            continue;
        qkREPORT(qkERR_CORRUPT_DATA, "genCameraParams: %s: a TreeLODDistance is refused; %g kept", file,
                 double((before.*block).m_TreeLODDistance));
        distance = (before.*block).m_TreeLODDistance;
        ++refused;
    }
    return refused;
}
