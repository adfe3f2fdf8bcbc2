// simBuildingColorPrivate: the helpers that the building colouring overlay's two sources share.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class simCultureInfo;

// Reading the entities and placing tints, icons and labels, all through the overlay's hooks.
namespace simBuildingColorPrivate {

bool IsBurning(const entBase* entity);
// The place of a floating item: the entity's position raised by half its height.
bool Place(const entBase* entity, P3f& position);
bool Ground(const entBase* entity, float& x, float& y);
void Tint(entBase* entity, uint32_t colour, bool carpet);
void Icon(entBase* entity, int32_t first, int32_t second, int32_t firstSmall, int32_t secondSmall, int32_t kind);
// Icons by table index (second -1: none).
void PopulationIcon(entBase* entity, int32_t first, int32_t second, int32_t kind);
void AlertIcon(entBase* entity, int32_t index, int32_t kind);
// The label "a/b" in white with one icon, at the job views' offsets or the display's defaults.
void Label(entBase* entity, int32_t a, int32_t b, int32_t icon, int32_t iconSmall, bool jobOffsets);
const qkVector<entBase*>& Houses();
const qkVector<entBase*>& Workplaces();
qkVector<entBase*> Buildings();
int32_t ResidentCount(const entBase* house);
// Residents of a culture (-1 all) and the jobless among them.
void CountResidents(const entBase* house, int32_t culture, int32_t& residents, int32_t& jobless);
// The house's culture 0 to 5, or -1.
int32_t HouseCulture(const entBase* house);
bool IsHouse(const entBase* entity);
void MakeSubject(entBase* entity);
// a / b, not a number for b = 0 (the scales give their last colour then).
float Ratio(float a, float b);
// At least one resident, a culture, a negative conflict value and a non-zero stage.
bool HasConflict(const entBase* house, int32_t& stage);
const simCultureInfo* CultureInfo(int32_t culture);
// A service kind's population icon index for a positive or negative impact, and its resident need.
int32_t GetServiceIcon(int32_t kind, bool positive);
int32_t GetServiceNeed(int32_t kind);
// A simulation map's positive or negative display colour (opaque white without the map).
uint32_t GetMapColour(int32_t map, bool positive);

} // namespace simBuildingColorPrivate
