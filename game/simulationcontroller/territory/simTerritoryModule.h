// simTerritoryModule: the territory module: the districts of the map, their borders and owners (slot 3 of the
// simulation controller).
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>

class qkStreamIO;
class simPlayer;
class simTerritory;
class simTerritoryBorderMesh;
class simTerritoryQuadRender;
class simTerritoryCell;
class simTerritoryNode;
class simTerritorySegment;
struct qmRect2f;

// Keeps the territories and the puzzle whose faces are the districts: border segments drawn between nodes,
// split where they cross, and the faces walked again after each edit. Placement asks it whether a footprint
// or a road reaches a district the player does not own; the district screen buys and sells through it for the
// acting player. The one instance is published through a global pointer while it lives.
class simTerritoryModule : public wdModuleBase
{
public:
    // Same place: |dx| + |dy| below this.
    static constexpr float SAME_PLACE = 4.0f;
    // A face walk stops after this many steps.
    static constexpr uint32_t WALK_LIMIT = 10000;

    explicit simTerritoryModule(wdControllerBase* controller);
    ~simTerritoryModule() override;

    // The published instance, or null.
    static simTerritoryModule* Get();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override;
    void Render() override;
    // The module block; a damaged block clears the module and answers false ("damaged save").
    bool Serialize(qkStreamIO& stream) override;
    bool SerializeLate(qkStreamIO&) override { return true; }
    bool m_bLinkSituation() override;
    bool m_bPostLinkSituation() override;
    const char* GetName() override { return "simTerritoryModule"; }

    // The program-wide switch that suspends territories: while it is set the ground shows no territory shading
    // and the module answers no player territory.
    static void SetTerritoriesSuspended(bool suspended) { s_TerritoriesSuspended = suspended; }
    static bool AreTerritoriesSuspended() { return s_TerritoriesSuspended; }

    // Territories and districts.
    simTerritory* GetPlayerTerritory() const;
    void EnsurePlayerTerritory();
    bool HasFewCells() const { return m_Cells.size() < 2; }
    bool PlayerHasNoCell() const;
    simTerritoryCell* FindCellByName(const char* name) const;
    void SetCellBlocked(const char* name, bool blocked);
    // A district not owned by the player under the unit's footprint (from the placement code), or null.
    simTerritoryCell* FindForeignCellUnderFootprint(const void* unit) const;
    simTerritoryCell* FindForeignCellUnderFootprint(const qmRect2f& bounds, const qkVector<P2f>& footprint) const;
    // A district not owned by the player that the road's polyline of that width crosses, or null.
    simTerritoryCell* FindForeignCellUnderRoad(const void* road, float width) const;
    simTerritoryCell* FindForeignCellUnderRoad(const qkVector<P2f>& points, float width) const;
    // What a trade of the district moves: a district of the player territory resells for its price (nothing
    // for the first one, taken free), a free one costs its price, nothing while the player has no district.
    float GetTradePrice(const simTerritoryCell* cell) const;
    // The selected district goes to, or leaves, the player territory; false when refused.
    bool BuySelectedCell(const simPlayer* player);
    bool SellSelectedCell(const simPlayer* player);
    void GiveAllCellsToPlayer(const simPlayer* player);
    void ResetAllCosts();
    void OnTerrainChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void SetNeedUpdate() { m_NeedUpdate = true; }
    bool IsNeedUpdate() const { return m_NeedUpdate; }
    void RebuildDisplay();
    void UpdateOccupied(simTerritoryCell* cell) const;
    void RedrawTerrainMapForCell(const simTerritoryCell* cell) const;
    void ClearAll();

    // The puzzle.
    simTerritoryNode* FindOrCreateNode(const P3f& point, bool snap);
    simTerritoryNode* FindNodeAt(const P2f& point) const;
    void InsertSegment(simTerritoryNode* node, simTerritorySegment* segment);
    void DetachSegment(simTerritoryNode* node, simTerritorySegment* segment);
    simTerritorySegment* NeighbourSegment(const simTerritoryNode* node, const simTerritorySegment* segment,
                                          int32_t flag) const;
    void SplitSegment(simTerritorySegment* segment, const P3f& point);
    void AddSegment(const P3f& start, const P3f& end);
    // -1 when refused (a map edge).
    int32_t RemoveSegment(simTerritorySegment* segment);
    void RebuildCells();
    // False after "ComputeConnectivity() problem": nothing was walked.
    bool ComputeConnectivity(const qkVector<simTerritorySegment*>& segments);
    // False when the walk hit the step limit.
    bool WalkFace(simTerritorySegment* segment, int32_t side, simTerritoryCell* cell);
    bool IsNewFace(simTerritorySegment* segment, int32_t side);
    void CreateDefaultPuzzle();
    void RemoveOrphanCells();
    void DeleteCell(simTerritoryCell* cell);
    void DeleteSegment(simTerritorySegment* segment);
    void DeleteNode(simTerritoryNode* node);
    void AddBoundarySegment(simTerritoryCell* cell, simTerritorySegment* segment, const simTerritoryNode* node);
    float FindNearestNode(const P3f& point, P3f& position, simTerritoryNode*& node) const;
    float FindNearestSegmentPoint(const P3f& point, P3f& position, simTerritorySegment*& segment) const;
    // The segment's direction in the ground plane turned towards the district (+90 degrees for side 0, -90 for
    // side 1), normalised unless its length is 0.
    static P2f GetInwardNormal(const simTerritorySegment* segment, const simTerritoryCell* cell);
    // The district's boundary walk from its first segment, the district on the left: each step gives the
    // segment, the node it arrives at and the segments before and after it; false when the walk does not close.
    struct BoundaryStep
    {
        const simTerritorySegment* m_Previous = nullptr;
        const simTerritorySegment* m_Segment = nullptr;
        const simTerritorySegment* m_Next = nullptr;
        const simTerritoryNode* m_From = nullptr;
        const simTerritoryNode* m_To = nullptr;
    };
    bool WalkBoundary(const simTerritoryCell* cell, qkVector<BoundaryStep>& out) const;
    // Whether the puzzle holds together: lists agree, sides name districts or the outside, every face
    // closes within the step limit, every value is finite.
    bool IsPuzzleConsistent() const;

    const qkVector<simTerritory*>& GetTerritories() const { return m_Territories; }
    const qkVector<simTerritoryCell*>& GetCells() const { return m_Cells; }
    const qkVector<simTerritorySegment*>& GetSegments() const { return m_Segments; }
    const qkVector<simTerritoryNode*>& GetNodes() const { return m_Nodes; }
    simTerritory* AddTerritory();
    float GetCostPerSquareMetre() const { return m_CostPerSquareMetre; }
    void SetCostPerSquareMetre(float cost) { m_CostPerSquareMetre = cost; }
    uint32_t GetCellCounter() const { return m_CellCounter; }
    void SetCellCounter(uint32_t counter) { m_CellCounter = counter; }
    simTerritoryCell* GetSelectedCell() const { return m_SelectedCell; }
    void SetSelectedCell(simTerritoryCell* cell) { m_SelectedCell = cell; }
    int64_t GetWaitPeriod() const { return m_WaitPeriod; }
    bool IsSituationLoading() const { return m_SituationLoading; }
    // The editor's tools: the six mouse actions, the tools that bind them, and the district operations of the
    // territory window and the district palette.
    enum Tool : int32_t
    {
        TOOL_PICK,
        TOOL_PICK_PARCEL,
        TOOL_PAINT,
        TOOL_UNPAINT,
        TOOL_REMOVE_BORDERS,
    };
    static constexpr float REMOVE_SEGMENT_DISTANCE = 800.0f;
    void RegisterEditorActions();
    void SelectTool(Tool tool);
    static bool OnMouseMoveCell(const void* data, void* user);
    static bool OnMouseClickCell(const void* data, void* user);
    static bool OnMouseRightClickCell(const void* data, void* user);
    static bool OnMousePaintCell(const void* data, void* user);
    static bool OnMouseUnpaintCell(const void* data, void* user);
    static bool OnMouseRemoveSegment(const void* data, void* user);
    // The first district containing the ground point under a screen point (none when the pick misses).
    simTerritoryCell* FindCellUnderCursor(const void* data) const;
    simTerritoryCell* FindCellAt(const P2f& point) const;
    void SelectCellAt(const P2f& point);
    // "Player owned parcel": the selected district leaves the player, or joins when adjacent; false, with nothing
    // changed, without a selected district, without a player territory or when it does not border the player's.
    // The need-update flag is set only when the owner changed; the ground's shading is not rebuilt.
    bool TogglePlayerCell();
    // The current territory's position in the territory list; -1 when the list is empty or it is not there.
    int32_t GetCurrentTerritoryIndex() const;
    // No selected district, the need-update flag, and the default input bindings back.
    void CancelCellSelection();
    // The border segment nearest the ground point under the cursor, when it lies strictly within 800 units.
    simTerritorySegment* GetBorderSegmentUnderCursor(const void* data) const;
    // The selected district's required level, values of 4 or more stored as 3.
    void SetSelectedRequiredLevel(int32_t level);
    simTerritory* GetCurrentTerritory() const { return m_CurrentTerritory; }
    void SetCurrentTerritory(simTerritory* territory) { m_CurrentTerritory = territory; }
    // The territory window's "Remove": the territory leaves the list, its districts are released, it is deleted.
    void RemoveTerritory(simTerritory* territory);
    bool IsEditorView() const { return m_EditorView; }
    void SetEditorView(bool on)
    {
        m_EditorView = on;
        SetNeedUpdate();
    }
    bool IsCellInfoShown() const { return m_ShowCellInfo; }
    void SetCellInfoShown(bool on) { m_ShowCellInfo = on; }
    // The debug menu's "Territory - show all cells"; a change raises the need-update flag.
    bool IsAllCellsShown() const { return m_ShowAllCells; }
    // Whether the border ribbon and the debug overlay are drawn: the territory window shown, or the palette.
    bool IsEditorDisplayOn() const;

    // The displays.
    simTerritoryBorderMesh* GetBorderMesh() const { return m_Border; }
    simTerritoryQuadRender* GetQuadRender() const { return m_Quads; }

    // The ground rectangle of the map: x and y from 0 to these.
    float GetMapMaxX() const;
    float GetMapMaxY() const;

private:
    static bool s_TerritoriesSuspended;
    simTerritoryCell* NewCell();
    simTerritorySegment* NewSegment(simTerritoryNode* a, simTerritoryNode* b);
    void ReadSettings();
    // The toggle group "Sim" of the debug menu's second view menu, in the game only.
    void RegisterDebugToggles();
    void GetMapExtent(uint32_t& cellsX, uint32_t& cellsY, float& cellSize) const;
    // Collects the face on the segment's side without assigning; false when it does not close in time.
    bool CollectFace(simTerritorySegment* segment, int32_t side, qkVector<simTerritorySegment*>& out) const;
    bool ReadBlock(qkStreamIO& stream);
    bool WriteBlock(qkStreamIO& stream);
    bool Relink();

    qkVector<simTerritory*> m_Territories;
    qkVector<simTerritoryCell*> m_Cells;
    qkVector<simTerritorySegment*> m_Segments;
    qkVector<simTerritoryNode*> m_Nodes;
    qkVector<simTerritorySegment*> m_ToReconnect;
    qkVector<simTerritoryCell*> m_ToRebuild;
    qkVector<simTerritorySegment*> m_FaceScratch;
    float m_CostPerSquareMetre = 0.1f;
    uint32_t m_CellCounter = 0;
    uint32_t m_SegmentSerial = 0;
    bool m_NeedUpdate = true;
    int64_t m_WaitPeriod = 180000;
    simTerritory* m_CurrentTerritory = nullptr;
    simTerritoryCell* m_SelectedCell = nullptr;
    bool m_SituationLoading = false;
    bool m_EditorView = false;
    bool m_ShowCellInfo = false;
    bool m_ShowAllCells = false;
    simTerritoryBorderMesh* m_Border = nullptr;
    simTerritoryQuadRender* m_Quads = nullptr;
};
