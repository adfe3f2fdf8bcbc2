// simBuilding: the simulation data of a building prototype's body, and its receptor variant.
#include "simBuilding.h"

#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkStreamIO.h"
#include "simEmitterStream.h"
#include "simEmitterTable.h"
#include "simEmitterValue.h"

namespace {

// Gives a building's values three outside forms: properties found by name, keys of an INI design
// file and a fixed binary record. The two table pointers are shared by all objects of their class
// and filled on the first request. The key arrays drive both LoadIni and WriteIni, which keeps the
// two in step, while Serialize has a layout of its own. The receptor class runs the base INI
// methods first and then handles its surface; its binary record is the inherited one.
qpPropertySet<simBuilding>* s_BuildingProperties = nullptr;
// Holding a pointer here is not enough: simRegisteredTable returns it only while the running
// manager still lists it, and otherwise overwrites it with a new table.
qpPropertySet<simBuildingReceptor>* s_ReceptorTable = nullptr;

// Shared by both classes. For the receptor, &C::m_Type still has the type of a simBuilding member,
// so each cast converts it to a member pointer of the table's own class.
template <class T> void DeclareBuilding(qpPropertySet<T>& table)
{
    using C = T;
    table.AddProperty("Type", static_cast<uint8_t C::*>(&C::m_Type), 0, "");
    table.AddProperty("WaterLevelDegradation1", static_cast<float C::*>(&C::m_WaterLevelDegradation1), 0, "");
    table.AddProperty("WaterLevelDegradation2", static_cast<float C::*>(&C::m_WaterLevelDegradation2), 0, "");
    table.AddProperty("WaterLevelRuine", static_cast<float C::*>(&C::m_WaterLevelRuine), 0, "");
    table.AddProperty("FloodResistance", static_cast<float C::*>(&C::m_FloodResistance), 0, "");
    table.AddProperty("ErosionWhenActif", static_cast<float C::*>(&C::m_ErosionWhenActif), 0, "");
    table.AddProperty("ErosionWhenInactif", static_cast<float C::*>(&C::m_ErosionWhenInactif), 0, "");
    table.AddProperty("MoveCost", static_cast<uint8_t C::*>(&C::m_MoveCost), 0, "");
    table.AddProperty("PlunderingValue", static_cast<float C::*>(&C::m_PlunderingValue), 0, "");
    table.AddProperty("AttackValue", static_cast<float C::*>(&C::m_AttackValue), 0, "");
    table.AddProperty("AttackRangeMax", static_cast<float C::*>(&C::m_AttackRangeMax), 0, "");
    table.AddProperty("AttackRangeMin", static_cast<float C::*>(&C::m_AttackRangeMin), 0, "");
    table.AddProperty("Watcher", static_cast<bool C::*>(&C::m_Watcher), 0, "");
    table.AddProperty("WatchRangeMax", static_cast<float C::*>(&C::m_WatchRangeMax), 0, "");
    table.AddProperty("WatchRangeMin", static_cast<float C::*>(&C::m_WatchRangeMin), 0, "");
    table.AddProperty("WatchPosition", static_cast<qpP3f C::*>(&C::m_WatchPosition), 0, "");
    table.AddProperty("WatchDirection", static_cast<float C::*>(&C::m_WatchDirection), 0, "");
    table.AddProperty("WatchAngle", static_cast<float C::*>(&C::m_WatchAngle), 0, "");
}

void Declare(qpPropertySet<simBuilding>& table)
{
    DeclareBuilding(table);
}

void DeclareReceptor(qpPropertySet<simBuildingReceptor>& table)
{
    DeclareBuilding(table);
    // Comes after the shared properties and needs no cast, because m_Surface is declared in the
    // receptor class itself.
    table.AddProperty("Surface", &simBuildingReceptor::m_Surface, 0, "");
}

// The float keys of the design file, in their order, each with its section, its design default and its field.
struct simBuildingKey
{
    const char* m_Section;
    const char* m_Key;
    // Serves twice in ReadKeys: as the value of a missing key and as the replacement for a value
    // that is not a number.
    float m_Default;
    // A member pointer rather than an address, so one constant array serves any building,
    // receptors included.
    float simBuilding::*m_Field;
};

// These defaults differ from the member initialisers: a new building has WaterLevelDegradation1 at
// 50, but after LoadIni on a file without that key it has 100. The keys are split over four arrays
// because MoveCost, Watcher and the position, which are not plain float members, are handled
// between them.
constexpr simBuildingKey s_Before[] = {
    {"SIM", "WaterLevelDegradation1", 100.0f, &simBuilding::m_WaterLevelDegradation1},
    {"SIM", "WaterLevelDegradation2", 200.0f, &simBuilding::m_WaterLevelDegradation2},
    {"SIM", "WaterLevelRuine", 300.0f, &simBuilding::m_WaterLevelRuine},
    {"SIM", "FloodResistance", 0.0f, &simBuilding::m_FloodResistance},
    {"SIM", "ErosionWhenActif", 0.0f, &simBuilding::m_ErosionWhenActif},
    {"SIM", "ErosionWhenInactif", 0.0f, &simBuilding::m_ErosionWhenInactif},
};
constexpr simBuildingKey s_Invasion[] = {
    {"INVASION", "PlunderingValue", 0.0f, &simBuilding::m_PlunderingValue},
    {"INVASION", "AttackValue", 0.0f, &simBuilding::m_AttackValue},
    {"INVASION", "AttackRangeMax", 0.0f, &simBuilding::m_AttackRangeMax},
    {"INVASION", "AttackRangeMin", 0.0f, &simBuilding::m_AttackRangeMin},
};
constexpr simBuildingKey s_Watch[] = {
    {"SIM", "WatchRangeMax", 0.0f, &simBuilding::m_WatchRangeMax},
    {"SIM", "WatchRangeMin", 0.0f, &simBuilding::m_WatchRangeMin},
};
// A missing key gives 1.57 here, while a building that was never loaded keeps 0 in both fields.
constexpr simBuildingKey s_Direction[] = {
    {"SIM", "WatchDirection", 1.57f, &simBuilding::m_WatchDirection},
    {"SIM", "WatchAngle", 1.57f, &simBuilding::m_WatchAngle},
};
constexpr const char* s_PositionKeys[] = {"WatchPositionX", "WatchPositionY", "WatchPositionZ"};

// Every field is overwritten, whether its key exists or not. With WatchAngle as an example, a NaN
// in the file becomes 1.57, but an infinity becomes the largest finite float and not the default.
template <size_t N> void ReadKeys(simBuilding& building, qkINI& ini, const simBuildingKey (&keys)[N])
{
    for (const simBuildingKey& key : keys)
        building.*key.m_Field = simFiniteValue(ini.GetFloat(key.m_Section, key.m_Key, key.m_Default), key.m_Default);
}

// Writes each field as it stands, including those equal to their default, so a later change of a
// default does not alter a file already written.
template <size_t N> void WriteKeys(const simBuilding& building, qkIniEditable& ini, const simBuildingKey (&keys)[N])
{
    for (const simBuildingKey& key : keys)
        ini.SetFloat(key.m_Section, key.m_Key, building.*key.m_Field);
}

} // namespace

// Null without a property manager; GetIterator and FindVariable then give an empty iterator and
// null.
qpPropertySet<simBuilding>* simBuilding::GetPropertyTable()
{
    return simRegisteredTable(s_BuildingProperties, &Declare);
}

qpIterator simBuilding::GetIterator()
{
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simBuilding::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

// The type byte has no key, so m_Type keeps the value it had before the call.
bool simBuilding::LoadIni(qkINI& ini)
{
    ReadKeys(*this, ini, s_Before);
    // The mask wraps instead of clamping: 255 stays 255, 256 becomes 0, 300 becomes 44 and -1
    // becomes 255.
    m_MoveCost = static_cast<uint8_t>(ini.GetInt("INVASION", "MoveCost", 0) & 0xFF);
    ReadKeys(*this, ini, s_Invasion);
    m_Watcher = ini.GetBool("SIM", "Watcher", false);
    ReadKeys(*this, ini, s_Watch);
    // The components are elements inside m_WatchPosition, which a float member pointer of
    // simBuilding cannot name, so they are read one by one. Missing and NaN both give 0.
    m_WatchPosition[0] = simFiniteValue(ini.GetFloat("SIM", s_PositionKeys[0], 0.0f));
    m_WatchPosition[1] = simFiniteValue(ini.GetFloat("SIM", s_PositionKeys[1], 0.0f));
    m_WatchPosition[2] = simFiniteValue(ini.GetFloat("SIM", s_PositionKeys[2], 0.0f));
    ReadKeys(*this, ini, s_Direction);
    // Missing or odd values are replaced and do not count as failure, so there is no other result.
    return true;
}

// Must name the same sections and keys as LoadIni, or a value saved here would come back as its
// default.
bool simBuilding::WriteIni(qkIniEditable& ini)
{
    WriteKeys(*this, ini, s_Before);
    ini.SetInt("INVASION", "MoveCost", m_MoveCost);
    WriteKeys(*this, ini, s_Invasion);
    ini.SetBool("SIM", "Watcher", m_Watcher);
    WriteKeys(*this, ini, s_Watch);
    ini.SetFloat("SIM", s_PositionKeys[0], m_WatchPosition[0]);
    ini.SetFloat("SIM", s_PositionKeys[1], m_WatchPosition[1]);
    ini.SetFloat("SIM", s_PositionKeys[2], m_WatchPosition[2]);
    WriteKeys(*this, ini, s_Direction);
    return true;
}

// One sequence of calls both reads and writes, so the order and width of each call are the format.
// Up to m_ErosionWhenInactif it moves 4+1+12+12+12+12 = 53 bytes, the next gap ends at 65,
// m_AttackRangeMin at 82, the watcher and its reserved byte at 84, and the last seven floats at
// 112, which is RecordSize.
bool simBuilding::Serialize(qkStreamIO& stream)
{
    simEmitterStream io(stream);
    io.Reserved(4);
    io.Value(m_Type);
    io.Reserved(12);
    io.Value(m_WaterLevelDegradation1);
    io.Value(m_WaterLevelDegradation2);
    io.Value(m_WaterLevelRuine);
    io.Reserved(12);
    io.Value(m_FloodResistance);
    io.Value(m_ErosionWhenActif);
    io.Value(m_ErosionWhenInactif);
    io.Reserved(12);
    io.Value(m_MoveCost);
    io.Value(m_PlunderingValue);
    io.Value(m_AttackValue);
    io.Value(m_AttackRangeMax);
    io.Value(m_AttackRangeMin);
    // The flag travels through a byte because Flag takes a uint8_t. If the transfer fails, the
    // byte keeps its starting value and m_Watcher does not change.
    uint8_t watcher = m_Watcher ? 1 : 0;
    io.Flag(watcher);
    m_Watcher = watcher != 0;
    io.Reserved(1);
    io.Value(m_WatchRangeMax);
    io.Value(m_WatchRangeMin);
    io.Value(m_WatchPosition[0]);
    io.Value(m_WatchPosition[1]);
    io.Value(m_WatchPosition[2]);
    io.Value(m_WatchDirection);
    io.Value(m_WatchAngle);
    // On a short read the fields before the break already hold new values and the later ones their
    // old values, so a false result means the object is a mixture.
    return io.Ok();
}

qpPropertySet<simBuildingReceptor>* simBuildingReceptor::GetPropertyTable()
{
    return simRegisteredTable(s_ReceptorTable, &DeclareReceptor);
}

// Overridden because GetPropertyTable is static: the base version would bind simBuilding's table,
// which has no "Surface".
qpIterator simBuildingReceptor::GetIterator()
{
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simBuildingReceptor::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

bool simBuildingReceptor::LoadIni(qkINI& ini)
{
    // The result can be ignored, since the base method returns nothing but true.
    simBuilding::LoadIni(ini);
    m_Surface = simFiniteValue(ini.GetFloat("SIM", "Surface", 0.0f));
    return true;
}

bool simBuildingReceptor::WriteIni(qkIniEditable& ini)
{
    // Keeps "Surface" after the base keys, as in LoadIni.
    simBuilding::WriteIni(ini);
    ini.SetFloat("SIM", "Surface", m_Surface);
    return true;
}
