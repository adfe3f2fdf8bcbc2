// srdRoadBridgePattern: the bridge pattern of a bridge prototype, its limits, costs and the layout of its parts.
#pragma once

#include "P2f.h"
#include "qkVector.h"
#include "srdRoadBridgePatternElt.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
template <class T> class qpPropertySet;

// The part kinds of a bridge, in the pattern's order.
enum : int32_t
{
    srdBRIDGE_BEGIN = 0,
    srdBRIDGE_DECK = 1,
    srdBRIDGE_PIER = 2,
    srdBRIDGE_MAINPIER = 3,
    srdBRIDGE_PART_COUNT = 4,
};

// What a bridge prototype's design file says of its bridges: the four part kinds, the road type of the bridge
// segment, the heights and clearances that placement tests, the deck limits between piers and the linear cost
// factors. Layout fills a span between two abutments with as few piers as the deck limits allow.
class srdRoadBridgePattern : public qpIteratorMaster
{
public:
    static constexpr uint32_t VERSION = 2;

    // The class's properties, with the parts' properties aggregated under "BEGIN", "DECK", "PIER" and
    // "MAINPIER"; registered with the property manager, null without one.
    static qpPropertySet<srdRoadBridgePattern>* GetPropertySet();

    srdRoadBridgePattern();

    // Reads section "BRIDGE_STRUCTURE" and the four part sections. False (reported) when the pattern cannot
    // be laid out: a part length negative, not finite or above 1e9 (a pier width likewise, in size), a DECK
    // length not above 0, fewer than one deck before a pier or fewer than none between piers, or piers that
    // add no length; the fields then keep what was read.
    bool Read(qkINI& ini);
    // Whether the fields describe a pattern whose layout ends; the rules of Read.
    bool IsValid() const;

    // Fills the parts (kinds in order from the start) and the pier footprints (distances along the bridge)
    // for a span of the given length; returns the length covered, 0 with both lists empty when the span is
    // shorter than two abutments or the pattern is not valid.
    float Layout(float length, qkVector<int32_t>& parts, qkVector<P2f>& piers) const;

    // Costs of a bridge of horizontal length L: factor × L / road scale.
    float GetConstructionCost(float length) const;
    float GetUpkeepCost(float length) const;
    float GetDestructionCost(float length) const;

    // The prototype cache form. False for a cut record, one of a newer version, or a pattern read from it
    // that is not valid.
    bool Serialize(qkStreamIO& stream);

    // The part of a kind (0 BEGIN, 1 DECK, 2 PIER, 3 MAINPIER; taken modulo 4).
    const srdRoadBridgePatternElt& GetPart(int32_t kind) const;
    srdRoadBridgePatternElt& GetPart(int32_t kind);

    int32_t m_nRoadSegmentType = 0;
    float m_fDeckHeight = 500.0f;
    float m_fRoadBufferLength = 2000.0f;
    float m_fMinSpan = 4000.0f;
    float m_fMaxBridgeLength = 20000.0f;
    float m_fMinAltitude = 1000.0f;
    float m_fMinAltitudeBegin = 400.0f;
    float m_fMaxAltitude = 10000.0f;
    float m_fAboveCollisionSpace = 2000.0f;
    float m_fBeneathCollisionSpace = 0.0f;
    int32_t m_nMaxDeckBeforePier = 2;
    int32_t m_nMaxDeckBetweenPier = 2;
    float m_fConstructionCost = 5.0f;
    float m_fUpkeepCost = 1.0f;
    float m_fDestructionCost = 2.0f;
    srdRoadBridgePatternElt m_Begin;
    srdRoadBridgePatternElt m_Deck;
    srdRoadBridgePatternElt m_Pier;
    srdRoadBridgePatternElt m_MainPier;
};

// The prototype loader's bridge-pattern entries (proSimulationHooks): made, read from a design file, published,
// carried through the cache and deleted here. The programs fill them in their composition, since prototypes
// load before the simulation controller exists.
void srdFillBridgePatternHooks();
void srdEmptyBridgePatternHooks();
