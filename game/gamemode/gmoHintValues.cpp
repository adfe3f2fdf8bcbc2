// gmoHintValues: what the construction hint's blocks read of a prototype, the service table and the texts.
#include "gmoHintValues.h"

#include "gmoFindWidget.h"
#include "gmoHintRoadTypeIndex.h"
#include "lcDataHandlerL.h"
#include "proPrototype.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "simConstructionConditions.h"
#include "simTransmitter.h"
#include "simTransmitterHotel.h"
#include "simTransmitterJob.h"

#include <cmath>

namespace gmoHint {

namespace {

// The kind indexes the emitter's impact arrays, so a wrong number here reads another service's
// figures. The two words differ in the last two rows, and "ENTERTAINEMENT" has its own spelling,
// so neither word can be derived from the other. The row order is the order HasServiceImpact
// checks.
constexpr std::array<gmoHintService, ServiceCount> s_Services{{
    {6, "PROCUREMENT", "PROCUREMENT"},
    {5, "HEALTH", "HEALTH"},
    {16, "FIREPROTECT", "FIREPROTECT"},
    {1, "SAFETY", "SAFETY"},
    {3, "EDUCATION", "EDUCATION"},
    {0, "ENVIRONMENT", "ENVIRONMENT"},
    {4, "ENTERTAINMENT", "ENTERTAINEMENT"},
    {15, "CALMINGCULTURE", "CALMEFFECT"},
}};

// Indexed by the same culture number as the job, room and percent arrays of a prototype;
// reordering the words would put one culture's figures under another's name.
const char* const s_Cultures[CultureCount] = {"SUIT", "PREPPY", "ALLAM", "LOWLIFE", "FRINGE", "BOBO"};

// The number texts below are formatted as narrow strings first and widened here.
qkUniString Wide(const qkString& text)
{
    return qkToWideString(text);
}

} // namespace

// The reference is to a constant table that lasts for the whole run, so a caller may keep pointers
// to its rows.
const std::array<gmoHintService, ServiceCount>& Services()
{
    return s_Services;
}

// The lower bound matters: MainCulture gives -1 for a prototype without jobs, and that comes out
// as null here rather than as a read before the table.
const char* CultureWord(int32_t culture)
{
    return culture >= 0 && culture < CultureCount ? s_Cultures[culture] : nullptr;
}

// This and the two getters below accept a null prototype, which lets the functions built on them
// test the component alone.
const simTransmitter* Emitter(const proPrototype* prototype)
{
    return prototype != nullptr ? prototype->m_Transmitter : nullptr;
}

const simTransmitterJob* Jobs(const proPrototype* prototype)
{
    return prototype != nullptr ? prototype->m_TransmitterJob : nullptr;
}

const simTransmitterHotel* Hotel(const proPrototype* prototype)
{
    return prototype != nullptr ? prototype->m_TransmitterHotel : nullptr;
}

int32_t TotalJobs(const proPrototype* prototype)
{
    const simTransmitterJob* jobs = Jobs(prototype);
    return jobs != nullptr ? jobs->m_TotalJob : 0;
}

int32_t MainCulture(const proPrototype* prototype)
{
    const simTransmitterJob* jobs = Jobs(prototype);
    return jobs != nullptr ? jobs->m_DominantCulture : -1;
}

std::array<int32_t, CultureCount> JobCounts(const proPrototype* prototype)
{
    // Started at zero, so a prototype without the job component gives six zeros and callers need
    // no separate test.
    std::array<int32_t, CultureCount> counts{};
    if (const simTransmitterJob* jobs = Jobs(prototype))
        for (int32_t c = 0; c < CultureCount; ++c)
            counts[size_t(c)] = std::max(jobs->m_JobCulture[c], 0);
    return counts;
}

// Room counts are unsigned, so they are capped before the conversion: 3000000000 becomes
// 2147483647 instead of turning negative.
std::array<int32_t, CultureCount> HotelCounts(const proPrototype* prototype)
{
    std::array<int32_t, CultureCount> counts{};
    if (const simTransmitterHotel* hotel = Hotel(prototype))
        for (int32_t c = 0; c < CultureCount; ++c)
            counts[size_t(c)] = int32_t(std::min<uint32_t>(hotel->m_CultureRooms[c], 0x7FFFFFFFu));
    return counts;
}

uint32_t ClassOf(const proPrototype* prototype)
{
    return prototype != nullptr ? prototype->m_EntityClassID : 0;
}

// Both the flag and the pattern are needed; a flag whose pattern is null does not count as a
// bridge.
bool IsBridge(const proPrototype* prototype)
{
    return prototype != nullptr && prototype->m_HasBridgePattern && prototype->m_BridgePattern != nullptr;
}

// Either of the two figures above 0 is enough; zero and negative ones do not count.
bool ProducesElectricity(const proPrototype* prototype)
{
    return prototype != nullptr && (prototype->m_MonthFigures[4] > 0.0f || prototype->m_MonthFigures[5] > 0.0f);
}

bool ProcessesWaste(const proPrototype* prototype)
{
    return prototype != nullptr && (prototype->m_MonthFigures[6] > 0.0f || prototype->m_MonthFigures[7] > 0.0f);
}

// The flags are tested in the order taxi, bus, metro and the first one set decides: a prototype
// flagged both bus and metro gives 1.
int32_t StationType(const proPrototype* prototype)
{
    if (prototype == nullptr)
        return 3;
    if (prototype->m_IsStationTaxi)
        return 0;
    if (prototype->m_IsStationBus)
        return 1;
    return prototype->m_IsStationMetro ? 2 : 3;
}

bool HasServiceImpact(const proPrototype* prototype)
{
    const simTransmitter* emitter = Emitter(prototype);
    if (emitter == nullptr)
        return false;
    for (const gmoHintService& service : s_Services)
    {
        // The neutral value of the all-town factor is 1, as it multiplies, while the other three
        // are neutral at 0. One figure off its neutral value ends the search.
        const uint32_t k = service.m_Kind;
        if (emitter->m_Impact[k] != 0.0f || emitter->m_ImpactByWorker[k] != 0.0f || emitter->m_AllTownAdd[k] != 0.0f ||
            emitter->m_AllTownFactor[k] != 1.0f)
            return true;
    }
    return false;
}

// Without an emitter the impact is 0. The two all-town figures and the impact per worker are not
// included, so 0 here does not mean that HasServiceImpact is false.
float Impact(const proPrototype* prototype, const gmoHintService& service)
{
    const simTransmitter* emitter = Emitter(prototype);
    return emitter != nullptr ? emitter->m_Impact[service.m_Kind] : 0.0f;
}

// Takes a reference, so the caller has to rule out a null prototype first, unlike with the getters
// above.
simConstructionConditions Conditions(const proPrototype& prototype)
{
    simConstructionConditions conditions;
    conditions.m_Name = prototype.m_Name;
    conditions.m_NbCitizen = prototype.m_NbCitizen;
    for (int32_t culture = 0; culture < CultureCount; ++culture)
        conditions.m_Percent[culture] = prototype.m_CulturePercent[culture];
    conditions.m_Money = prototype.m_Money;
    conditions.m_MonthIncome = prototype.m_MonthIncome;
    conditions.m_Building1 = prototype.m_Building1;
    conditions.m_NbBuilding1 = prototype.m_NbBuilding1;
    conditions.m_Building2 = prototype.m_Building2;
    conditions.m_NbBuilding2 = prototype.m_NbBuilding2;
    return conditions;
}

// A null key gives an empty text, which AddText then leaves out of its list.
qkUniString Text(const char* key)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr && key != nullptr ? widgets->GetTextTable().GetText(key) : qkUniString();
}

qkUniString Text(const qkString& key)
{
    return Text(key.c_str());
}

// The format must hold a single "%s" and no other conversion, since the name is the one argument
// passed.
qkString Key(const char* format, const qkString& name)
{
    qkString key;
    key.Sprintf(format, name.c_str());
    return key;
}

qkUniString DisplayName(const proPrototype& prototype)
{
    qkUniString name;
    prototype.GetVariantName(name, 0);
    return name;
}

// The fraction is dropped, not rounded: 2.9 gives "2" and -2.7 gives "-2". The value must fit an
// int.
qkUniString Integer(double value)
{
    qkString text;
    text.Sprintf("%d", int(std::trunc(value)));
    return Wide(text);
}

qkUniString Percent(double value)
{
    qkString text;
    text.Sprintf("%d %%", int(std::trunc(value)));
    return Wide(text);
}

// Two decimals are kept, so 1.5 gives "x 1.50".
qkUniString Factor(float factor)
{
    qkString text;
    text.Sprintf("x %.2f", double(factor));
    return Wide(text);
}

// The space before the unit is part of the format: 3.14159 gives "3.14 " and then the unit.
qkUniString PerMetre(double value, const qkUniString& unit)
{
    qkString text;
    text.Sprintf("%.2f ", value);
    qkUniString out = Wide(text);
    out.Append(unit);
    return out;
}

qkUniString IntegerWith(double value, const qkUniString& unit)
{
    qkUniString out = Integer(value);
    out.Append(qkUniString(u" "));
    out.Append(unit);
    return out;
}

qoWidget* Find(const char* name)
{
    return name != nullptr ? gmoFindWidget(name, "gmoHintConstructionPanel") : nullptr;
}

// A widget of that name that is not a list box gives null too, and AddText accepts that.
qoWidgetListBox* FindList(const char* name)
{
    return dynamic_cast<qoWidgetListBox*>(Find(name));
}

void Shown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

void SetText(qoWidget* widget, const qkUniString& text)
{
    if (widget != nullptr)
        widget->SetText(text);
}

void AddText(qoWidgetListBox* list, const qkUniString& text)
{
    if (list != nullptr && !text.IsEmpty())
        list->InsertText(text);
}

// The known types have the indices 0 to 3, and the value for no type is 4, so "less than" tells
// them apart.
bool IsRoadType(const qkString& name)
{
    return gmoHintRoadTypeIndex(name.c_str()) < gmoHINT_ROAD_TYPE_NONE;
}

} // namespace gmoHint
