// entWorldEditCommand: one world edit as game command 13: its kind and that edit's parameters.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "PosingRoadPiece.h"
#include "entFootprintRect.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "srdRoadSubPiece.h"
#include "tcBrushStroke.h"

#include <cstdint>

class qkStreamIO;

// The edit kinds of command 13, one per world edit function, numbered as they travel (0 is no edit).
enum entWorldEditKind : uint32_t
{
    entEDIT_NONE = 0,
    entEDIT_LAY_ROAD_CHAIN = 1,
    entEDIT_LAY_BRIDGE = 2,
    entEDIT_RETYPE_ROAD_SEGMENT = 3,
    entEDIT_REMOVE_ROAD_SEGMENT = 4,
    entEDIT_LAY_CARPET = 5,
    entEDIT_TRADE_DISTRICT = 6,
    entEDIT_LAY_BORDER = 7,
    entEDIT_PLANT_TREE = 8,
    entEDIT_FLATTEN_TERRAIN = 9,
    entEDIT_BUILD_HOUSING_BLOCK = 10,
    entEDIT_REMOVE_COVERED_ENTITIES = 11,
    entEDIT_DEMOLISH_ROAD_SEGMENT = 12,
    entEDIT_DEMOLISH_CARPET = 13,
    entEDIT_REMOVE_ENTITY = 14,
    entEDIT_APPLY_BRUSH_STROKE = 15,
    entEDIT_TAKE_LOAN = 16,
    entEDIT_RENAME_CITY = 17,
    entEDIT_ORDER_HELICOPTER = 18,
    entEDIT_LAST = entEDIT_ORDER_HELICOPTER,
};

// Everything one world edit needs, so that every machine runs the same edit from the same bytes. The makers
// fill the members their kind uses; Serialize writes and reads the kind (u32), then exactly those members in
// the order the edit function takes them (player first; flags as single bytes, floats and words as 4 bytes,
// lists after their u32 count, strings in the core string form). The carpet and housing-block kinds keep the
// layouts of their records (entWorldEditRecords.h). Reading checks every count against the bytes left, every
// float for a finite number and every prototype index against the prototype table, and refuses (false, the
// command unchanged, a line in the log) what fails or ends early.
class entWorldEditCommand
{
public:
    static entWorldEditCommand LayRoadChain(int32_t player, const qkVector<PosingRoadPiece>& pieces, int32_t roadType,
                                            bool extend, bool keepStart, bool keepTypes, float cost);
    static entWorldEditCommand LayBridge(int32_t player, int32_t prototypeIndex, int32_t roadType,
                                         const srdRoadSubPiece& deck, float cost);
    static entWorldEditCommand RetypeRoadSegment(int32_t player, uint32_t segment, int32_t roadType, float cost);
    static entWorldEditCommand RemoveRoadSegment(int32_t player, uint32_t segment, float cost);
    static entWorldEditCommand LayCarpet(int32_t player, const qkVector<P2f>& polygon, float height,
                                         const qkString& motif, int32_t prototypeIndex, float rotation,
                                         bool removeInside, float cost, uint32_t carpetId);
    static entWorldEditCommand TradeDistrict(int32_t player, const char* district, bool buy, float price);
    static entWorldEditCommand LayBorder(int32_t player, const P3f& from, const P3f& to);
    static entWorldEditCommand PlantTree(int32_t player, int32_t prototypeIndex, const P3f& position, float rotation);
    static entWorldEditCommand FlattenTerrain(int32_t player, const entFootprintRect& footprint, float margin,
                                              float smoothing, float height, float cost);
    static entWorldEditCommand BuildHousingBlock(int32_t player, int32_t prototypeIndex,
                                                 const qkVector<PosingRoadPiece>& roads, int32_t roadType,
                                                 const qkVector<qmMatrix>& houses, const entFootprintRect& block,
                                                 float cost);
    static entWorldEditCommand RemoveCoveredEntities(int32_t player, const PosingRoadPiece& piece, float halfWidth);
    static entWorldEditCommand DemolishRoadSegment(int32_t player, uint32_t segment);
    static entWorldEditCommand DemolishCarpet(int32_t player, uint32_t carpet);
    static entWorldEditCommand RemoveEntity(int32_t player, uint32_t guid);
    static entWorldEditCommand ApplyBrushStroke(const tcBrushStroke& stroke);
    static entWorldEditCommand TakeLoan(int32_t player, float amount);
    static entWorldEditCommand RenameCity(int32_t player, const qkUniString& name);
    static entWorldEditCommand OrderHelicopter(int32_t player, uint32_t building, int32_t order, uint32_t target);

    bool Serialize(qkStreamIO& stream);
    // What a tool calls: through the game-command manager (sent while it records, else run here), or run here
    // when there is no manager. True when sent or run without refusal.
    bool Issue() const;
    // Runs the edit here through its world edit function; the carpet and housing-block kinds at this machine's
    // own price (the one sent, when it differs, is logged). False when the edit refused.
    bool Run() const;
    // The acting player the edit names.
    int32_t GetPlayer() const { return m_Player; }
    // Null when the edit may come from that sender: it names the sender as its player, and the segment,
    // carpet or district it acts on is free or held by the player's territory (a district bought is free, one
    // sold is the player's). Otherwise why not.
    const char* RefusalFor(int32_t sender) const;

    uint32_t m_Kind = entEDIT_NONE;
    int32_t m_Player = 0;
    // Road chains, the housing block's roads, the covered-entities band (one piece).
    qkVector<PosingRoadPiece> m_Pieces;
    int32_t m_RoadType = 0;
    int32_t m_PrototypeIndex = -1;
    // A segment's, carpet's or entity's serial identifier; the carpet a field uses (0: a new one).
    uint32_t m_Serial = 0;
    // A helicopter's order and the house it flies to.
    int32_t m_Order = 0;
    uint32_t m_Target = 0;
    // Extend, keep start, keep types; remove inside; buy.
    bool m_Flags[3] = {false, false, false};
    float m_Cost = 0.0f;
    // Height (carpet, flatten), rotation (carpet, tree), margin and smoothing (flatten), half width.
    float m_Height = 0.0f;
    float m_Rotation = 0.0f;
    float m_Margin = 0.0f;
    float m_Smoothing = 0.0f;
    srdRoadSubPiece m_Deck;
    qkVector<P2f> m_Polygon;
    qkString m_Text;
    // The city's new name.
    qkUniString m_Name;
    P3f m_From{0.0f, 0.0f, 0.0f};
    P3f m_To{0.0f, 0.0f, 0.0f};
    entFootprintRect m_Rect;
    qkVector<qmMatrix> m_Houses;
    tcBrushStroke m_Stroke;
};
