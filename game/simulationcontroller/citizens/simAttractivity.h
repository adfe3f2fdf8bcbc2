// simAttractivity: the door evaluation, the housing attraction update, the cultural peace and the training.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entBase;
class srdMeshSegment;

// The attractivity of activity a (0 to 4) for culture c at a door (x, y) on a road segment (null: the segment
// nearest the door): the road values of the segment's two ends blended by the door's place along it. building
// becomes the identifier of the building that offers it (0 when none).
float ComputeAttractivityAtDoor(srdMeshSegment* segment, float x, float y, int32_t culture, int32_t activity,
                                uint32_t& building);
// The same at a building's door; false (score 0, identifier 0) when it has no door on a road.
bool simEvaluateDoor(const entBase* building, int32_t culture, int32_t activity, float& score, uint32_t& identifier);
// Each culture's attractiveness formula evaluated with the house as the subject of the formulas.
void ComputeAttraction(float (&values)[6], entBase* house);
// ComputeAttraction for every housing building, stored as the house's attraction per culture.
void UpdateStandingUpdate();
// "Compute_CulturalPeace": the peace of every housing building from the cultures around it.
void ComputeCulturalPeace();
// "CulturalUpgradeByTraining": the training buildings turn citizens into Suits or Bobos, and the function's
// period follows their capacity.
void CulturalUpgradeByTraining();
// Changes the culture of the first resident of culture from, in the first house that admits culture to; false
// when none qualifies.
bool UpgradeResidentCulture(int32_t from, int32_t to, const qkVector<entBase*>& houses);
// The relation of culture a towards b: -2 enemy, -1 light enemy, 0 the same, 1 poor friend, 2 rich friend; 0
// when either lies outside 0 to 5.
int32_t simGetCultureRelation(int32_t a, int32_t b);
// The debug toggle "Show Variation" of the group "Conflict".
bool& simShowPeaceVariation();
// The scheduler entry that CulturalUpgradeByTraining adapts is looked up again (a new scheduler).
void simForgetTrainingEntry();
