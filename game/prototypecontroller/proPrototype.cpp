// proPrototype: the design record of one kind of unit, with its defaults, its INI reader and its cache record.
#include "proPrototype.h"
#include "proEntityHooks.h"

#include "cLinkTable.h"
#include "lcDataHandlerL.h"
#include "proAnimation.h"
#include "proDummyGraph.h"
#include "proGameModeHooks.h"
#include "proPrototypeCache.h"
#include "proPuppetLink.h"
#include "proScenePrototype.h"
#include "proSectorHooks.h"
#include "proSimulationHooks.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simBuilding.h"
#include "simCity.h"
#include "simEvents.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"
#include "simTransmitterTourism.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

template <class T> void DeleteRecord(T*& record)
{
    if (record != nullptr)
        qkDELETE(record);
    record = nullptr;
}

template <class T> T* CreateRecord(T*& record)
{
    if (record == nullptr)
        record = qkNEW(qkMEM_CAT_DEFAULT, T);
    return record;
}

// The operations of a sub-record that its own subsystem makes, reads, carries through the cache and deletes.
template <class T> struct HookedRecordOps
{
    T* (*m_Create)();
    bool (*m_Load)(T&, qkINI&);
    bool (*m_Serialize)(T&, qkStreamIO&);
    void (*m_Delete)(T*);
};

HookedRecordOps<smoMobilierLMInfo> LightMapOps()
{
    return {proGetSimulationHooks().m_CreateLightMapInfo.Get(), proGetSimulationHooks().m_LoadLightMapInfo.Get(),
            proGetSimulationHooks().m_SerializeLightMapInfo.Get(), proGetSimulationHooks().m_DeleteLightMapInfo.Get()};
}

HookedRecordOps<srdRoadBridgePattern> BridgeOps()
{
    return {proGetSimulationHooks().m_CreateBridgePattern.Get(), proGetSimulationHooks().m_LoadBridgePattern.Get(),
            proGetSimulationHooks().m_SerializeBridgePattern.Get(),
            proGetSimulationHooks().m_DeleteBridgePattern.Get()};
}

// Made empty through its subsystem when missing; stays null without the subsystem.
template <class T> T* CreateHooked(T*& record, const HookedRecordOps<T>& ops)
{
    if (record == nullptr && ops.m_Create != nullptr)
        record = ops.m_Create();
    return record;
}

template <class T> void DeleteHooked(T*& record, const HookedRecordOps<T>& ops)
{
    if (record != nullptr && ops.m_Delete != nullptr)
        ops.m_Delete(record);
    record = nullptr;
}

// The serial numbers that stand for the identities of written records while no link table exists.
uint32_t s_NextIdentity = 1;

} // namespace

// The stream transfers of the cache record: each reads in mode 1 and writes otherwise, and remembers a
// short transfer so that a cut record is refused as a whole.
class proRecordStream
{
public:
    proRecordStream(qkStreamIO& stream, bool linked) : m_Stream(stream), m_Linked(linked) {}

    void U32(uint32_t& value) { m_Ok = m_Stream.Serialize(&value, 4, 1) == 1 && m_Ok; }
    void S32(int32_t& value) { m_Ok = m_Stream.Serialize(&value, 4, 1) == 1 && m_Ok; }
    void F32(float& value) { m_Ok = m_Stream.Serialize(&value, 4, 1) == 1 && m_Ok; }
    template <class E> void Enum(E& value)
    {
        int32_t number = static_cast<int32_t>(value);
        S32(number);
        value = static_cast<E>(number);
    }
    void Bool(bool& value)
    {
        uint8_t byte = value ? 1 : 0;
        m_Ok = m_Stream.Serialize(&byte, 1, 1) == 1 && m_Ok;
        value = byte != 0;
    }
    void String(qkString& value) { m_Ok = value.Serialize(m_Stream) && m_Ok; }
    void Strings(qkVString& value) { m_Ok = value.Serialize(m_Stream) && m_Ok; }
    // A presence byte and the block of a sub-record this code knows.
    template <class T> void Record(T*& record)
    {
        bool present = record != nullptr;
        Bool(present);
        if (m_Ok && !present && IsReading())
            DeleteRecord(record);
        if (!m_Ok || !present)
            return;
        if (IsReading())
            CreateRecord(record);
        m_Ok = record->Serialize(m_Stream) && m_Ok;
    }
    // A presence byte and the block of a sub-record that its own subsystem carries: without the subsystem,
    // no block is written and a present one cannot be read.
    template <class T> void HookedRecord(T*& record, const HookedRecordOps<T>& ops, const char* what)
    {
        bool present = record != nullptr && ops.m_Serialize != nullptr;
        Bool(present);
        if (!m_Ok)
            return;
        if (!present)
        {
            if (IsReading())
                DeleteHooked(record, ops);
            return;
        }
        if (IsReading() && (ops.m_Serialize == nullptr || CreateHooked(record, ops) == nullptr))
        {
            qkREPORT(qkERR_FAILED, "Prototype cache: the %s block cannot be read", what);
            m_Ok = false;
            return;
        }
        m_Ok = ops.m_Serialize(*record, m_Stream) && m_Ok;
    }
    void Entries(qkVector<proPrototypeEntry>& entries, int kind)
    {
        m_Ok = m_Ok && proPrototypeCache::SerializeEntries(m_Stream, entries, kind);
    }
    // The prototype's identity for the link table: written as its serial number in the current save and
    // recorded on reading, so that saved references to the prototype can be relinked.
    // Unlinked, the identity is 0 and nothing is recorded.
    void Identity(void* object)
    {
        if (cLinkTable* links = m_Linked ? cLinkTable::Get() : nullptr)
        {
            m_Ok = m_Ok && links->SerializePointer(m_Stream, object, cLinkKind::Prototype);
            return;
        }
        uint32_t identity = IsReading() || !m_Linked ? 0 : s_NextIdentity++;
        U32(identity);
    }
    bool IsReading() { return m_Stream.GetMode() == qkSTREAM_MODE_READ; }
    bool Ok() const { return m_Ok; }

private:
    qkStreamIO& m_Stream;
    bool m_Linked;
    bool m_Ok = true;
};

proPrototype::proPrototype() : m_NameValue("No Name")
{
    for (int i = 0; i < 3; ++i)
        m_MeshStatePointer[i] = &m_MeshState[i];
}

void proPrototype::SetName(const qkString& name)
{
    m_NameValue = name;
    ++s_NameChanges;
}

void proPrototype::MakeNameLower()
{
    m_NameValue.MakeLower();
    ++s_NameChanges;
}

proPrototype::~proPrototype()
{
    DeleteSubRecords();
    if (m_DummyGraph != nullptr)
        qkDELETE(m_DummyGraph);
    m_DummyGraph = nullptr;
}

proDummyGraph* proPrototype::GetDummyGraph()
{
    if (m_DummyGraph == nullptr)
        m_DummyGraph = qkNEW(sgNode::s_MemCategory, proDummyGraph);
    return m_DummyGraph;
}

void proPrototype::DeleteSubRecords()
{
    // The light-map and bridge records go back to their subsystems; the construction-panel leaf belongs to
    // the construction panel.
    DeleteHooked(m_MobilierLMInfo, LightMapOps());
    DeleteHooked(m_BridgePattern, BridgeOps());
    DeleteRecord(m_ScenePrototype);
    DeleteRecord(m_AnimationSet);
    DeleteRecord(m_PuppetLink);
    DeleteRecord(m_SimBuilding);
    DeleteRecord(m_TransmitterCulture);
    DeleteRecord(m_Transmitter);
    DeleteRecord(m_TransmitterJob);
    DeleteRecord(m_TransmitterActivity);
    DeleteRecord(m_TransmitterAction);
    DeleteRecord(m_Events);
    DeleteRecord(m_TransmitterTourism);
    DeleteRecord(m_TransmitterHotel);
}

const qkString* proPrototype::GetMeshState(int32_t look) const
{
    return look >= 0 && look < 3 ? m_MeshStatePointer[look] : nullptr;
}

bool proPrototype::IsMeshStateSpeedTree(int32_t look) const
{
    const qkString* file = GetMeshState(look);
    if (file == nullptr || file->IsEmpty())
        return false;
    qkString extension;
    qkGetExtension(extension, *file);
    return extension.IsEqual("spt");
}

void proPrototype::GetVariantName(qkUniString& out, uint32_t variant) const
{
    out = qkUniString();
    if (s_Texts != nullptr)
    {
        if (variant >= 1 && variant <= m_MaxPrototypeNameForPlayer)
        {
            qkString key;
            key.Sprintf("%s_var%u", m_Name.c_str(), variant);
            out = s_Texts->GetText(key.c_str());
        }
        if (out.IsEmpty())
            out = s_Texts->GetText(m_Name.c_str());
    }
    if (out.IsEmpty())
        qkToWide(m_Name, out);
}

bool proPrototype::IsProtectedFromDemolition() const
{
    if (m_CantBeDemolished)
        return true;
    const simCity* city = simCity::Get();
    return city != nullptr && city->IsPrototypeLocked(m_Name);
}

uint32_t proPrototype::GetImpactValues(int32_t first, qkVString& labels, qkVector<float>& values, int32_t last) const
{
    if (m_Transmitter == nullptr)
        return 0;
    const int32_t from = first < 0 ? 0 : first;
    const int32_t to = last >= int32_t(simTransmitter::KindCount) ? int32_t(simTransmitter::KindCount) - 1 : last;
    uint32_t count = 0;
    for (int32_t kind = from; kind <= to; ++kind)
    {
        const char* name = simTransmitter::GetKindName(uint32_t(kind));
        if (name == nullptr || !m_Transmitter->GetEmits(uint32_t(kind)))
            continue;
        labels.push_back(qkString(name));
        values.push_back(m_Transmitter->GetValue(simTransmitter::GroupImpact, uint32_t(kind)));
        ++count;
    }
    return count;
}

float proPrototype::GetSlopeToleranceDegrees() const
{
    // The two factors are not exact inverses in single precision: of the few values next to the product,
    // the one that the setter turns back into the stored radians is given, so that writing the degrees
    // shown and reading them back loses nothing.
    const float degrees = m_SlopeTolerance * kRadiansToDegrees;
    float below = degrees;
    float above = degrees;
    for (int step = 0; step < 4; ++step)
    {
        if (std::fmin(below, 90.0f) * kDegreesToRadians == m_SlopeTolerance)
            return below;
        if (std::fmin(above, 90.0f) * kDegreesToRadians == m_SlopeTolerance)
            return above;
        below = std::nextafter(below, -HUGE_VALF);
        above = std::nextafter(above, HUGE_VALF);
    }
    return degrees;
}

void proPrototype::SetSlopeToleranceDegrees(float degrees)
{
    if (degrees > 90.0f)
        degrees = 90.0f;
    m_SlopeTolerance = degrees * kDegreesToRadians;
}

bool proPrototype::HasInvalidSoil(uint32_t code) const
{
    for (uint32_t soil : m_InvalidSoilTypes)
        if (soil == code)
            return true;
    return false;
}

void proPrototype::AddInvalidSoil(uint32_t code)
{
    if (!HasInvalidSoil(code))
        m_InvalidSoilTypes.push_back(code);
}

void proPrototype::RemoveInvalidSoil(uint32_t code)
{
    for (size_t i = 0; i < m_InvalidSoilTypes.size();)
        if (m_InvalidSoilTypes[i] == code)
            m_InvalidSoilTypes.erase(m_InvalidSoilTypes.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
}

void proPrototype::SetLeafPath(const qkString& path)
{
    if (m_BonusBuilding)
    {
        proGetGameModeHooks().m_AddBonusBuilding(*this);
        return;
    }
    if (proGetGameModeHooks().m_MakeCatalogueLeaf)
        m_Leaf = proGetGameModeHooks().m_MakeCatalogueLeaf(path, *this);
}

bool proPrototype::IsLocked() const
{
    if (!proGetSimulationHooks().m_IsPrototypeBlocked)
        return false;
    qkString name = m_Name;
    name.MakeLower();
    return proGetSimulationHooks().m_IsPrototypeBlocked(name);
}

bool proPrototype::IsAvailable() const
{
    if (proGetSimulationHooks().m_IsFreeTechnologyOn())
        return true;
    if (IsLocked())
        return false;
    return proGetSimulationHooks().m_CheckTechnology(*this);
}

void proPrototype::SetEntityClassName(const qkString& name)
{
    m_EntityClassName = name;
    m_EntityClassID = name.IsEmpty() ? 0 : proGetEntityHooks().m_FindEntityClassID(name.c_str());
}

namespace {
// A sub-record made empty when its flag is set, and deleted when it is cleared.
template <class T> void ApplyPresence(T*& record, bool present)
{
    if (present)
        CreateRecord(record);
    else
        DeleteRecord(record);
}

// The tourism and hotel emitters: setting the flag gives a new emitter with its defaults, replacing one present.
template <class T> void ApplyFreshPresence(T*& record, bool present)
{
    DeleteRecord(record);
    if (present)
        CreateRecord(record);
}

// A sub-record of another subsystem made (when missing) or deleted through that subsystem.
template <class T> void ApplyHookedPresence(T*& record, const HookedRecordOps<T>& ops, bool present)
{
    if (present)
        CreateHooked(record, ops);
    else
        DeleteHooked(record, ops);
}

// Made through its subsystem when missing, then reading its own keys from the design file.
// A record that its subsystem refuses to read is not kept: the prototype goes on without it.
template <class T> void LoadHooked(T*& record, const HookedRecordOps<T>& ops, qkINI& ini)
{
    if (CreateHooked(record, ops) != nullptr && ops.m_Load != nullptr && !ops.m_Load(*record, ini))
        DeleteHooked(record, ops);
}

// The carpet code of a GRAPHIC/CarpetType word: "UseCulture" takes the carpet of the culture; the carpet
// manager turns any other word into its code. Without it a number is the code itself.
int32_t CarpetCodeOf(const qkString& word)
{
    if (word.IsEqual("UseCulture"))
        return proCARPET_USE_CULTURE;
    if (proGetSectorHooks().m_CarpetCodeOf)
        return proGetSectorHooks().m_CarpetCodeOf(word);
    uint32_t position = 0;
    int32_t code = 0;
    return word.qkParseNextInt(code, position) ? code : proCARPET_USE_CULTURE;
}
} // namespace

void proPrototype::SetPresenceOf(bool proPrototype::*flag, bool present)
{
    this->*flag = present;
    if (flag == &proPrototype::m_HasTransmitterActivity)
        ApplyPresence(m_TransmitterActivity, present);
    else if (flag == &proPrototype::m_HasTransmitter)
        ApplyPresence(m_Transmitter, present);
    else if (flag == &proPrototype::m_HasTransmitterAction)
        ApplyPresence(m_TransmitterAction, present);
    else if (flag == &proPrototype::m_HasTransmitterCulture)
        ApplyPresence(m_TransmitterCulture, present);
    else if (flag == &proPrototype::m_HasTransmitterJob)
        ApplyPresence(m_TransmitterJob, present);
    else if (flag == &proPrototype::m_HasScenePrototype)
        ApplyPresence(m_ScenePrototype, present);
    else if (flag == &proPrototype::m_HasSimBuilding)
        ApplyPresence(m_SimBuilding, present);
    else if (flag == &proPrototype::m_HasMobilierLMInfo)
        ApplyHookedPresence(m_MobilierLMInfo, LightMapOps(), present);
    else if (flag == &proPrototype::m_HasBridgePattern)
        ApplyHookedPresence(m_BridgePattern, BridgeOps(), present);
    else if (flag == &proPrototype::m_HasTransmitterTourism)
        ApplyFreshPresence(m_TransmitterTourism, present);
    else if (flag == &proPrototype::m_HasTransmitterHotel)
        ApplyFreshPresence(m_TransmitterHotel, present);
    // The city hall has no sub-record. Without the street furniture or the roads the light-map and bridge
    // flags are kept alone.
}

void proPrototype::UpdatePresenceFlags()
{
    m_HasTransmitterActivity = m_TransmitterActivity != nullptr;
    m_HasTransmitter = m_Transmitter != nullptr;
    m_HasTransmitterAction = m_TransmitterAction != nullptr;
    m_HasTransmitterCulture = m_TransmitterCulture != nullptr;
    m_HasTransmitterJob = m_TransmitterJob != nullptr;
    m_HasScenePrototype = m_ScenePrototype != nullptr;
    m_HasSimBuilding = m_SimBuilding != nullptr;
    m_HasMobilierLMInfo = m_MobilierLMInfo != nullptr;
    m_HasBridgePattern = m_BridgePattern != nullptr;
    // The tourism and hotel flags stay as they are: a legacy design file gives the emitters without their flags,
    // and every reader asks for the emitter itself.
}

void proPrototype::LinkEventsIntoAction()
{
    if (m_TransmitterAction != nullptr && m_Events != nullptr)
        m_TransmitterAction->LinkEvents(*m_Events);
}

namespace {
// The INI readings that every step of LoadIni makes: a key's text, a key's number as unsigned.
qkString IniText(qkINI& ini, const char* section, const char* key, const char* defaultText)
{
    ini.GetValue(section, key, defaultText);
    return ini.GetCurrentValue();
}

uint32_t IniU32(qkINI& ini, const char* section, const char* key, uint32_t defaultValue)
{
    return static_cast<uint32_t>(ini.GetInt(section, key, static_cast<int32_t>(defaultValue)));
}
} // namespace

void proPrototype::LoadIniIdentity(qkINI& ini)
{
    // 1. Identity defaults and the entity class.
    m_CursorID = 1;
    m_UserID = 0;
    qkString className = IniText(ini, "ENTITY", "ClassName", "");
    if (!className.IsEmpty())
    {
        className.MakeLower();
        m_EntityClassID = proGetEntityHooks().m_FindEntityClassID(className.c_str());
    }

    // 2. The service emitter always reads its keys.
    CreateRecord(m_Transmitter)->LoadIni(ini);

    // 3. Identity keys, the icon, the subway and the shader copy.
    m_CursorID = IniU32(ini, "IDENTITY", "Curseur", 1);
    m_UserID = IniU32(ini, "IDENTITY", "UserID", 0);
    m_UserID2 = IniU32(ini, "IDENTITY", "UserID2", 0);
    const qkString icon = IniText(ini, "MENU", "icon", "");
    if (!icon.IsEmpty())
        m_Icon = icon;
    m_HasCpsSubway = ini.GetBool("COMPOSITE", "Subway", false);
    m_CloneShader = ini.GetBool("GRAPHIC", "CloneShader", false);
}

void proPrototype::LoadIniSubRecords(qkINI& ini)
{
    // 4. Sub-records by the presence of their section or key.
    if (ini.HasSectionWithIncludes("ACTION"))
        CreateRecord(m_TransmitterAction)->LoadIni(ini);
    if (ini.HasSectionWithIncludes("PUPPETLINK"))
        CreateRecord(m_PuppetLink)->Load(ini);
    if (ini.HasKeyWithIncludes("DUMMY", "people"))
        m_HasDummy = true;
    if (ini.HasKeyWithIncludes("CULTURE", "Radius"))
        CreateRecord(m_TransmitterCulture)->LoadIni(ini);
    if (ini.HasKeyWithIncludes("JOB", "Bobos"))
        CreateRecord(m_TransmitterJob)->LoadIni(ini);
    if (ini.HasKeyWithIncludes("ACTIVITY", "Shopping"))
        CreateRecord(m_TransmitterActivity)->LoadIni(ini);
    if (ini.HasKeyWithIncludes("EVENT", "event0"))
        CreateRecord(m_Events)->LoadIni(ini);
    LinkEventsIntoAction();

    // 5. Actor; an animation section makes the unit an animated actor.
    m_IsSgActor = ini.GetBool("IDENTITY", "SgActor", false);
    if (ini.HasSectionWithIncludes("Animation"))
    {
        CreateRecord(m_AnimationSet)->LoadAll(ini);
        m_IsSgActor = true;
    }
}

void proPrototype::LoadIniPosing(qkINI& ini)
{
    // 6. Bonus building.
    m_CloseAble = ini.GetBool("SIM", "CloseAble", false);
    m_BonusBuilding = ini.GetBool("SIM", "BonusBuilding", false);
    m_BonusBuildingMaxWorker = IniU32(ini, "SIM", "BonusBuildingMaxWorker", 0);
    m_BonusBuildingTime = IniU32(ini, "SIM", "BonusBuildingTime", 0) * 1000u;
    m_BonusBuildingCost = IniU32(ini, "SIM", "BonusBuildingCost", 0);

    // 7. Posing.
    if (ini.GetValue("POSING", "PosingType", nullptr))
    {
        const qkString& word = ini.GetCurrentValue();
        if (word.IsEqual("middle"))
            m_PosingType = E_POSING_TYPE_GROUNDMIDLE;
        else if (word.IsEqual("mincorner"))
            m_PosingType = E_POSING_TYPE_GROUNDMINCORNER;
        else if (word.IsEqual("sea"))
            m_PosingType = E_POSING_TYPE_SEA;
        else if (word.IsEqual("flatten"))
            m_PosingType = E_POSING_TYPE_FLATTEN;
    }
    qkVString soils;
    ini.GetStringList("POSING", "InvalidSoilType", soils);
    for (const qkString& word : soils)
    {
        if (word.IsEqual("river"))
            m_InvalidSoilTypes.push_back(proSOIL_RIVER);
        else if (word.IsEqual("rock"))
            m_InvalidSoilTypes.push_back(proSOIL_ROCK);
    }
    SetSlopeToleranceDegrees(ini.GetFloat("POSING", "SlopeTolerance", 90.0f));
    m_SnapRotationAngle = ini.GetInt("POSING", "SnapRotationAngle", 8);
    m_LargeFlatten = ini.GetBool("POSING", "LargeFlatten", false);
    m_PosingBorderWater = ini.GetBool("POSING", "BorderWater", false);
    const qkString influence = IniText(ini, "POSING", "InfluenceType", "None");
    if (influence.IsEqual("ByRadius"))
        m_InfluenceType = E_PROTO_INFLUENCE_TYPE_RADIUS;
    else if (influence.IsEqual("ByRoad"))
        m_InfluenceType = E_PROTO_INFLUENCE_TYPE_ROAD;
    else
        m_InfluenceType = E_PROTO_INFLUENCE_TYPE_NONE;
    m_InfluenceRange = ini.GetFloat("POSING", "InfluenceRange", 5000.0f);
    m_InfluenceColor = qgColor(ini.GetColorOr("POSING", "InfluenceColor", 0xFF0000FFu));
    m_InfluenceRange2 = ini.GetFloat("POSING", "InfluenceRange2", -1.0f);
    m_InfluenceColor2 = qgColor(ini.GetColorOr("POSING", "InfluenceColor2", 0xFF0000FFu));
    m_AboveWater = ini.GetBool("POSING", "PosingAboveWater", false);
}

void proPrototype::LoadIniSimulation(qkINI& ini)
{
    // 8. Simulation values.
    m_ConstructionCost = ini.GetFloat("SIM", "ConstructionCost", 0.0f);
    m_DestructionCost = ini.GetFloat("SIM", "DestructionCost", 0.0f);
    m_ConstructionDuration = ini.GetFloat("SIM", "ConstructionDuration", 10.0f);
    m_DestructionDuration = ini.GetFloat("SIM", "DestructionDuration", 5.0f);
    m_ErosionRatio = ini.GetFloat("SIM", "ErosionRatio", 5.0f);
    m_DamagePoints = ini.GetFloat("SIM", "DamagePoints", 0.0f);
    m_MaxCitoyen = static_cast<uint32_t>(ini.GetFloat("SIM", "MaxCitoyen", 0.0f));
    m_Level = static_cast<uint32_t>(ini.GetFloat("SIM", "Level", 0.0f));
    m_SpecificType = IniU32(ini, "SIM", "SpecificType", 0);
    const qkString resource = IniText(ini, "SIM", "ResourceType", "");
    if (resource.IsEqual("fishing"))
        m_ResourceType = 0;
    else if (resource.IsEqual("hunting"))
        m_ResourceType = 1;
    else
        m_ResourceType = 2;
    m_ResourceRangeInfluence = ini.GetFloat("SIM", "ResourceRangeInfluence", 2000.0f);
    m_FlyingResource = ini.GetBool("SIM", "FlyingResource", false);
    m_CantBeDemolished = ini.GetBool("SIM", "CannotBeDemolished", false);
    m_IncomeByCitoyen = ini.GetInt("SIM", "IncomeByCitoyen", 0);
}

void proPrototype::LoadIniGraphics(qkINI& ini)
{
    // 9. Graphics.
    m_CastShadow = ini.GetBool("GRAPHIC", "CastShadow", true);
    m_ReceiveShadow = ini.GetBool("GRAPHIC", "ReceiveShadow", false);
    m_GabaritWidth = ini.GetFloat("GRAPHIC", "GabaritWidth", 2000.0f);
    m_GabaritHeight = ini.GetFloat("GRAPHIC", "GabaritHeight", 2000.0f);
    m_HasHumus = ini.GetBool("GRAPHIC", "HasHumus", true);
    m_ShowGabarit = ini.GetBool("GRAPHIC", "ShowGabarit", true);
    m_ShowInfos = ini.GetBool("GRAPHIC", "ShowInfo", true);
    m_SpeedTreeHeight = ini.GetFloat("GRAPHIC", "SpeedTreeHeight", 1000.0f);
    m_SpeedTreeSeed = IniU32(ini, "GRAPHIC", "SpeedTreeSeed", 52000);

    // 10. Light-map information, city hall, bridge pattern and the tourism and hotel emitters.
    if (ini.HasKeyWithIncludes("LIGHTMAPINFO", "Size"))
        LoadHooked(m_MobilierLMInfo, LightMapOps(), ini);
    m_IsCityHall = ini.GetBool("SIM", "CityHall", false);
    if (ini.HasKeyWithIncludes("BRIDGE_STRUCTURE", "MaxBridgeElt"))
        LoadHooked(m_BridgePattern, BridgeOps(), ini);
    if (ini.HasSectionWithIncludes("TOURISM"))
        CreateRecord(m_TransmitterTourism)->LoadIni(ini);
    if (ini.HasSectionWithIncludes("HOTEL"))
        CreateRecord(m_TransmitterHotel)->LoadIni(ini);

    // 11. Sounds and the particle system.
    m_EmitSoundKeyName = IniText(ini, "SOUND", "EmitSoundKeyName", "");
    m_EmitSoundCategoryId = IniU32(ini, "SOUND", "EmitSoundCategoryId", 0);
    m_IntervalSilenceMin = IniU32(ini, "SOUND", "IntervalSilenceMin", 0);
    m_IntervalSilenceMax = IniU32(ini, "SOUND", "IntervalSilenceMax", 0);
    m_EmitSoundKeyNameSup = IniText(ini, "SOUND", "EmitSoundKeyName_sup", "");
    m_EmitSoundCategoryIdSup = IniU32(ini, "SOUND", "EmitSoundCategoryId_sup", 0);
    m_IntervalSilenceMinSup = IniU32(ini, "SOUND", "IntervalSilenceMin_sup", 0);
    m_IntervalSilenceMaxSup = IniU32(ini, "SOUND", "IntervalSilenceMax_sup", 0);
    m_ParticleDummy = IniText(ini, "PARTICLE", "dummy", "");
    m_ParticleName = IniText(ini, "PARTICLE", "name", "");
    m_HasParticleDummy = !m_ParticleName.IsEmpty() && !m_ParticleDummy.IsEmpty();
}

bool proPrototype::LoadIni(qkINI& ini)
{
    LoadIniIdentity(ini);
    LoadIniSubRecords(ini);
    LoadIniPosing(ini);
    LoadIniSimulation(ini);
    LoadIniGraphics(ini);

    // 12. The scene of the unit's people.
    if (ini.HasSectionWithIncludes("SCENE"))
        CreateRecord(m_ScenePrototype)->LoadIni(ini);

    // 13. Carpet and moving parts; the smoke count is read and not used.
    ini.GetInt("GRAPHIC", "NbRandomSmoke", 0);
    m_CarpetExtraWidth = ini.GetFloat("GRAPHIC", "CarpetExtraWidth", 0.0f);
    m_CarpetType = CarpetCodeOf(IniText(ini, "GRAPHIC", "CarpetType", "UseCulture"));
    m_HasMovingPart = ini.GetBool("GRAPHIC", "HasMovingPart", false);
    m_HasParticle = ini.GetBool("GRAPHIC", "HasParticle", false);

    // 14. The simulation building, of the receptor kind only.
    DeleteRecord(m_SimBuilding);
    if (IniText(ini, "SIM", "Type", "").IsEqual("receptor"))
        m_SimBuilding = qkNEW(qkMEM_CAT_DEFAULT, simBuildingReceptor);

    // 15, 16.
    UpdatePresenceFlags();
    return m_SimBuilding != nullptr && m_SimBuilding->LoadIni(ini);
}

bool proPrototype::Serialize(qkStreamIO& stream)
{
    return SerializeRecord(stream, true);
}

bool proPrototype::SerializeUnlinked(qkStreamIO& stream)
{
    return SerializeRecord(stream, false);
}

// The record's identity, its name and its catalogue leaf.
void proPrototype::SerializeIdentity(proRecordStream& io)
{
    const bool reading = io.IsReading();
    io.Identity(this);
    // Read into a copy and stored through the setter, so that the change is counted.
    qkString name = m_NameValue;
    io.String(name);
    if (reading)
        SetName(name);
    // The leaf is written as its path and placed in the catalogue again on reading.
    qkString leafPath;
    bool hasLeaf = !reading && m_Leaf != nullptr && proGetGameModeHooks().m_GetCatalogueLeafPath(*m_Leaf, leafPath);
    io.Bool(hasLeaf);
    if (hasLeaf)
        io.String(leafPath);
    if (reading && io.Ok())
    {
        m_Leaf = nullptr;
        if (hasLeaf)
            SetLeafPath(leafPath);
    }
}

// The sub-records in their order, then the model names and the presence flags of the sub-records.
void proPrototype::SerializeSubRecords(proRecordStream& io, uint32_t version)
{
    io.Record(m_ScenePrototype);
    io.Record(m_Transmitter);
    io.Record(m_TransmitterCulture);
    io.Record(m_TransmitterAction);
    io.Record(m_TransmitterJob);
    io.Record(m_TransmitterActivity);
    io.Record(m_Events);
    if (io.IsReading() && io.Ok())
        LinkEventsIntoAction();
    io.Record(m_AnimationSet);
    io.Record(m_PuppetLink);
    io.Entries(m_EntryList1, 1);
    io.Entries(m_EntryList2, 2);
    io.Record(m_SimBuilding);
    if (version >= 1)
        io.HookedRecord(m_MobilierLMInfo, LightMapOps(), "light-map");
    io.HookedRecord(m_BridgePattern, BridgeOps(), "bridge pattern");
    io.Record(m_TransmitterTourism);
    io.Record(m_TransmitterHotel);
    for (qkString& mesh : m_MeshState)
        io.String(mesh);
    io.Bool(m_HasTransmitterActivity);
    io.Bool(m_HasTransmitter);
    io.Bool(m_HasTransmitterAction);
    io.Bool(m_HasTransmitterCulture);
    io.Bool(m_HasTransmitterJob);
    io.Bool(m_HasScenePrototype);
    io.Bool(m_HasSimBuilding);
    if (version >= 2)
        io.Bool(m_HasMobilierLMInfo);
    if (version >= 3)
        io.Bool(m_IsCityHall);
}

// The entity class, the design file and the placement rules; false when the soil codes do not fit the stream.
bool proPrototype::SerializePlacement(proRecordStream& io, qkStreamIO& stream)
{
    const bool reading = io.IsReading();
    io.String(m_EntityClassName);
    io.String(m_DesignFile);
    io.S32(m_IncomeByCitoyen);
    io.Bool(m_ShowGabarit);
    io.Bool(m_ShowInfos);
    io.Bool(m_LargeFlatten);
    io.Bool(m_PosingBorderWater);
    io.Enum(m_PosingType);
    uint32_t soilCount = static_cast<uint32_t>(m_InvalidSoilTypes.size());
    io.U32(soilCount);
    if (reading && io.Ok())
    {
        if (soilCount > stream.GetRemaining() / 4)
        {
            qkREPORT(qkERR_FAILED, "Prototype cache: %u soil codes do not fit in the file", soilCount);
            return false;
        }
        m_InvalidSoilTypes.assign(soilCount, 0);
    }
    for (uint32_t& soil : m_InvalidSoilTypes)
        io.U32(soil);
    io.F32(m_SlopeTolerance);
    io.S32(m_SnapRotationAngle);
    io.Enum(m_InfluenceType);
    io.F32(m_InfluenceRange);
    io.U32(m_InfluenceColor.m_Value);
    io.F32(m_InfluenceRange2);
    io.U32(m_InfluenceColor2.m_Value);
    return true;
}

// The simulation's figures, the graphics, the sounds, the identity numbers and the building's kinds.
void proPrototype::SerializeFigures(proRecordStream& io)
{
    io.F32(m_ConstructionCost);
    io.F32(m_DestructionCost);
    io.F32(m_ConstructionDuration);
    io.F32(m_DestructionDuration);
    io.F32(m_ErosionRatio);
    io.U32(m_MaxCitoyen);
    io.U32(m_Level);
    io.U32(m_SpecificType);
    io.S32(m_ResourceType);
    io.F32(m_ResourceRangeInfluence);
    io.Bool(m_FlyingResource);
    io.F32(m_DamagePoints);
    io.Bool(m_CastShadow);
    io.Bool(m_ReceiveShadow);
    io.Bool(m_HasHumus);
    io.Bool(m_AboveWater);
    io.Bool(m_HasParticleDummy);
    io.String(m_ParticleDummy);
    io.String(m_ParticleName);
    io.F32(m_GabaritWidth);
    io.F32(m_GabaritHeight);
    io.F32(m_SpeedTreeHeight);
    io.U32(m_SpeedTreeSeed);
    io.String(m_AdditionalLocInfo);
    io.Strings(m_StringList1);
    io.Strings(m_StringList2);
    io.String(m_EmitSoundKeyName);
    io.U32(m_EmitSoundCategoryId);
    io.U32(m_IntervalSilenceMin);
    io.U32(m_IntervalSilenceMax);
    io.String(m_EmitSoundKeyNameSup);
    io.U32(m_EmitSoundCategoryIdSup);
    io.U32(m_IntervalSilenceMinSup);
    io.U32(m_IntervalSilenceMaxSup);
    io.Bool(m_CantBeDemolished);
    io.U32(m_EntityClassID);
    io.Bool(m_IsSgActor);
    io.U32(m_ReservedWord);
    io.Bool(m_HasDummy);
    io.U32(m_CursorID);
    io.U32(m_UserID);
    io.U32(m_UserID2);
    io.S32(m_InternalID);
    io.Bool(m_HasCpsSubway);
    io.String(m_Icon);
    io.Bool(m_CloseAble);
    io.Bool(m_CloneShader);
    io.Bool(m_BonusBuilding);
    io.U32(m_BonusBuildingMaxWorker);
    io.U32(m_BonusBuildingTime);
    io.U32(m_BonusBuildingCost);
    io.F32(m_CarpetExtraWidth);
    io.S32(m_CarpetType);
    io.Bool(m_HasMovingPart);
    io.Bool(m_HasParticle);
    io.Bool(m_IsParticle);
    io.Bool(m_IsCarpetMotif);
    io.Bool(m_IsMetaSnap);
    io.Bool(m_IsMetaSnapable);
    for (float& figure : m_MonthFigures)
        io.F32(figure);
    io.U32(m_CategorySoundInterfaceSelection);
    io.Bool(m_IsStationTaxi);
    io.Bool(m_IsStationMetro);
    io.Bool(m_IsStationBus);
    io.Bool(m_IsGangLord);
    io.Bool(m_IsHelicoPoliceBuilding);
    io.Bool(m_IsHelicoSwatBuilding);
    io.Bool(m_IsHelicoMediaBuilding);
    io.Bool(m_IsHelicoFireMenBuilding);
    io.Bool(m_HasZeppelin);
    io.F32(m_FireTimeResistance);
    io.S32(m_FireRisk);
    io.S32(m_PropagationFireThreshold);
    io.Bool(m_HasBridgePattern);
    io.Bool(m_HasTransmitterTourism);
    io.Bool(m_HasTransmitterHotel);
    io.S32(m_NbCitizen);
}

bool proPrototype::SerializeRecord(qkStreamIO& stream, bool linked)
{
    qkSerializeTag tag(stream, CACHE_VERSION);
    const uint32_t version = tag.GetVersion();
    proRecordStream io(stream, linked);
    const bool reading = io.IsReading();
    // Records before version 6 carry empty stand-in blocks for some emitters (every emitter before version 5, the
    // tourism and hotel emitters until version 6): they cannot be read as emitters, and the cache is rebuilt from
    // the design files.
    if (reading && version < CACHE_VERSION)
    {
        qkREPORT(qkERR_FAILED, "Prototype cache: a record of version %u holds no emitters", version);
        return false;
    }

    SerializeIdentity(io);
    SerializeSubRecords(io, version);
    if (!SerializePlacement(io, stream))
        return false;
    SerializeFigures(io);
    // The writer always writes six; a reader takes at most six (a shorter list leaves the rest as they are).
    uint32_t cultures = 6;
    io.U32(cultures);
    if (reading && io.Ok() && (cultures > 6 || cultures > stream.GetRemaining() / 4))
    {
        qkREPORT(qkERR_FAILED, "Prototype cache: %u culture percentages where at most 6 fit", cultures);
        return false;
    }
    for (uint32_t i = 0; i < cultures && i < 6; ++i)
        io.S32(m_CulturePercent[i]);
    io.S32(m_Money);
    io.S32(m_MonthIncome);
    io.String(m_Building1);
    io.S32(m_NbBuilding1);
    io.String(m_Building2);
    io.S32(m_NbBuilding2);
    io.Bool(m_IsRuin);
    io.F32(m_IncomeMaxByDemography);
    io.Bool(m_IsTrainingBuilding);
    io.U32(m_TrainingBuildingNbStudents);
    io.U32(m_MaxPrototypeNameForPlayer);
    return io.Ok();
}
