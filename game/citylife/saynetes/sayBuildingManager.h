// sayBuildingManager: the street scene manager: a street spot for every visible building and its scene choice.
#pragma once

#include "qkVString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "saySayneteDscr.h"
#include "saySayneteListener.h"
#include "saySayneteManager.h"
#include "simTrafficSayneteSpot.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class entBase;
class qkRandom;
class sayCastActor;
class sayCommonManager;
class saySaynete;
class saySayneteSite;
class sgNode;

// One visible building's spot: the roof scenes it started on the building's roof dummies, its running street
// scene, the idle time since the last one, and the street spot ("DUM_SAY_STREET") in front of the building on
// its road, when the road allows one. It offers its scene the road's heights: on a road with a height profile
// the scene's ground follows the road, and every animated actor is set at the road's height under it + 10.
struct sayBuildingSpot : public saySayneteListener
{
    ~sayBuildingSpot() override;

    // The road's height under the world point (x, y), relative to the dummy's height.
    float GetRelativeHeight(float x, float y) const;
    // Sets the actor, which hangs in the dummy's frame, at the road's height under it + 10.
    void OnActorAnimated(sgNode* actor) override;

    saySayneteSite* m_RoofSite = nullptr;
    entBase* m_Building = nullptr;
    saySaynete* m_Scene = nullptr;
    float m_IdleTime = 0.0f;
    // The owned scene node of the street spot, under the scene root; null when the road gives no spot.
    sgNode* m_Dummy = nullptr;
    bool m_HasDummy = false;
    // The dummy's world matrix: x towards the building, z up, at the spot's position.
    qmMatrix m_DummyMatrix{true};
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    // The side vector towards the building: the spot's x axis.
    float m_Side[2] = {0.0f, 0.0f};
    bool m_FollowsRoadHeight = false;
    // The road segment's start and unit direction, which the heights are measured along.
    float m_RoadStart[3] = {0.0f, 0.0f, 0.0f};
    float m_RoadDirection[3] = {0.0f, 0.0f, 0.0f};
    // While a scene plays: the obstacle it occupies on the pavement of the building's side, and the scene's
    // actors, which the pavement's passers-by walk around.
    simTrafficSayneteSpot* m_PavementSpot = nullptr;
    qkVector<sayCastActor*> m_Actors;
};

// A scene asked for a building by another part of the game, kept or not after it plays.
struct sayStreetRequest
{
    entBase* m_Entity = nullptr;
    const saySayneteDscr* m_Scene = nullptr;
    bool m_Keep = false;
    int32_t m_Id = 0;
};

// Reads the street scenes of Street.ini, keeps a spot for every visible building while a close camera looks,
// chooses now and then a scene that fits the building's culture, mood and conflicts, and plays the requests of
// the gang lords, the emergency units and the debug commands. Every draw comes from the process-wide stream:
// the scenes change nothing of the simulation.
class sayBuildingManager : public saySayneteManager, public simTrafficSpotOwner
{
public:
    static constexpr const char* STREET_FILE = "Street.ini";
    // The seconds a spot stays idle when Street.ini gives no delay (or none that is a time).
    static constexpr float DEFAULT_DELAY = 2.0f;
    static constexpr float EDGE_DISTANCE = 2000.0f;

    sayBuildingManager();
    ~sayBuildingManager() override;
    sayBuildingManager(const sayBuildingManager&) = delete;
    sayBuildingManager& operator=(const sayBuildingManager&) = delete;

    // The tourism and gang-lord side's street scenes: the living manager's answer, none without one.
    static bool CanPlayStreetSceneHook(entBase* at);
    static void PlayStreetSceneHook(entBase* at, const char* scene, bool kept);
    static sayBuildingManager* Get();

    // Reads the folder's Street.ini: the "Saynete%d" keys of "STREET" while they exist (a value with a folder
    // part is refused, a scene that does not read is skipped) and the delay; false without the file. Each scene
    // read gets a choice in the debug menu's toggle group "Play sketch", which plays it, kept and at once, at the
    // selected building.
    bool Load(const qkString& folder);
    // The manager of the roof types (Roof.ini), whose scenes the spots start on the roofs of their buildings.
    void SetRoofManager(sayCommonManager* roof) { m_Roof = roof; }
    // The debug menu's choice: the scene of that index at the selected building, when a building is selected.
    static void OnPlaySketch(void* index, void* unused);
    // The spots, their dummies and their obstacles' reach, over the 3-D scene.
    void DebugDraw() const;

    void Reset() override;
    void Update(float dt) override;
    void InvalidateVisibility() override { m_VisibilityInvalid = true; }
    // Set by InvalidateVisibility until the next update under a close camera takes it.
    bool IsVisibilityInvalid() const { return m_VisibilityInvalid; }
    void OnEntityRemoved(entBase* entity, bool keepView) override;
    // The pavement goes away: the scene's spot on it is removed, the scene plays on.
    void RemoveSayneteSpot(simTrafficSayneteSpot* spot) override;

    void CheckVisibility();
    // Which spots stay and which candidates get a new spot, as the plain rule has it: each spot, in order, takes
    // the first candidate of its building that no spot took yet, and a spot without one goes; the candidates
    // left, in their order, are untaken. Without a search of the candidates per spot.
    // The most spots and candidates between the lists' common start and common end that are searched plainly.
    static constexpr size_t FEW_BETWEEN = 32;
    static void MatchCandidates(const qkVector<entBase*>& spots, const qkVector<entBase*>& candidates,
                                qkVector<uint8_t>& stays, qkVector<entBase*>& untaken);
    bool CanPlayAt(const entBase* entity) const;
    int32_t PlayByName(const char* name, entBase* entity, bool keep, bool stopNow);
    int32_t PlayConflict(bool severe, entBase* entity, bool keep, bool stopNow);
    int32_t AddRequest(const saySayneteDscr* scene, entBase* entity, bool keep, bool stopNow);
    void RemoveRequest(int32_t id, bool stopNow);
    void StopAt(entBase* entity);
    const saySayneteDscr* ChooseStreetSaynete(sayBuildingSpot& spot);
    const saySayneteDscr* FindNeedSaynete(int32_t need, bool needOk, int32_t culture, bool needGangLord);
    const saySayneteDscr* FindPairSaynete(int32_t c1, int32_t c2);
    const saySayneteDscr* FindConflictSaynete(int32_t c1, int32_t c2, int32_t level);

    // Whether the camera kinds let street scenes live: camera 3 close (0, 4, 7, 8, 10, 11).
    static bool IsCloseCamera();
    void SetRandom(qkRandom& random) { m_Random = &random; }

    const qkVString& GetSceneNames() const { return m_SceneNames; }
    uint32_t GetSceneCount() const { return uint32_t(m_Scenes.size()); }
    const saySayneteDscr& GetScene(uint32_t index) const { return *m_Scenes[index]; }
    const qkVector<std::unique_ptr<sayStreetRequest>>& GetRequests() const { return m_Requests; }
    const qkVector<std::unique_ptr<sayBuildingSpot>>& GetSpots() const { return m_Spots; }
    sayBuildingSpot* FindSpot(const entBase* entity) const;
    float GetDelay() const { return m_Delay; }

private:
    void AddSpot(entBase* building);
    void PlaceStreetDummy(sayBuildingSpot& spot);
    void StartScene(sayBuildingSpot& spot, const saySayneteDscr& scene);
    void StopScene(sayBuildingSpot& spot);
    void DestroySpot(sayBuildingSpot& spot);
    // The playing scene's spot on the pavement of the building's side: placed with kind 0, then kept equal to
    // the scene's behaviour, its distance and its position.
    void AttachPavementSpot(sayBuildingSpot& spot);
    void SyncPavementSpot(sayBuildingSpot& spot);
    void DetachPavementSpot(sayBuildingSpot& spot);
    // The spot's roof scenes: the finished ones go; on a building that asks for roof scenes, one more is tried
    // on its roof dummies, from a random one on.
    void UpdateRoof(sayBuildingSpot& spot);
    void ReleaseRoof(sayBuildingSpot& spot);
    sayStreetRequest* FindRequest(const entBase* entity) const;
    void RemoveRequestOf(const entBase* entity);
    template <class Match> const saySayneteDscr* DrawMatching(Match match);
    int32_t Draw100();

    qkVString m_SceneNames;
    qkVector<std::unique_ptr<saySayneteDscr>> m_Scenes;
    qkVector<std::unique_ptr<sayStreetRequest>> m_Requests;
    qkVector<std::unique_ptr<sayBuildingSpot>> m_Spots;
    float m_Delay = DEFAULT_DELAY;
    int32_t m_NextRequestId = 0;
    bool m_VisibilityInvalid = false;
    bool m_CheckPending = false;
    qkRandom* m_Random;
    sayCommonManager* m_Roof = nullptr;
};
