// scaCarpetManager: the sector controller's module of the ground carpets.
#pragma once

#include "P2f.h"
#include "qkVector.h"
#include "scaCarpetDrawCell.h"
#include "scaCarpetParameters.h"
#include "scaCarpetRegionBuilder.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class proPrototype;
class qkINI;
class scaCarpet;
class scaCarpetDraw;
class scaCarpetEntity;
class scaCarpetSurface;
struct scaCarpetDesc;
struct sayCarpetNetwork;
struct scaCarpetPropBox;
struct scaCarpetRect;

// Owns every ground carpet of the map: the entity carpets under buildings and the surface carpets on free
// ground, the drawer's cells they are registered in, the carpet parameters, the dressing table by ground type,
// the pending automatic-carpet seeds and the totals of carpet area it reports to the city. Carpets come and go
// through its Add and Remove operations; placement, roads and the simulation query it by rectangle and point.
// Its constructor publishes it program-wide.
class scaCarpetManager : public wdModuleBase
{
public:
    // The version of the situation block this code writes.
    static constexpr uint32_t VERSION = 3;
    static constexpr uint32_t DRESSING_COUNT = 18;

    explicit scaCarpetManager(wdControllerBase* controller);
    ~scaCarpetManager() override;

    // The program's instance, or null.
    static scaCarpetManager* Get();

    // Makes the drawer's cells, registers the debug commands and the click action, zeroes the totals.
    bool Ignite(const char* name) override;
    // Destroys the drawer, then every carpet (entity carpets first).
    bool Shutdown() override;
    // Deletes every carpet, rebuilds the drawer's empty cells, clears the selection and the seeds.
    void Reset() override;
    // The drawer's carpets, then the outlines of the highlighted surface carpets.
    void Render() override;
    // The drawer rebuilds its dirty cells, and refills its value streams once when a colour changed; the surface
    // carpets' figures move on to the scene graph's time.
    void Process() override;
    // The situation block, version 3 (reads versions 0 to 3).
    bool Serialize(qkStreamIO& stream) override;
    // Relinks every carpet, then the drawer's cells.
    bool m_bLinkSituation() override;
    const char* GetName() override { return "scaCarpetManager"; }
    // The post-ignite step the sector controller calls.
    bool PostIgnite();

    // The dressing from the global settings, then CarpetParameters.ini (the defaults when it is missing).
    void LoadParameters();
    // The 18 "MOB_" sections of the file, or of the global settings without one.
    void LoadDressing(qkINI* ini);

    scaCarpetEntity* AddEntityCarpet(const scaCarpetRect& rect, entBase* entity);
    void RemoveEntityCarpet(scaCarpetEntity* carpet);
    scaCarpetSurface* AddSurfaceCarpet(const scaCarpetDesc& desc);
    void RemoveSurfaceCarpet(scaCarpetSurface* carpet);
    // The carpet of a serial identifier, or null (0 is none).
    scaCarpet* FindCarpetBySerial(uint32_t serial) const;
    // Every carpet (entity carpets first) whose bounds meet the rectangle, touching included. The list is the
    // manager's and stays valid until the next call.
    const qkVector<scaCarpet*>& GetCarpetsInRect(float minX, float minY, float maxX, float maxY);
    // The first surface carpet containing the point, else (unless surfaceOnly) the first entity carpet.
    scaCarpet* FindCarpetAt(const P2f& point, bool surfaceOnly);
    // The height of the carpet at the point; false for none and for an entity carpet without border.
    bool GetCarpetHeightAt(const P2f& point, float& height);
    bool SelectCarpetAt(const P2f& groundPoint);
    bool PickCarpet(int32_t screenX, int32_t screenY);
    void ClearSelection();
    void DeleteSelectedCarpet();
    void ClearHighlights();
    // The ground type of a building of the prototype: its own carpet type, else its first culture's (level 2
    // and up takes the second of the culture's types).
    static int32_t GetDressingType(const proPrototype* prototype);
    // The type whose name, without underscores and spaces and ignoring case, equals the name's; else -2.
    static int32_t ParseCarpetType(const char* name);
    // Gives every building's carpet its dressing type again.
    void RecalcAll();
    void DestroyAllSurfaceCarpets();
    // The editor's click: the first surface carpet under the screen point becomes the clicked one.
    void OnMouseClickCarpet(int32_t screenX, int32_t screenY);
    // Reloads the dressing from CarpetHabillage.ini and sets every surface carpet again, which clears and refills
    // its props.
    void ReloadDressing();
    // The boxes of the props of every surface carpet, appended, for the street furniture to keep clear of.
    void CollectPropBoxes(qkVector<scaCarpetPropBox>& out) const;
    // What the street-life walkers read of the carpets: the surface carpets whose bounding circle, at the carpet's
    // height, lies in the engine's view volume (none without an engine); and a surface carpet's walkway as a walk
    // network: its waypoints, the points added at the border as entrances, their neighbours and the saynete
    // anchors as objects (false for what is not one of the manager's surface carpets, or has no waypoint).
    void GetVisibleCarpets(qkVector<const void*>& out) const;
    bool GetWalkNetwork(const void* carpet, sayCarpetNetwork& out) const;

    // Seeds of automatic carpets 50 units outside each side of a new building, and beside the two long sides
    // of a new road segment, one every 1000 units at least once a side; a seed on a road or carpet is left out.
    void AddSeedsAroundBuilding(const P2f corners[4]);
    void AddSeedsAlongRoad(const P2f corners[4]);
    // Whether the point lies on one of the road segments (inside its bounds, then its outline) or in a carpet.
    static bool IsPointBlocked(const P2f& point, const qkVector<const void*>& roads,
                               const qkVector<scaCarpet*>& carpets);
    // Ages the seeds by the simulation step's seconds (nothing while the game stands) and grows at most one
    // ripe seed into an automatic carpet; a blocked seed or one that grows no region is dropped. Called inside
    // the simulation step, so that the prototype is drawn from the step's random stream on every machine.
    void UpdateAutoCarpets(float stepSeconds);
    // What placement asks while the player places buildings and carpet fields. The area bounded by the roads
    // and carpets around the point, grown by the manual builder in multi-level mode between the manual areas:
    // its outline and height; false (and the builder no longer showing a region) when there is none.
    bool FindEnclosedArea(const P2f& point, qkVector<P2f>& outline, float& height);
    // Whether the player is drawing a carpet: the manual builder's region is shown, and ripe seeds inside it wait.
    void SetDrawing(bool drawing) { m_ManualBuilder.SetActive(drawing); }
    // Whether a carpet within the margin of the footprint (four corners) overlaps it: a surface carpet's polygon
    // or an entity carpet's rectangle crossing or inside the footprint, or the footprint inside either.
    bool OverlapsFootprint(const P2f corners[4], float margin);
    // A new building's footprint: the surface carpets that belong to no entity and overlap it go, and seeds of
    // automatic carpets are dropped around it.
    void ClearCarpetsUnderBuilding(const P2f corners[4]);
    // The builder of the player's carpet placement and the one of the automatic carpets.
    scaCarpetRegionBuilder& GetManualBuilder() { return m_ManualBuilder; }
    scaCarpetRegionBuilder& GetAutoBuilder() { return m_AutoBuilder; }

    // A carpet's colour changed: the drawer's value stream is refilled once.
    void RequestDrawerRefresh() { m_DrawerRefresh = true; }
    bool IsDrawerRefreshPending() const { return m_DrawerRefresh; }
    bool HaveCarpetsChanged() const { return m_CarpetsChanged; }
    void ClearCarpetsChanged() { m_CarpetsChanged = false; }
    bool IsFillAlgorithmToggled() const { return m_FillToggle; }
    void ToggleFillAlgorithm() { m_FillToggle = !m_FillToggle; }

    scaCarpetDraw* GetDraw() const { return m_Draw; }
    scaCarpetDrawScratch& GetDrawScratch() { return m_DrawScratch; }
    const scaCarpetParameters& GetParameters() const { return m_Parameters; }
    const scaCarpetDressing& GetDressing(uint32_t type) const { return m_Dressing[type % DRESSING_COUNT]; }
    const qkVector<scaCarpet*>& GetEntityCarpets() const { return m_EntityCarpets; }
    const qkVector<scaCarpet*>& GetSurfaceCarpets() const { return m_SurfaceCarpets; }
    qkVector<scaCarpetSeed>& GetSeeds() { return m_Seeds; }
    float GetEntityArea() const { return m_EntityArea; }
    float GetSurfaceArea() const { return m_SurfaceArea; }
    scaCarpetSurface* GetSelectedCarpet() const { return m_Selected; }
    scaCarpetSurface* GetClickedCarpet() const { return m_Clicked; }
    void ClearClickedCarpet() { m_Clicked = nullptr; }
    // The clicked carpet as the click action would leave it (the editor's tests).
    void SetClickedCarpet(scaCarpetSurface* carpet) { m_Clicked = carpet; }
    const qkVector<P2f>& GetWidenedPolygon() const { return m_WorkPolygon; }
    qkVector<uint32_t>& GetTriangulationWork() { return m_TriangulationWork; }

private:
    void DeleteAllCarpets();
    // The next serial identifier to a new carpet; after a load every carpet is numbered again in order.
    void Number(scaCarpet* carpet) { carpet->SetSerial(m_NextSerial++); }
    void NumberAll();
    void ReportArea();
    void RecomputeTotals();
    scaCarpetSurface* FirstSurfaceAt(const P2f& point) const;
    // The carpets in the manager's order, entity carpets first.
    void CollectAll(qkVector<scaCarpet*>& out) const;
    void AddDebugCommands();
    void AddSeedsAlongEdges(const P2f corners[4], bool road);

    scaCarpetDraw* m_Draw = nullptr;
    scaCarpetDrawScratch m_DrawScratch;
    qkVector<scaCarpet*> m_InRect;
    qkVector<P2f> m_WorkPolygon;
    qkVector<uint32_t> m_TriangulationWork;
    scaCarpetParameters m_Parameters;
    qkVector<scaCarpetSeed> m_Seeds;
    float m_SurfaceArea = 0.0f;
    float m_EntityArea = 0.0f;
    qkVector<P2f> m_Quad;
    qkVector<scaCarpet*> m_EntityCarpets;
    qkVector<scaCarpet*> m_SurfaceCarpets;
    scaCarpetDressing m_Dressing[DRESSING_COUNT];
    scaCarpetSurface* m_Selected = nullptr;
    uint32_t m_NextSerial = 1;
    scaCarpetSurface* m_Clicked = nullptr;
    bool m_DrawerRefresh = false;
    bool m_FillToggle = false;
    bool m_CarpetsChanged = false;
    // While set the walkers see no carpet: their sites let go of carpets about to go or to be refilled.
    bool m_HiddenFromWalkers = false;
    scaCarpetRegionBuilder m_ManualBuilder;
    scaCarpetRegionBuilder m_AutoBuilder;
    qkVector<const void*> m_SeedRoads;
};
