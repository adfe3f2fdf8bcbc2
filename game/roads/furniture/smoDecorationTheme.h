// smoDecorationTheme: one set of street decorations read from a theme file, applied to and removed from the city.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class qkINI;
class smoMobilierSet;

// A theme: the furniture models it swaps for festive ones, the garland supports and garlands it hangs across
// built-up streets, and the decorated trees it puts in the gardens of buildings of each culture (0 suits,
// 1 preppy, 2 allam, 3 lowlife, 4 fringe, 5 bobos). Items a theme adds or takes over carry item kind 8; a
// taken-over item keeps its former kind in its saved kind. The trees it puts in gardens are decoration parts of
// the buildings' customised graphics, which the theme's removal takes away without touching the parts the
// player chose. Its draws come from the process-wide stream.
class smoDecorationTheme
{
public:
    static constexpr int32_t CULTURE_COUNT = 6;

    struct Swap
    {
        proPrototype* m_pSource = nullptr;
        proPrototype* m_pDestination = nullptr;
    };

    // Reads the theme file (found through the virtual file table, else by its name); a file that does not load
    // gives an empty theme. False when it did not load.
    bool Read(const char* file);
    // The swaps ("DECORATION0", ... up to the first missing section or the first without a destination), the
    // supports ("SUPPORT_GUIRLANDE", "type0", ...), the garlands ("GUIRLANDE") and the standing trees
    // ("STANDING_DECORATION_TREE", one list of names per culture).
    void Read(qkINI& ini);

    // The streets, then the gardens of every building with a customised graphic and a culture.
    void Apply();
    // For each furniture set whose segment has a linked entity and when a support is drawn: the swaps, one pair
    // of items in 2 × skip + 2, and the garlands across the street every skip × 4500 units once both kerb edges
    // are reached.
    void ApplyStreets();
    void ApplyStreets(smoMobilierSet& set);
    // The taken-over items get their models and kinds back, the theme's items go, and the gardens lose the
    // theme's trees.
    void Remove();

    // The first pair whose source (or destination) is the prototype, or null.
    const Swap* FindBySource(const proPrototype* prototype) const;
    const Swap* FindByDestination(const proPrototype* prototype) const;

    qkString m_Name;
    qkVector<Swap> m_Swaps;
    qkVector<proPrototype*> m_Spare;
    qkVector<proPrototype*> m_Supports;
    qkVector<proPrototype*> m_Garlands;
    qkVector<proPrototype*> m_StandingTrees[CULTURE_COUNT];
};
