// simTerritory: a territory, the set of districts that one owner holds.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class simPlayer;
class simTerritoryCell;

// A territory of one kind (0 Brigand, 1 Fief, 2 Invasion, 3 Player) with the districts it owns; it does not
// own the districts. The player territory reports its district count to the scoring feed on every change.
class simTerritory
{
public:
    enum : int32_t
    {
        KIND_BRIGAND = 0,
        KIND_FIEF = 1,
        KIND_INVASION = 2,
        KIND_PLAYER = 3,
    };
    static constexpr uint32_t DEFAULT_COLOUR = 0xC8FFFFFFu;

    // Appends the district when absent; the acting player, when known, goes with the scoring feed.
    void AddCell(simTerritoryCell* cell, const simPlayer* player = nullptr);
    void RemoveCell(simTerritoryCell* cell, const simPlayer* player = nullptr);
    bool HasCell(const simTerritoryCell* cell) const;
    // True without districts, or when one of its districts borders the given one.
    bool IsAdjacentToCell(const simTerritoryCell* cell) const;
    // Clears the owner of each district, leaving the lists as they are.
    void ReleaseCells();
    void SetName(const char* name) { m_Name = name; }

    int32_t m_Kind = KIND_PLAYER;
    qkString m_Name = "NEW_TERRITORY";
    uint32_t m_Colour = DEFAULT_COLOUR;
    qkVector<simTerritoryCell*> m_Cells;

    // Saved district identifiers, kept from the reading of a situation until its link step.
    qkVector<uint32_t> m_LoadCells;

private:
    void ReportCount(const simPlayer* player) const;
};
