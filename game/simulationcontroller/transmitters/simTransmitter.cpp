// simTransmitter: the service emitter of a prototype.
#include "simTransmitter.h"

#include "qkINI.h"
#include "qkINISection.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "simEmitterStream.h"

#include <utility>

namespace {

// Keeps seven parallel arrays of values indexed by service kind and offers them as named
// properties, by group and kind, and as a versioned binary record. Property names are a kind
// prefix joined to a group suffix, and the same two name tables serve to spot outdated keys in a
// design file. The property table is shared by all objects, built on the first request and then
// bound to one object by GetIterator and FindVariable. SetValue also marks a kind in m_Emits,
// whereas IsTransmitting ignores that mark and compares the values with thresholds.
qpPropertySet<simTransmitter>* s_TransmitterProperties = nullptr;

// The kinds that have properties, in the order of their properties, with their prefixes.
struct simKindName
{
    // The index into the value arrays, not the position in s_TransmitterKinds: "Education" stands
    // first in the list but uses element 3.
    uint32_t m_Kind;
    const char* m_Prefix;
};
constexpr simKindName s_TransmitterKinds[] = {
    {3, "Education"}, {0, "Land"},        {2, "Novelty"},         {5, "Health"},      {4, "Luxury"},
    {1, "Safety"},    {6, "Procurement"}, {15, "CalmingCulture"}, {16, "FireProtect"}};
constexpr uint32_t s_NamedKindCount = sizeof(s_TransmitterKinds) / sizeof(s_TransmitterKinds[0]);

// The groups of properties in their order, with the suffixes of their names.
struct simGroupName
{
    simTransmitter::Group m_Group;
    const char* m_Suffix;
};
// AddGroups pairs these entries with its template arguments by position, so a change of order here
// must be made there too.
constexpr simGroupName s_Groups[] = {{simTransmitter::GroupImpact, "Impact"},
                                     {simTransmitter::GroupImpactByWorker, "ImpactByWorker"},
                                     {simTransmitter::GroupImpactRangeMin, "ImpactRangeMin"},
                                     {simTransmitter::GroupImpactRangeMinByWorker, "ImpactRangeMinByWorker"},
                                     {simTransmitter::GroupImpactRangeMax, "ImpactRangeMax"},
                                     {simTransmitter::GroupAllTownFactor, "AllTownFactor"},
                                     {simTransmitter::GroupAllTownAdd, "AllTownAdd"}};

// The kinds IsService and IsPublicService test, in their order.
constexpr uint32_t s_TransmitterServiceKinds[] = {3, 0, 5, 4, 1, 6, 15, 16};
// The list above without kind 4, "Luxury". Kind 2, "Novelty", is in neither list.
constexpr uint32_t s_PublicServiceKinds[] = {3, 0, 5, 1, 6, 15, 16};

// The nine properties of one group, bound through the getter and setter of each kind.
template <simTransmitter::Group G, size_t... I>
void AddGroup(qpPropertySet<simTransmitter>& table, const char* suffix, std::index_sequence<I...>)
{
    (table.AddProperty<float>((qkString(s_TransmitterKinds[I].m_Prefix) + suffix).c_str(),
                              &simTransmitter::Get<G, s_TransmitterKinds[I].m_Kind>,
                              &simTransmitter::Set<G, s_TransmitterKinds[I].m_Kind>, 0, ""),
     ...);
}

// The group is a template argument, which a run-time loop cannot supply, so each group has its own
// line. Nine kinds in seven groups give 63 properties, grouped by suffix: "EducationImpact",
// "LandImpact" and so on, then "EducationImpactByWorker".
void AddGroups(qpPropertySet<simTransmitter>& table)
{
    using Kinds = std::make_index_sequence<s_NamedKindCount>;
    AddGroup<simTransmitter::GroupImpact>(table, s_Groups[0].m_Suffix, Kinds{});
    AddGroup<simTransmitter::GroupImpactByWorker>(table, s_Groups[1].m_Suffix, Kinds{});
    AddGroup<simTransmitter::GroupImpactRangeMin>(table, s_Groups[2].m_Suffix, Kinds{});
    AddGroup<simTransmitter::GroupImpactRangeMinByWorker>(table, s_Groups[3].m_Suffix, Kinds{});
    AddGroup<simTransmitter::GroupImpactRangeMax>(table, s_Groups[4].m_Suffix, Kinds{});
    AddGroup<simTransmitter::GroupAllTownFactor>(table, s_Groups[5].m_Suffix, Kinds{});
    AddGroup<simTransmitter::GroupAllTownAdd>(table, s_Groups[6].m_Suffix, Kinds{});
}

// A list of u32 values: the count, then each value; read one by one, so that a huge stored count fails at the
// stream's end rather than making room for it.
void TransferList(simEmitterStream& io, qkVector<uint32_t>& list)
{
    // The size to write; in read mode the stored count replaces it.
    uint32_t count = static_cast<uint32_t>(list.size());
    io.Value(count);
    // Leaves before the clear below, so an unreadable count does not empty the list.
    if (!io.Ok())
        return;
    if (!io.IsReading())
    {
        for (uint32_t& value : list)
            io.Value(value);
        return;
    }
    // If the count says 5 but the stream ends after three values, the list keeps those three and
    // the transfer is marked as failed.
    list.clear();
    for (uint32_t i = 0; i < count && io.Ok(); ++i)
    {
        uint32_t value = 0;
        io.Value(value);
        if (io.Ok())
            list.push_back(value);
    }
}

// Same layout as TransferList, but the strings move themselves on the raw stream. Their failures
// bypass the emitter stream, so each one has to be passed on with Fail.
void TransferStrings(simEmitterStream& io, qkVString& list)
{
    uint32_t count = static_cast<uint32_t>(list.size());
    io.Value(count);
    if (!io.Ok())
        return;
    if (!io.IsReading())
    {
        for (qkString& text : list)
            if (io.Ok() && !text.Serialize(io.GetStream()))
                io.Fail();
        return;
    }
    list.clear();
    for (uint32_t i = 0; i < count && io.Ok(); ++i)
    {
        qkString text;
        // A string that fails to read is not added; the loop then stops at its Ok test.
        if (!text.Serialize(io.GetStream()))
            io.Fail();
        else
            list.push_back(text);
    }
}

} // namespace

// Starts every kind at neutral values, so a new object transmits nothing: the factor 1 lies below
// the 1.01 that IsTransmitting asks for.
simTransmitter::simTransmitter()
{
    for (uint32_t k = 0; k < KindCount; ++k)
    {
        m_ImpactByWorker[k] = 0.0f;
        m_ImpactRangeMinByWorker[k] = 0.0f;
        m_AllTownAdd[k] = 0.0f;
        // The neutral value of a factor is 1, the same one SetValue compares with.
        m_AllTownFactor[k] = 1.0f;
        m_Impact[k] = 0.0f;
        m_ImpactRangeMin[k] = 10.0f;
        m_ImpactRangeMax[k] = 10.0f;
        m_Emits[k] = 0;
    }
}

// Follows the same scheme as simRegisteredTable: reuse the table while the manager lists it,
// otherwise build, fill and register a new one.
qpPropertySet<simTransmitter>* simTransmitter::GetPropertyTable()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the table and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_TransmitterProperties)
            return s_TransmitterProperties;
    auto* table = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<simTransmitter>);
    if (table == nullptr)
        return nullptr;
    using C = simTransmitter;
    table->EnsureRoot();
    table->AddProperty("Transmit_Type", &C::m_Type, 0, "");
    table->AddProperty("Transmit_UpkeepCost", &C::m_UpkeepCost, 0, "");
    table->AddProperty("Transmit_UpkeepCostByWorker", &C::m_UpkeepCostByWorker, 0, "");
    table->AddProperty("Transmit_SafetySquadNumber", &C::m_SafetySquadNumber, 0, "");
    table->AddProperty("Transmit_RoadBonusImpact", &C::m_RoadBonusImpact, 0, "");
    table->AddProperty("Transmit_RoadBonusImpactRangeMin", &C::m_RoadBonusImpactRangeMin, 0, "");
    table->AddProperty("Transmit_RoadBonusImpactRangeMax", &C::m_RoadBonusImpactRangeMax, 0, "");
    table->AddProperty("Transmit_Technology", &C::m_Technology, 0, "");
    table->AddProperty("Transmit_TechnoConditionBuilding", &C::m_TechnoConditionBuilding, 0, "");
    table->AddProperty("Transmit_TechnoConditionBuildingNb", &C::m_TechnoConditionBuildingNb, 0, "");
    table->AddProperty("Transmit_TechnoConditionBuildingLevel", &C::m_TechnoConditionBuildingLevel, 0, "");
    // The groups go between the "Transmit_" properties and "StandingSizeEffect"; moving the call
    // would change the order in which the properties are added.
    AddGroups(*table);
    table->AddProperty("StandingSizeEffect", &C::m_StandingSizeEffect, 0, "");
    manager->RegisterClass(table);
    // Stored only once the table is filled and registered, so an early return leaves the old
    // pointer in place.
    s_TransmitterProperties = table;
    return table;
}

qpIterator simTransmitter::GetIterator()
{
    qpPropertySet<simTransmitter>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

// Null when there is no table or the path names no property.
qpVariable* simTransmitter::FindVariable(const char* path)
{
    qpPropertySet<simTransmitter>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

// Forwards to the const version so that the switch exists once. Casting const away is valid here
// because this object is not const.
float* simTransmitter::Array(Group group)
{
    return const_cast<float*>(static_cast<const simTransmitter*>(this)->Array(group));
}

// Null for GroupCount or a value outside the enumeration; GetValue and SetValue test for it.
const float* simTransmitter::Array(Group group) const
{
    switch (group)
    {
    case GroupImpact:
        return m_Impact;
    case GroupImpactByWorker:
        return m_ImpactByWorker;
    case GroupImpactRangeMin:
        return m_ImpactRangeMin;
    case GroupImpactRangeMinByWorker:
        return m_ImpactRangeMinByWorker;
    case GroupImpactRangeMax:
        return m_ImpactRangeMax;
    case GroupAllTownFactor:
        return m_AllTownFactor;
    case GroupAllTownAdd:
        return m_AllTownAdd;
    case GroupCount:
        break;
    }
    return nullptr;
}

// An unknown group or kind gives 0, even for GroupAllTownFactor, whose neutral value is 1.
float simTransmitter::GetValue(Group group, uint32_t kind) const
{
    const float* values = Array(group);
    return values != nullptr && kind < KindCount ? values[kind] : 0.0f;
}

// Stores the value, then marks the kind when the value departs from its group's neutral one. The
// mark is not taken back here: setting an impact to 5 and then to 0 leaves m_Emits at 1.
void simTransmitter::SetValue(Group group, uint32_t kind, float value)
{
    float* values = Array(group);
    if (values == nullptr || kind >= KindCount)
        return;
    values[kind] = value;
    float neutral = 0.0f;
    switch (group)
    {
    case GroupImpact:
    case GroupImpactByWorker:
    case GroupAllTownAdd:
        break;
    // A factor of 1 changes nothing, so 1 leaves the mark alone while 1.5 or 0 sets it.
    case GroupAllTownFactor:
        neutral = 1.0f;
        break;
    // The range groups end here: their value is stored, but a range alone does not mark a kind.
    default:
        return;
    }
    // A plain inequality: a value that is not a number marks the kind too.
    if (value != neutral)
        m_Emits[kind] = 1;
}

bool simTransmitter::IsTransmitting(uint32_t kind) const
{
    if (kind >= KindCount)
        return false;
    return m_Impact[kind] > 0.01f || m_ImpactByWorker[kind] > 0.01f || m_AllTownFactor[kind] > 1.01f ||
           m_AllTownAdd[kind] > 0.01f;
}

// With only "Luxury" transmitting, this is true and IsPublicService false; with only "Novelty",
// both are false.
bool simTransmitter::IsService() const
{
    for (uint32_t kind : s_TransmitterServiceKinds)
        if (IsTransmitting(kind))
            return true;
    return false;
}

bool simTransmitter::IsPublicService() const
{
    for (uint32_t kind : s_PublicServiceKinds)
        if (IsTransmitting(kind))
            return true;
    return false;
}

// Null for a kind without a prefix, such as 7. The text is a literal, so the caller must not free
// it.
const char* simTransmitter::GetKindName(uint32_t kind)
{
    for (const simKindName& named : s_TransmitterKinds)
        if (named.m_Kind == kind)
            return named.m_Prefix;
    return nullptr;
}

namespace {

// True when a section of the file, or of a file it includes, holds a key named as one of the emitter's values.
bool GivesEmitterValues(qkINI& ini, uint32_t depth)
{
    // Looks in every section, because the old keys are recognised by name alone. A key counts
    // whatever its value, even 0.
    const qkINIHashTable& sections = ini.GetSectionTable();
    for (const qkINIHashTable::Node* node = sections.First(); node != nullptr; node = sections.Next(node))
    {
        const qkINISection* section = qkINI::SectionOf(node);
        // Tries all 63 joined names, for example "HealthAllTownAdd", and stops at the first one
        // found.
        for (const simGroupName& group : s_Groups)
            for (const simKindName& kind : s_TransmitterKinds)
                if (section->GetValue((qkString(kind.m_Prefix) + group.m_Suffix).c_str()) != nullptr)
                    return true;
    }
    // Includes form a tree that the reader keeps without cycles; the depth guards a hand-made one.
    for (uint32_t i = 0; depth < 16 && i < ini.GetIncludeCount(); ++i)
        if (qkINI* include = ini.GetInclude(i))
            if (GivesEmitterValues(*include, depth + 1))
                return true;
    // Reached when neither this file nor the includes visited hold such a key. The first file has
    // depth 0, and a file at depth 16 still has its own sections searched but not its includes.
    return false;
}

} // namespace

// Takes no value from the file: it only reports outdated keys, leaves every field as it was and
// still succeeds.
bool simTransmitter::LoadIni(qkINI& ini)
{
    if (GivesEmitterValues(ini, 0))
        qkREPORT(qkERR_FAILED, "Code Obsolete");
    return true;
}

bool simTransmitter::Serialize(qkStreamIO& stream)
{
    // Constructed before any field is moved, because the version it supplies decides which arrays
    // the record holds.
    qkSerializeTag tag(stream, RecordVersion);
    simEmitterStream io(stream);
    const uint32_t version = tag.GetVersion();
    // Applies to reading only. The section is still closed with CheckSectionTag before the
    // refusal.
    if (io.IsReading() && version > RecordVersion)
    {
        // The tag has reported the newer record; none of its fields is read.
        tag.CheckSectionTag();
        return false;
    }
    // Later versions put their arrays in front. Version 0 starts at m_ImpactByWorker, version 1
    // puts the factors before it and version 2 the additions before those. Arrays that an older
    // record lacks keep their current values, which in a new object are the neutral 1 and 0.
    if (version >= 2)
        io.Counted(m_AllTownAdd);
    if (version >= 1)
        io.Counted(m_AllTownFactor);
    // A record with a smaller count fills only the first elements; the kinds after them keep what
    // they held.
    io.Counted(m_ImpactByWorker);
    io.Counted(m_ImpactRangeMinByWorker);
    io.Counted(m_Impact);
    io.Counted(m_ImpactRangeMin);
    io.Counted(m_ImpactRangeMax);
    // The marks are restored from the record, since the arrays above are filled directly and not
    // through SetValue.
    io.CountedFlags(m_Emits);
    io.Value(m_Type);
    io.Value(m_UpkeepCost);
    io.Value(m_UpkeepCostByWorker);
    io.Value(m_SafetySquadNumber);
    io.Value(m_RoadBonusImpact);
    io.Value(m_RoadBonusImpactRangeMin);
    io.Value(m_RoadBonusImpactRangeMax);
    io.Value(m_Technology);
    io.Reserved(1);
    // The three lists have variable length, so everything of fixed place comes before them.
    TransferStrings(io, m_TechnoConditionBuilding);
    TransferList(io, m_TechnoConditionBuildingNb);
    TransferList(io, m_TechnoConditionBuildingLevel);
    // Called in its own statement so that the section is closed even after a failed transfer;
    // inside the condition below, a false Ok would skip it.
    const bool closed = tag.CheckSectionTag();
    // A false result can follow a partial read, with some arrays already replaced.
    return io.Ok() && closed && !stream.HasDataError();
}
