// entWorldEdit: the changes of the world that a player makes, one function per edit kind.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "PosingRoadPiece.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class entFootprintRect;
class proPrototype;
struct srdRoadSubPiece;
struct tcBrushStroke;

// Each edit takes the acting player and every parameter it needs, and reads nothing of the interface (no
// current segment, ghost or panel), so that the game commands can run the same edit on every machine. The cost
// given is booked to the acting player. False when the edit could not be made (no road network, no such
// segment, a bridge prototype without a pattern); nothing is booked then.
class entWorldEdit
{
public:
    // Lays the pieces in order as roads of the type.
    static bool LayRoadChain(int32_t player, const qkVector<PosingRoadPiece>& pieces, int32_t roadType, bool extend,
                             bool keepStart, bool keepTypes, float cost);
    // Lays a bridge of the prototype's pattern as one segment of the type from the deck's start to its end; the
    // pattern lays its parts out for the deck's horizontal length here.
    static bool LayBridge(int32_t player, proPrototype* bridge, int32_t roadType, const srdRoadSubPiece& deck,
                          float cost);
    // Changes the type of the segment of that serial identifier.
    static bool RetypeRoadSegment(int32_t player, uint32_t segment, int32_t roadType, float cost);
    // Removes the segment of that serial identifier, with the passes after a removal.
    static bool RemoveRoadSegment(int32_t player, uint32_t segment, float cost);

    // Placement's edits. Each checks its inputs where it runs and refuses (false, with a log line, nothing
    // changed or booked) an unknown player, a point, height, rotation or cost that is not a finite number, a
    // negative cost or a prototype index outside the table; the cost is taken from the acting player's money
    // and booked to its budget category 0.
    // A ground carpet of the polygon (at least 3 points) with the motif at the height; with a prototype index
    // (-1: none) a building of it at the polygon's mean point, turned by the rotation, placed for the player by
    // the placement command; removeInside first removes the entities inside the polygon that the player may clear (its
    // own, and trees, decorations, features and resources). The forests' trees inside the polygon are cleared in every
    // case, as a road clears those of its band. A carpet's serial identifier (0: none) names an existing carpet, the
    // field a carpet pick chose, which is used instead of a new one while this machine has it. The serial identifier of
    // the carpet laid or used goes to laid when given (0 when the carpets made none).
    static bool LayCarpet(int32_t player, const qkVector<P2f>& polygon, float height, const qkString& motif,
                          int32_t prototypeIndex, float rotation, bool removeInside, float cost, uint32_t carpetId = 0,
                          uint32_t* laid = nullptr);
    // Where LayCarpet puts a carpet's building: at the polygon's mean point on the ground (the height without a
    // terrain), turned by the rotation.
    static qmMatrix CarpetBuildingTransform(const qkVector<P2f>& polygon, float height, float rotation);
    // The district of that identifier is bought (its price paid) or sold (its price earned) by the player.
    static bool TradeDistrict(int32_t player, const char* district, bool buy, float price);
    // A territory border line between two points.
    static bool LayBorder(int32_t player, const P3f& from, const P3f& to);
    // A tree of the prototype at the position (raised to the water when the prototype asks), turned about z.
    static bool PlantTree(int32_t player, int32_t prototypeIndex, const P3f& position, float rotation);
    // Flattens the ground under the footprint (margin, smoothing; a height below 0 levels to the mean).
    static bool FlattenTerrain(int32_t player, const entFootprintRect& footprint, float margin, float smoothing,
                               float height, float cost);
    // A housing block: its roads of the type, one house of the prototype at each transform (placement
    // commands paid within the block's cost, the ground under each lowered to it), the entities inside the block
    // that placement may clear removed. The placement tool sends it whole as game command 14.
    static bool BuildHousingBlock(int32_t player, int32_t prototypeIndex, const qkVector<PosingRoadPiece>& roads,
                                  int32_t roadType, const qkVector<qmMatrix>& houses, const entFootprintRect& block,
                                  float cost);
    // Removes the trees, decorations, features and resources within the half width of a road piece.
    static bool RemoveCoveredEntities(int32_t player, const PosingRoadPiece& piece, float halfWidth);
    // Demolitions by the demolition tool. The segment of that serial identifier goes, its destruction cost (as
    // every machine computes it from the segment) taken from the player's money and booked to the player's
    // budget category 2; the surface carpet of that serial identifier goes, without cost (the same carpet on
    // every machine, where a place in the list need not be).
    static bool DemolishRoadSegment(int32_t player, uint32_t segment);
    static bool DemolishCarpet(int32_t player, uint32_t carpet);
    // Removes one covered entity by its guid (no demolition cost: it is cleared for a placement): a tree, a
    // decoration, a feature, a resource, or one of the player's own entities; another player's is refused.
    static bool RemoveEntity(int32_t player, uint32_t guid);

    // One frame of a terrain brush, or one click: the ground's cells of the brush (heights, soil, splatting,
    // slope overrides) with the terrain's refresh, the forests following a height stroke, the territory told,
    // the trees the tool chose planted (or, for the clear-forest brush, every tree under its circle removed)
    // and, when asked, the buildings under the square turned into demolition sites. Refused (false, nothing
    // changed) for an unknown player or brush, a value that is not a finite number or a footprint that covers
    // no sample; a tree whose prototype or point is bad is skipped.
    static bool ApplyBrushStroke(const tcBrushStroke& stroke);

    // A loan of the amount on the loan book's terms for the player, the amount credited to its money. Refused
    // for an unknown player, an amount that is not a finite number above 0 or beyond what the book still lends.
    static bool TakeLoan(int32_t player, float amount);
    // The city's new name. Refused for an unknown player, a name of no character or of more than 64, and while
    // the city's name is fixed (a scenario forced it).
    static constexpr uint32_t MAX_CITY_NAME = 64;
    static bool RenameCity(int32_t player, const qkUniString& name);

    // The orders of a building's helicopter: its three modes (automatic, directed by the player, waiting at its
    // base, where one away from it flies home), and a flight to a house to act there (the target).
    static constexpr int32_t HELICOPTER_AUTOMATIC = 0;
    static constexpr int32_t HELICOPTER_MANUAL = 1;
    static constexpr int32_t HELICOPTER_STAY_AT_BASE = 2;
    static constexpr int32_t HELICOPTER_GOTO = 3;
    // The helicopter of the building of that identifier given the order. Refused (false, nothing changed) for an
    // unknown player, an unknown order, a building that is missing, another player's or without a helicopter,
    // and a flight whose target is no house.
    static bool OrderHelicopter(int32_t player, uint32_t building, int32_t order, uint32_t target);
};
