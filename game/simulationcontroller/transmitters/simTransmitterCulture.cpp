// simTransmitterCulture: the culture emitter of a prototype.
#include "simTransmitterCulture.h"

#include "qkINI.h"
#include "qkStreamIO.h"
#include "simCultureManager.h"
#include "simEmitterStream.h"
#include "simEmitterTable.h"
#include "simEmitterValue.h"

namespace {

// Keeps one flag byte per culture plus a shared radius and intensity, and moves them between
// properties, design keys and the record. The properties and the design keys start with Bobos,
// while the record follows the array and starts with suits. This works because the first two name
// their slot through the culture constants instead of relying on position.
qpPropertySet<simTransmitterCulture>* s_TransmitterCultureProperties = nullptr;

void Declare(qpPropertySet<simTransmitterCulture>& table)
{
    using C = simTransmitterCulture;
    table.AddProperty("Radius", &C::m_Radius, 0, "");
    table.AddProperty("Intensity", &C::m_Intensity, 0, "");
    table.AddProperty<bool>("BOBOS", &C::GetCulture<simCULTURE_BOBOS>, &C::SetCulture<simCULTURE_BOBOS>, 0, "");
    table.AddProperty<bool>("SUITS", &C::GetCulture<simCULTURE_SUITS>, &C::SetCulture<simCULTURE_SUITS>, 0, "");
    table.AddProperty<bool>("ALLAM", &C::GetCulture<simCULTURE_ALLAM>, &C::SetCulture<simCULTURE_ALLAM>, 0, "");
    table.AddProperty<bool>("LOWLIFE", &C::GetCulture<simCULTURE_LOWLIFE>, &C::SetCulture<simCULTURE_LOWLIFE>, 0, "");
    table.AddProperty<bool>("FRINGE", &C::GetCulture<simCULTURE_FRINGE>, &C::SetCulture<simCULTURE_FRINGE>, 0, "");
    table.AddProperty<bool>("PREPPY", &C::GetCulture<simCULTURE_PREPPY>, &C::SetCulture<simCULTURE_PREPPY>, 0, "");
}

// The culture keys of the section, in the order they are read.
struct simCultureKey
{
    const char* m_Key;
    // Used as an index into m_Cultures without a range check, so it must stay below CultureCount.
    uint32_t m_Culture;
};
constexpr simCultureKey s_Keys[] = {{"Bobos", simCULTURE_BOBOS},   {"Suits", simCULTURE_SUITS},
                                    {"AllAm", simCULTURE_ALLAM},   {"LowLife", simCULTURE_LOWLIFE},
                                    {"Fringe", simCULTURE_FRINGE}, {"Preppy", simCULTURE_PREPPY}};

} // namespace

simTransmitterCulture::simTransmitterCulture()
{
    // The flag array has no initialiser in the class; this loop makes a new emitter concern no
    // culture.
    for (uint8_t& flag : m_Cultures)
        flag = 0;
}

qpPropertySet<simTransmitterCulture>* simTransmitterCulture::GetPropertyTable()
{
    return simRegisteredTable(s_TransmitterCultureProperties, &Declare);
}

qpIterator simTransmitterCulture::GetIterator()
{
    return simTableIterator(GetPropertyTable(), this);
}

qpVariable* simTransmitterCulture::FindVariable(const char* path)
{
    return simTableVariable(GetPropertyTable(), this, path);
}

bool simTransmitterCulture::LoadIni(qkINI& ini)
{
    // A missing key stores 0, so flags from an earlier load do not survive. The LowLife key lands
    // in the slot that GetLowLife reads, whatever its place in the table.
    for (const simCultureKey& key : s_Keys)
        m_Cultures[key.m_Culture] = ini.GetBool("CULTURE", key.m_Key, false) ? 1 : 0;
    m_Radius = simFiniteValue(ini.GetFloat("CULTURE", "Radius", 0.0f));
    m_Intensity = simFiniteValue(ini.GetFloat("CULTURE", "Intensity", 0.0f));
    return true;
}

bool simTransmitterCulture::Serialize(qkStreamIO& stream)
{
    simEmitterStream io(stream);
    // Six flag bytes and two 4-byte floats make the 14-byte record. Failure is reported only by
    // the final result, when some fields may already have been replaced.
    for (uint8_t& flag : m_Cultures)
        io.Flag(flag);
    io.Value(m_Radius);
    io.Value(m_Intensity);
    return io.Ok();
}
