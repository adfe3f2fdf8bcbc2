// gmoHintValues: what the construction hint's blocks read of a prototype, the service table and the texts.
#pragma once

#include "qkString.h"
#include "qkUniString.h"

#include <array>
#include <cstdint>

class proPrototype;
class qoWidget;
class qoWidgetListBox;
class simTransmitter;
class simTransmitterJob;
class simTransmitterHotel;
struct simConstructionConditions;

// One of the eight public services that have blocks, in checking order: the emitter's kind, the word of the
// widget names and the word of the type texts.
struct gmoHintService
{
    uint32_t m_Kind;
    const char* m_WidgetWord;
    const char* m_TextWord;
};

namespace gmoHint {

constexpr int32_t ServiceCount = 8;
constexpr int32_t CultureCount = 6;
constexpr uint32_t ClassHousing = 11;
constexpr uint32_t ClassHotel = 28;

const std::array<gmoHintService, ServiceCount>& Services();
// SUIT, PREPPY, ALLAM, LOWLIFE, FRINGE, BOBO; null outside 0 to 5.
const char* CultureWord(int32_t culture);

// The components of a prototype (null without the prototype or the component).
const simTransmitter* Emitter(const proPrototype* prototype);
const simTransmitterJob* Jobs(const proPrototype* prototype);
const simTransmitterHotel* Hotel(const proPrototype* prototype);
// The job component's TotalJob, 0 without one.
int32_t TotalJobs(const proPrototype* prototype);
// The job component's main culture, -1 without one.
int32_t MainCulture(const proPrototype* prototype);
// The per-culture jobs (or the hotel's rooms), a negative count read as 0.
std::array<int32_t, CultureCount> JobCounts(const proPrototype* prototype);
std::array<int32_t, CultureCount> HotelCounts(const proPrototype* prototype);
uint32_t ClassOf(const proPrototype* prototype);
bool IsBridge(const proPrototype* prototype);
bool ProducesElectricity(const proPrototype* prototype);
bool ProcessesWaste(const proPrototype* prototype);
// 0 taxi, 1 bus, 2 metro, 3 no station.
int32_t StationType(const proPrototype* prototype);
// One of the eight services (Novelty not among them) with an impact, an impact per worker or an all-town
// addition other than 0, or an all-town factor other than 1. False without an emitter.
bool HasServiceImpact(const proPrototype* prototype);
float Impact(const proPrototype* prototype, const gmoHintService& service);
// The prototype's construction conditions as the technology tree reads them.
simConstructionConditions Conditions(const proPrototype& prototype);

// The text of the key in the widget manager's text table (the table's empty default without one).
qkUniString Text(const char* key);
qkUniString Text(const qkString& key);
// The key formed by the format from a name ("%s_HINTDETAIL").
qkString Key(const char* format, const qkString& name);
// The display name (variant 0).
qkUniString DisplayName(const proPrototype& prototype);
// Numbers as the blocks write them: "%d" of a value truncated towards zero, "%d %%", "x %.2f", "%.2f <unit>".
qkUniString Integer(double value);
qkUniString Percent(double value);
qkUniString Factor(float factor);
qkUniString PerMetre(double value, const qkUniString& unit);
qkUniString IntegerWith(double value, const qkUniString& unit);

// The widget of that name (null for a null name or a missing widget, told once); the list box of that name.
qoWidget* Find(const char* name);
qoWidgetListBox* FindList(const char* name);
// Each does nothing without its widget; AddText adds nothing for an empty text.
void Shown(qoWidget* widget, bool on);
void SetText(qoWidget* widget, const qkUniString& text);
void AddText(qoWidgetListBox* list, const qkUniString& text);
// A road type of the construction tree ("ROADS2_TYPE1" ...).
bool IsRoadType(const qkString& name);

} // namespace gmoHint
