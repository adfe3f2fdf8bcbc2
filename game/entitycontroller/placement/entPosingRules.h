// entPosingRules: the snapping and validity routines of buildings, bridges, roads, carpet fields and housing blocks.
#pragma once

#include <cstdint>

class entFootprintRect;
class entPosing;

// Placement calls these for modes 0, 1, 9, 10 and 11; they read the placement state and leave in it the snap
// records, the road pieces, the collision and cost lists, the valid flag and the error code. The default
// routines here are the least placement needs to run: the building test is the footprint test, a road chain
// is straight from the last point to the mouse and tested for its slope, a housing block is laid out in the
// dragged rectangle and each lot is given the footprint test, a carpet field or a bridge passes; the full
// rules replace them through entPosing::SetRules.
class entPosingRules
{
public:
    virtual ~entPosingRules() = default;

    // Modes 0, 5, 6 and 7 with an entBuilding ghost: road connection pieces and alignment.
    virtual void SnapBuilding(entPosing& posing);
    // Mode 0: copies the connection pieces into the road pieces and tests the footprint.
    virtual void TestBuildings(entPosing& posing);
    virtual void SnapBridge(entPosing& posing);
    virtual void TestBridge(entPosing& posing);
    virtual void SnapRoad(entPosing& posing);
    virtual void TestRoad(entPosing& posing);
    virtual void SnapCarpetField(entPosing& posing);
    virtual void TestCarpetPolygon(entPosing& posing);
    virtual void SnapHousingBlock(entPosing& posing);
    // Mode 11's test: the block's lots and roads.
    virtual void TestHousingBlock(entPosing& posing);
    // A lot rectangle of a housing block: true when a house may stand there.
    virtual bool TestLot(entPosing& posing, const entFootprintRect& lot);
    // The housing-block lot test: an error code (3, 20, 35, 36, 40) or -1.
    virtual int32_t TestHousingLots(entPosing& posing);
};
