// simCitizenHooks: the calls the citizens, the players and the culture queries make into the entities and roads.
#pragma once

#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class qkUniString;
class simActivityComponent;
class simCitoyen;
class simJobComponent;
class srdMeshSegment;
struct simCitizenArrival;

// The two ends of a road segment as the door evaluation reads them: positions, the segment's length, and the
// road value and building identifier of one index (culture + 6 x activity) at each end.
struct simSegmentEnds
{
    float m_AX = 0.0f;
    float m_AY = 0.0f;
    float m_BX = 0.0f;
    float m_BY = 0.0f;
    float m_Length = 0.0f;
    float m_ValueA = 0.0f;
    float m_ValueB = 0.0f;
    uint32_t m_IdA = 0;
    uint32_t m_IdB = 0;
};

// The entities and the roads are built on the simulation, so the citizen records reach the buildings they live,
// work and play in, and the road segments of their paths, through these entries. The entity controller and the
// road manager fill them at their Ignite and empty them at their Shutdown; every default is the answer of a
// town without buildings or roads.
struct simCitizenHooks
{
    static constexpr const char* TABLE = "simCitizenHooks";

    // A citizen's move issued as game command 11 through the game-command manager (run at once in a game of one
    // player); its answer is the local execution's, false when the command went to the stream.
    qkHook<bool(const simCitizenArrival& record)> m_IssueCitizenMove{TABLE, "IssueCitizenMove", false};
    // The building's job and activity components (owned by the building), or null.
    qkHook<simJobComponent*(entBase* building)> m_GetJobComponent{TABLE, "GetJobComponent", nullptr};
    qkHook<simActivityComponent*(entBase* building)> m_GetActivityComponent{TABLE, "GetActivityComponent", nullptr};
    // The building's identifier in the identifier register (0 when none), its class identifier (11: housing).
    qkHook<uint32_t(const entBase* building)> m_GetEntityId{TABLE, "GetEntityId", 0u};
    qkHook<uint32_t(const entBase* building)> m_GetClassId{TABLE, "GetClassId", 0u};
    // A housing's residents (null for another entity), the housing data's culture (-1 none), whether it
    // accepts a culture, and its attraction for a culture.
    qkHook<const qkVector<simCitoyen*>*(const entBase* house)> m_GetResidents{TABLE, "GetResidents", nullptr};
    qkHook<int32_t(const entBase* house)> m_GetHouseCulture{TABLE, "GetHouseCulture", -1};
    qkHook<bool(const entBase* house, int32_t culture)> m_HouseAcceptsCulture{TABLE, "HouseAcceptsCulture", true};
    qkHook<float(const entBase* house, int32_t culture)> m_GetHomeAttractiveness{TABLE, "GetHomeAttractiveness", 0.0f};
    // The housing adds or drops a resident; loading: without the house's own side effects.
    qkHook<void(entBase* house, simCitoyen* citizen, bool loading)> m_AddResident{TABLE, "AddResident"};
    qkHook<void(entBase* house, simCitoyen* citizen, bool loading)> m_RemoveResident{TABLE, "RemoveResident"};
    // The entity manager's lists of workplaces and of housing entities (null when there are none), and
    // whether a building is still in the workplace list.
    qkHook<const qkVector<entBase*>*()> m_GetWorkplaces{TABLE, "GetWorkplaces", nullptr};
    qkHook<const qkVector<entBase*>*()> m_GetHousings{TABLE, "GetHousings", nullptr};
    qkHook<bool(const entBase* building)> m_IsListedWorkplace{TABLE, "IsListedWorkplace", false};
    // The building refreshes its appearance after a change of its workers.
    qkHook<void(entBase* building)> m_RefreshAppearance{TABLE, "RefreshAppearance"};
    // The trace texts at a building while the trace display is on, and whether the trace display follows
    // this citizen.
    qkHook<void(entBase* building, const char* text)> m_ShowTrace{TABLE, "ShowTrace"};
    qkHook<bool(const simCitoyen* citizen)> m_IsTraceAttachedTo{TABLE, "IsTraceAttachedTo", false};
    // A building's income of the month (total and its housing, job and activity parts; false when it reports
    // none) and its upkeep.
    qkHook<bool(entBase* building, float& total, float& housing, float& job, float& activity)> m_ComputeIncome{
        TABLE, "ComputeIncome", false};
    qkHook<float(entBase* building)> m_GetUpkeepCost{TABLE, "GetUpkeepCost", 0.0f};
    // Whether a building serves the town (its emitter emits a service kind) and whether it is a luxury building.
    qkHook<bool(const entBase* building)> m_IsServiceBuilding{TABLE, "IsServiceBuilding", false};
    qkHook<bool(const entBase* building)> m_IsLuxuryBuilding{TABLE, "IsLuxuryBuilding", false};

    // Roads: the citizen traffic of a segment for a culture rises or falls by delta; every segment clears its
    // citizen traffic; the road network's monthly upkeep.
    qkHook<void(srdMeshSegment* segment, int32_t culture, int32_t delta)> m_AddSegmentTraffic{TABLE,
                                                                                              "AddSegmentTraffic"};
    qkHook<void()> m_ClearAllSegmentTraffic{TABLE, "ClearAllSegmentTraffic"};
    qkHook<float()> m_GetRoadUpkeep{TABLE, "GetRoadUpkeep", 0.0f};
    // The job path of a culture from the home's road access to the workplace's (the road manager spreads the
    // workplace's values first); false when either building has no road access.
    qkHook<bool(entBase* home, entBase* workplace, int32_t culture, qkVector<srdMeshSegment*>& path)> m_ComputeJobPath{
        TABLE, "ComputeJobPath", false};

    // The identifier register takes the citizen under a guid, gives it a new one (0: none), and drops it.
    qkHook<void(simCitoyen* citizen, uint32_t guid)> m_RegisterCitizen{TABLE, "RegisterCitizen"};
    qkHook<uint32_t(simCitoyen* citizen)> m_RegisterNewCitizen{TABLE, "RegisterNewCitizen", 0u};
    qkHook<void(simCitoyen* citizen)> m_UnregisterCitizen{TABLE, "UnregisterCitizen"};
    // The group manager drops the citizen from its revaluation group, and recomputes the job reach of its
    // groups after a recomputation of cut job paths.
    qkHook<void(simCitoyen* citizen)> m_RemoveFromGroup{TABLE, "RemoveFromGroup"};
    qkHook<void()> m_RefreshJobReach{TABLE, "RefreshJobReach"};
    // The culture's satisfaction formula evaluated for the citizen (the citizen is the scripts' current one).
    qkHook<float(simCitoyen* citizen)> m_ComputeSatisfaction{TABLE, "ComputeSatisfaction", 0.0f};
    // The home's best place at its door for the culture (kind 3 any reachable workplace, kind 4 the one
    // workplace the caller prepared); false when none.
    qkHook<bool(entBase* home, int32_t kind, int32_t culture, uint32_t& identifier, float& score)> m_FindPlaceFromHome{
        TABLE, "FindPlaceFromHome", false};
    // The game mode's citizen panel forgets a citizen that leaves the town or is destroyed, or every citizen for
    // null (a reset); the followed citizen and the bookmarks are told by the manager itself. The bookmark
    // overlay fills one of its identity slots, by index, through the identity manager.
    qkHook<void(simCitoyen* citizen)> m_ForgetCitizen{TABLE, "ForgetCitizen"};
    qkHook<bool(int32_t slot, simCitoyen* citizen, int32_t mode)> m_FillIdentityForCitizen{
        TABLE, "FillIdentityForCitizen", false};
    // The town's utility balance is marked for recomputation (a change of workers); the construction panel
    // refreshes what the player can afford.
    qkHook<void()> m_MarkUtilityBalance{TABLE, "MarkUtilityBalance"};
    // The debug drawing of "ShowAllPaths Citoyen": a road segment in a colour (bytes in memory order), and a
    // label in the engine's debug font at a building's screen position raised by some pixels.
    qkHook<void(srdMeshSegment* segment, uint32_t colour)> m_DrawSegment{TABLE, "DrawSegment"};
    qkHook<void(entBase* building, const char* text, int32_t raise)> m_DrawLabelAtBuilding{TABLE,
                                                                                           "DrawLabelAtBuilding"};
    qkHook<void(int32_t x, int32_t y, const char* text, uint32_t colour)> m_DrawDebugText{TABLE, "DrawDebugText"};
    // Whether the housing is the entity the player selected.
    qkHook<bool(const entBase* house)> m_IsSelectedHousing{TABLE, "IsSelectedHousing", false};
    // The players: the sound module loads the playlist of a profile's music folder (named as the profile); the
    // profile screen refreshes its list; the network game's index of the local player.
    qkHook<void(const qkUniString& profile)> m_SetProfileMusic{TABLE, "SetProfileMusic"};
    qkHook<void()> m_RefreshProfileScreen{TABLE, "RefreshProfileScreen"};
    qkHook<int32_t()> m_GetLocalNetworkPlayer{TABLE, "GetLocalNetworkPlayer", 0};
    // The scheduler's current simulation function, named in the consistency messages ("" between functions).
    qkHook<const char*()> m_GetCurrentFunctionName{TABLE, "GetCurrentFunctionName", ""};
    // The housing search of the arrivals: whether a housing has room for a culture, its capacity for a culture,
    // a building's owner player (-1 none), whether the housing takes the citizen against a score, the entity of
    // an identifier of the identifier register (null when none), and the entity that becomes the subject of the
    // formulas (its position the map manager's query point).
    qkHook<bool(const entBase* house, int32_t culture)> m_HouseHasRoomFor{TABLE, "HouseHasRoomFor", false};
    qkHook<int32_t(const entBase* house, int32_t culture)> m_GetHouseCapacity{TABLE, "GetHouseCapacity", 0};
    qkHook<int32_t(const entBase* building)> m_GetOwnerPlayer{TABLE, "GetOwnerPlayer", -1};
    qkHook<bool(entBase* house, simCitoyen* citizen, float score)> m_IsAGoodCandidate{TABLE, "IsAGoodCandidate", false};
    qkHook<entBase*(uint32_t identifier)> m_FindEntityById{TABLE, "FindEntityById", nullptr};
    qkHook<void(entBase* entity)> m_SetAsCurrentSubject{TABLE, "SetAsCurrentSubject"};
    // A building's ground position (world units); false when it has none.
    qkHook<bool(const entBase* building, float& x, float& y)> m_GetGroundPosition{TABLE, "GetGroundPosition", false};
    qkHook<void()> m_RefreshConstructionPanel{TABLE, "RefreshConstructionPanel"};
    // The home recomputes its culture with no arriving or leaving citizen (after a change of activity).
    qkHook<void(entBase* house)> m_RecomputeHouseCulture{TABLE, "RecomputeHouseCulture"};
    // The housing passes and moves: a house's attraction for a culture is stored; the resident a newcomer of
    // that score may displace (null none); the house's level (0 to 2) and its cultural peace, set through the
    // house's setter (clamped, with the conflict stage it gives), and whether a media helicopter is over it.
    qkHook<void(entBase* house, int32_t culture, float value)> m_SetHouseAttraction{TABLE, "SetHouseAttraction"};
    qkHook<simCitoyen*(entBase* house, simCitoyen* citizen, float score)> m_FindResidentToEvict{
        TABLE, "FindResidentToEvict", nullptr};
    qkHook<int32_t(const entBase* house)> m_GetHouseLevel{TABLE, "GetHouseLevel", 0};
    qkHook<uint32_t(entBase* house, float value, bool notify)> m_SetCulturalPeace{TABLE, "SetCulturalPeace", 0u};
    qkHook<float(const entBase* house)> m_GetCulturalPeace{TABLE, "GetCulturalPeace", 0.0f};
    // The step time before which a house takes no newcomer (the house's block does not hold it).
    qkHook<int64_t(const entBase* house)> m_GetHouseEntryTime{TABLE, "GetHouseEntryTime", 0};
    qkHook<void(entBase* house, int64_t time)> m_SetHouseEntryTime{TABLE, "SetHouseEntryTime"};
    qkHook<bool(const entBase* house)> m_HasMediaHelicoOver{TABLE, "HasMediaHelicoOver", false};
    // The places: whether an entity passes the availability tests, the entity manager's activity list of a kind
    // (0 to 2), a building's door position with its road segment (false without a road access), the segment
    // nearest a point (null none), a segment's ends for a road-value index, and the road manager's resolution of
    // a place from a home (the path from the home's access to the building's, its cost; false without a path).
    qkHook<bool(const entBase* entity)> m_IsEntityAvailable{TABLE, "IsEntityAvailable", true};
    qkHook<const qkVector<entBase*>*(int32_t kind)> m_GetActivityBuildings{TABLE, "GetActivityBuildings", nullptr};
    qkHook<bool(const entBase* building, float& x, float& y, srdMeshSegment*& segment)> m_GetDoor{TABLE, "GetDoor",
                                                                                                  false};
    qkHook<srdMeshSegment*(float x, float y)> m_GetNearestSegment{TABLE, "GetNearestSegment", nullptr};
    qkHook<bool(srdMeshSegment* segment, int32_t index, simSegmentEnds& ends)> m_GetSegmentEnds{TABLE, "GetSegmentEnds",
                                                                                                false};
    qkHook<bool(entBase* home, entBase* building, int32_t kind, int32_t culture, qkVector<srdMeshSegment*>& path,
                float& cost)>
        m_ResolvePlace{TABLE, "ResolvePlace", false};
    // A road segment's district record: its road type, the culture that dominates its district (-1 none) and
    // that culture's force; false without a segment.
    qkHook<bool(const srdMeshSegment* segment, int32_t& roadType, int32_t& culture, float& force)> m_GetSegmentDistrict{
        TABLE, "GetSegmentDistrict", false};
    // The road values: one (activity, culture) pair cleared on every road point, and a building's value spread
    // into its activity slot (into slot 4, raw, with the single flag).
    qkHook<void(int32_t activity, int32_t culture)> m_ResetRoadValues{TABLE, "ResetRoadValues"};
    qkHook<void(int32_t activity, int32_t culture, entBase* building, bool single)> m_SpreadBuildingValue{
        TABLE, "SpreadBuildingValue"};
    // The same spread of a workplace's raw job value into slot 4, for a caller that clears that slot again before
    // anything but its doors' reads looks at it: the roads may finish the flood only as far as the reads need.
    qkHook<void(int32_t culture, entBase* building)> m_SpreadPreviewToRead{TABLE, "SpreadPreviewToRead"};
    // What that spread leaves besides its values, for a spread that would be cleared before it is read.
    qkHook<void(int32_t activity, int32_t culture, entBase* building, bool single)> m_MarkBuildingSpread{
        TABLE, "MarkBuildingSpread"};
    // Training: the entity manager's list of training buildings (0 towards Suits, 1 towards Bobos), a training
    // building's students (its prototype's IDENTITY/TrainingBuildingNbStudents) and its training-active flag.
    qkHook<const qkVector<entBase*>*(int32_t list)> m_GetTrainingBuildings{TABLE, "GetTrainingBuildings", nullptr};
    qkHook<uint32_t(const entBase* building)> m_GetTrainingStudents{TABLE, "GetTrainingStudents", 0u};
    qkHook<void(entBase* building, bool active)> m_SetTrainingActive{TABLE, "SetTrainingActive"};
    // The bookmarks record a history event of a kind (1 moved home, 2 job change) at a position for a
    // citizen, and tell whether a citizen is followed by one.
    qkHook<void(simCitoyen* citizen, int32_t kind, float x, float y)> m_RecordHistory{TABLE, "RecordHistory"};
    qkHook<bool(const simCitoyen* citizen)> m_IsBookmarked{TABLE, "IsBookmarked", false};
    // The media report requests: a request by name ("MR_JOBLESS_@CR", ...) with its building (or null) and
    // culture (-1 none), a culture upgrade at a workplace or by a training building (old culture -1 for
    // training), and the peace check after a cultural-peace pass without conflict.
    qkHook<void(const char* name, entBase* where, int32_t culture)> m_RequestMediaReport{TABLE, "RequestMediaReport"};
    qkHook<void(entBase* building, int32_t oldCulture, int32_t newCulture)> m_ReportCultureUpgrade{
        TABLE, "ReportCultureUpgrade"};
    qkHook<void()> m_CheckPeace{TABLE, "CheckPeace"};
    // A floating value over a building (colour bytes red, green, blue, alpha), while the interface shows.
    qkHook<void(entBase* building, const char* text, const uint8_t* colour)> m_ShowFloatingText{TABLE,
                                                                                                "ShowFloatingText"};
    // The bookmark overlay's chooser drops the candidate and the selected record of a citizen who leaves the
    // town (filled by the overlay's bookmark module).
    qkHook<void(const simCitoyen* citizen)> m_ForgetBookmarkCandidate{TABLE, "ForgetBookmarkCandidate"};
};

// The program's one table.
simCitizenHooks& simGetCitizenHooks();
