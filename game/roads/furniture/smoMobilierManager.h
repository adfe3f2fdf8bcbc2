// smoMobilierManager: the street-furniture module (slot 8 of the simulation controller): the furniture lists, the
// placement rules, the refresh of standards, the light map's schedule and the module's situation block.
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

class proPrototype;
class qkINI;
class qkStreamIO;
class smoDecorationManager;
class smoMobilierLightmap;
class smoMobilierSet;
class srdMeshSegment;
struct smoMobilierLightList;

// The furniture kinds, in the order of their settings sections.
enum : int32_t
{
    smoKIND_STANDARDS = 0,
    smoKIND_LIGHTS = 1,
    smoKIND_STOPS = 2,
    smoKIND_LAMPS = 3,
    smoKIND_DIRECTIONS = 4,
    smoKIND_ROADENDS = 5,
    smoKIND_TREES = 6,
    smoKIND_COUNT = 7,
};

// The item kinds the rules record.
enum : int32_t
{
    smoITEM_STANDARD = 0,
    smoITEM_SIGN = 1,
    smoITEM_LAMP = 3,
    smoITEM_ROADEND = 5,
    smoITEM_TREE = 6,
    smoITEM_DECORATION = 8,
};

// Dresses every road segment with street furniture: traffic lights and stop signs at crossroads, lamps along both
// pavements, a closing object at dead ends, trees along boulevards and standards scattered along built-up
// streets. It keeps one set per dressed segment, rebuilds a segment's set whenever the roads change that segment,
// re-scatters the standards of segments whose buildings changed every 10 s of game time, and schedules the
// rebuild of the street light map. It owns the light map, its light list and the decoration manager, whose block
// it saves. The furniture's random draws come from the process-wide stream (fxRandom): furniture changes nothing
// simulated. The one instance is published through a global pointer while it lives.
class smoMobilierManager : public wdModuleBase
{
public:
    static constexpr float REFRESH_PERIOD = 10.0f;
    static constexpr float LIGHT_MAP_DELAY = 1.0f;
    // Situations from this data version on hold the module's block.
    static constexpr uint32_t FIRST_DATA_VERSION = 28;
    static constexpr uint32_t BLOCK_VERSION = 0;
    static const char* const SECTIONS[smoKIND_COUNT];

    explicit smoMobilierManager(wdControllerBase* controller);
    ~smoMobilierManager() override;

    // The published instance, or null.
    static smoMobilierManager* Get();

    // Makes the light list, the light map (with its effect) and the decoration manager, fills the roads', carpets',
    // terrain's and unit controller's entries of the furniture; countdowns 10 and 1.
    bool Ignite(const char* name) override;
    // After the prototypes exist: the prototype lists, then the decoration themes.
    bool LateIgnite() override;
    bool Shutdown() override;
    void Reset() override;
    // The refresh countdown runs on the game frame time; at 0 the changed segments' standards are scattered again.
    void Process() override;
    // The light map's countdown on the real frame time, its rebuild when due and its publication.
    void PrepareRender() override;
    // The module's block: nothing below data version 28; else a tagged header of version 0 and the decorations'
    // block. Another version fails the call, the decorations keep their state.
    bool Serialize(qkStreamIO& stream) override;
    // The light map reset, a rebuild at the next frame and the decorations applied again with it.
    bool m_bLinkSituation() override;
    const char* GetName() override { return "smoMobilierManager"; }

    // Reads the seven lists, "Proto0", "Proto1", ... of each kind's section until the first missing key (null: the
    // program's global settings); a name that finds no prototype is skipped.
    void LoadPrototypeLists(qkINI* settings = nullptr);
    // remove: the segment's set goes. Otherwise the set is made or cleared and filled by the rules again. Either
    // way a pending-free light map starts its delay and the shadows are redrawn.
    void UpdateSegment(srdMeshSegment* segment, bool remove);
    // The standards of every set whose segment's buildings changed (not on road type 2).
    void RefreshChangedSegments();
    // Up to count random items of the kind's list along the set's kerb edges; an item that collides 20 times
    // is dropped.
    void PlaceRandomAlongEdges(smoMobilierSet& set, int32_t kind, int32_t count);
    // A light map without pending rebuild gets one: at once (-1) or after the delay (1).
    void RequestLightMapUpdate(bool immediate);
    // Clears and destroys every set and forgets it on its segment.
    void ClearAll();
    // The light list from the furniture whose prototype has a light description, then painted.
    void RebuildLightMap();
    // The countdown step of PrepareRender for the seconds given; true when the light map was rebuilt.
    bool StepLightMap(float seconds);

    const qkVector<smoMobilierSet*>& GetSets() const { return m_Sets; }
    const qkVector<proPrototype*>& GetPrototypes(int32_t kind) const { return m_Prototypes[kind]; }
    qkVector<proPrototype*>& GetPrototypes(int32_t kind) { return m_Prototypes[kind]; }
    smoMobilierLightmap* GetLightMap() const { return m_pLightMap; }
    smoMobilierLightList* GetLightList() const { return m_pLights; }
    smoDecorationManager* GetDecorations() const { return m_pDecorations; }
    float GetRefreshCountdown() const { return m_fRefreshCountdown; }
    float GetLightMapCountdown() const { return m_fLightMapCountdown; }
    void SetLightMapCountdown(float seconds) { m_fLightMapCountdown = seconds; }

    // The kerb edges of a segment, as the rules and the decorations use them: the start and end points A and B,
    // the unit chord u and length L3 in three dimensions, the horizontal left normal F, the carriageway-edge
    // corners (start-left, end-left, start-right, end-right, each at its point's height), the edge directions
    // and the corners' projections on u from A.
    struct Edges
    {
        P3f a, b, u, f;
        float length = 0.0f;
        P3f sl, el, sr, er;
        P3f eL, eR;
        float pSL = 0.0f, pEL = 0.0f, pSR = 0.0f, pER = 0.0f;
    };
    static bool GetEdges(const srdMeshSegment& segment, Edges& out);
    // The segment's surface height under a position (and the surface normal).
    static float HeightAt(const srdMeshSegment& segment, const P3f& position, P3f* normal = nullptr);

private:
    // Makes an item, adds it to the set, and frees it when the set does not take it (no graphic).
    void Place(smoMobilierSet& set, int32_t kind, proPrototype* prototype, const P3f& x, const P3f& y, const P3f& z,
               const P3f& position, int32_t side, float along, float lateral, bool tree = false);
    // The prototype of a rule that takes the same model on every segment of a type; null for an empty list.
    proPrototype* ByType(int32_t kind, int32_t type) const;
    proPrototype* ByChance(int32_t kind) const;
    void ApplyLampRule(smoMobilierSet& set);
    void ApplyTrafficLightRule(smoMobilierSet& set);
    void ApplyStopRule(smoMobilierSet& set);
    void ApplyRoadEndRule(smoMobilierSet& set);
    void ApplyTreeRule(smoMobilierSet& set);
    void ApplyStandardsRule(smoMobilierSet& set);
    void FillHooks();
    void EmptyHooks();

    smoMobilierLightmap* m_pLightMap = nullptr;
    smoMobilierLightList* m_pLights = nullptr;
    smoDecorationManager* m_pDecorations = nullptr;
    qkVector<smoMobilierSet*> m_Sets;
    qkVector<proPrototype*> m_Prototypes[smoKIND_COUNT];
    float m_fRefreshCountdown = REFRESH_PERIOD;
    float m_fLightMapCountdown = LIGHT_MAP_DELAY;
};
