// entPosingNetworkRules: placement's rules for roads, bridges and carpet fields, which test against the network.
#pragma once

#include "entPosingRules.h"

// The road chain (mode 9) snaps to segments and the grid and tests its planned pieces against the network, the
// crossroads, the slope and the water; the bridge (mode 1) lays its pattern between the banks and tests its
// pieces and clearances; the carpet field (mode 2) tests its outline's edges. The planned pieces become the
// pieces the click lays (a bridge's as one span from bank to bank), and what they would clear is collected as
// the least rules collect it. Buildings snap to the roads and are tested with their access road; a housing
// block begun on a road is framed along it, its lots keeping the footprint rules.
class entPosingNetworkRules : public entPosingRules
{
public:
    void SnapBridge(entPosing& posing) override;
    void TestBridge(entPosing& posing) override;
    void SnapRoad(entPosing& posing) override;
    void TestRoad(entPosing& posing) override;
    void TestCarpetPolygon(entPosing& posing) override;
    // Buildings turn to a road or lay an access road, which their test checks before the footprint.
    void SnapBuilding(entPosing& posing) override;
    void TestBuildings(entPosing& posing) override;
    // Mode 10 picks a field or an enclosed area; without the carpets' finder the least rules' rectangle stays.
    void SnapCarpetField(entPosing& posing) override;
    // Mode 11: a block begun on a road is framed along it, with the row's house ghost, which its test places.
    void SnapHousingBlock(entPosing& posing) override;
    void TestHousingBlock(entPosing& posing) override;
};
