// srdRoadBridgePattern: reading a bridge pattern, its cache form, its costs and the layout of a span.
#include "srdRoadBridgePattern.h"

#include "proSimulationHooks.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "srdRoadParameters.h"

#include <cmath>

namespace {

// Holds the measurements of one kind of bridge and works out from them which parts and pier
// footprints fill a given length. The values arrive through Read from a design file or through
// Serialize from the cache, and both end in IsValid, which Layout asks again because its search
// for a pier count depends on it. The functions at the end put creation, loading, caching and
// deletion into the simulation hook table, so the prototypes can carry a pattern without knowing
// its class. The property set is shared by all patterns and belongs to the property manager.
qpPropertySet<srdRoadBridgePattern>* s_PropertySet = nullptr;

// Indexed by part kind, so the order has to match the kinds that GetPart tells apart.
const char* const s_PartSections[srdBRIDGE_PART_COUNT] = {"BRIDGE_BEGIN", "BRIDGE_DECK", "BRIDGE_PIER",
                                                          "BRIDGE_MAINPIER"};

// A layout longer than this many parts is no bridge any placement asks for; it is refused rather than
// letting a damaged pattern or length fill the memory.
constexpr int64_t s_MaxLayoutParts = 100000;
constexpr float s_MaxPartLength = 1.0e9f;

// The length that a layout with n piers holds before another pier is needed.
float Capacity(int64_t n, int64_t before, int64_t between, float deck, float pier, float mainPier)
{
    // Without piers there is a single run of decks, held to the limit that applies before a first
    // pier.
    if (n == 0)
        return static_cast<float>(before) * deck;
    // Both outer runs hold "before" decks and each of the n - 1 inner runs holds "between". With 2
    // and 2, decks of 1000, piers of 200 and main piers of 300, the capacity is 2000 for no pier,
    // 4200 for one, 8900 for three and 11100 for four.
    const int64_t decks = 2 * before + between * (n - 1);
    // A main pier stands ahead of the third pier, the fifth and so on; Layout places them by the
    // same rule, and the two must agree.
    const int64_t mains = (n - 1) / 2;
    return static_cast<float>(decks) * deck + static_cast<float>(mains) * mainPier + static_cast<float>(n) * pier;
}

void AppendDecks(qkVector<int32_t>& parts, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        parts.push_back(srdBRIDGE_DECK);
}

} // namespace

srdRoadBridgePattern::srdRoadBridgePattern() = default;

const srdRoadBridgePatternElt& srdRoadBridgePattern::GetPart(int32_t kind) const
{
    // The other overload only selects a member and writes nothing, so casting the const away
    // changes no pattern.
    return const_cast<srdRoadBridgePattern*>(this)->GetPart(kind);
}

srdRoadBridgePatternElt& srdRoadBridgePattern::GetPart(int32_t kind)
{
    // The mask brings any number into 0 to 3, so a stray kind still gives a part: 5 gives the
    // deck.
    switch (kind & 3)
    {
    case srdBRIDGE_BEGIN:
        return m_Begin;
    case srdBRIDGE_DECK:
        return m_Deck;
    case srdBRIDGE_PIER:
        return m_Pier;
    default:
        return m_MainPier;
    }
}

qpPropertySet<srdRoadBridgePattern>* srdRoadBridgePattern::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    // The parts' set is fetched first because the aggregations below refer to it; without it no
    // set is made.
    qpPropertySet<srdRoadBridgePatternElt>* part = srdRoadBridgePatternElt::GetPropertySet();
    if (manager == nullptr || part == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_PropertySet)
            return s_PropertySet;
    using P = srdRoadBridgePattern;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<P>);
    set->EnsureRoot();
    set->AddProperty("RoadSegmentType", &P::m_nRoadSegmentType);
    set->AddProperty("BridgeZDecal", &P::m_fDeckHeight);
    set->AddProperty("RoadBufferLength", &P::m_fRoadBufferLength);
    set->AddProperty("MaxBridgeLength", &P::m_fMaxBridgeLength);
    set->AddProperty("MinAltitude", &P::m_fMinAltitude, 0, "Altitude minimum par rapport au terrain");
    set->AddProperty("MinAltitudeBegin", &P::m_fMinAltitudeBegin, 0,
                     "Altitude minimum par rapport au terrain en début et fin de pont");
    set->AddProperty("MaxAltitude", &P::m_fMaxAltitude, 0, "Altitude maximum par rapport au terrain");
    set->AddProperty("AboveCollisionSpace", &P::m_fAboveCollisionSpace, 0,
                     "Hauteur nécessaire au dessus du pont pour la collision avec un autre pont");
    set->AddProperty("BeneathCollisionSpace", &P::m_fBeneathCollisionSpace, 0,
                     "Hauteur nécessaire sous le pont pour la collision avec d'autres objets");
    set->AddProperty("MaxDeckBeforePier", &P::m_nMaxDeckBeforePier);
    set->AddProperty("MaxDeckBetweenPier", &P::m_nMaxDeckBetweenPier);
    set->AddProperty("ConstructionCost", &P::m_fConstructionCost);
    set->AddProperty("UpkeepCost", &P::m_fUpkeepCost);
    set->AddProperty("DestructionCost", &P::m_fDestructionCost);
    // The four parts share one set of properties and are told apart by these path prefixes.
    set->AddAggregation(part, &P::m_Begin, "BEGIN");
    set->AddAggregation(part, &P::m_Deck, "DECK");
    set->AddAggregation(part, &P::m_Pier, "PIER");
    set->AddAggregation(part, &P::m_MainPier, "MAINPIER");
    manager->RegisterClass(set);
    // Remembered only after registration, since the search above accepts the pointer only while
    // the manager lists it.
    s_PropertySet = set;
    return set;
}

bool srdRoadBridgePattern::Read(qkINI& ini)
{
    const char* s = "BRIDGE_STRUCTURE";
    // Each key has a default, so a design file needs to name only the values that differ.
    m_nRoadSegmentType = ini.GetInt(s, "RoadSegmentType", 0);
    m_fDeckHeight = ini.GetFloat(s, "BridgeZDecal", 500.0f);
    m_fRoadBufferLength = ini.GetFloat(s, "RoadBufferLength", 3000.0f);
    m_fMaxBridgeLength = ini.GetFloat(s, "MaxBridgeLength", 20000.0f);
    m_fMinAltitude = ini.GetFloat(s, "MinAltitude", 1000.0f);
    m_fMinAltitudeBegin = ini.GetFloat(s, "MinAltitudeBegin", 1000.0f);
    m_fMaxAltitude = ini.GetFloat(s, "MaxAltitude", 10000.0f);
    m_fAboveCollisionSpace = ini.GetFloat(s, "AboveCollisionSpace", 2000.0f);
    m_fBeneathCollisionSpace = ini.GetFloat(s, "BeneathCollisionSpace", 0.0f);
    m_nMaxDeckBeforePier = ini.GetInt(s, "MaxDeckBeforePier", 2);
    m_nMaxDeckBetweenPier = ini.GetInt(s, "MaxDeckBetweenPier", 2);
    // The three cost keys begin with "Linear" in the design file, unlike their property names.
    m_fConstructionCost = ini.GetFloat(s, "LinearConstructionCost", 5.0f);
    m_fUpkeepCost = ini.GetFloat(s, "LinearUpkeepCost", 1.0f);
    m_fDestructionCost = ini.GetFloat(s, "LinearDestructionCost", 2.0f);
    for (int32_t k = 0; k < srdBRIDGE_PART_COUNT; ++k)
        GetPart(k).Read(ini, s_PartSections[k]);
    // Derived, not read: the shortest span is the two end parts with nothing between them, so it
    // has to follow the reading of the parts.
    m_fMinSpan = 2.0f * m_Begin.m_fLength;
    if (IsValid())
        return true;
    // The values read stay in the pattern; the false result is what tells the caller not to use
    // it.
    qkREPORT(qkERR_CORRUPT_DATA,
             "Bridge pattern: the parts cannot be laid out (a part length negative or not finite, a DECK length "
             "not above 0, MaxDeckBeforePier below 1, MaxDeckBetweenPier below 0, or piers adding no length)");
    return false;
}

// The comparisons are written as negated ranges so that a NaN fails them. A pier width may be
// negative, which Layout treats as no footprint.
bool srdRoadBridgePattern::IsValid() const
{
    // A part longer than any map is damage; it would also make the running sums of a layout overflow.
    for (const srdRoadBridgePatternElt* part : {&m_Begin, &m_Deck, &m_Pier, &m_MainPier})
        if (!(part->m_fLength >= 0.0f && part->m_fLength <= s_MaxPartLength) ||
            !(std::fabs(part->m_fPierWidth) <= s_MaxPartLength))
            return false;
    const float deck = m_Deck.m_fLength;
    if (!(deck > 0.0f) || m_nMaxDeckBeforePier < 1 || m_nMaxDeckBetweenPier < 0)
        return false;
    // Each further pier must add length, or the search for the pier count would not end.
    return m_nMaxDeckBetweenPier > 0 || m_Pier.m_fLength > 0.0f || m_MainPier.m_fLength > 0.0f;
}

// Finds the pier count, then the number of whole decks, then spreads the decks over the runs
// between the piers. A refusal returns 0 with both lists empty; otherwise the result is the length
// the parts really cover, which can differ from the length asked for.
float srdRoadBridgePattern::Layout(float length, qkVector<int32_t>& parts, qkVector<P2f>& piers) const
{
    parts.clear();
    piers.clear();
    const float b = m_Begin.m_fLength;
    const float d = m_Deck.m_fLength;
    const float p = m_Pier.m_fLength;
    const float m = m_MainPier.m_fLength;
    // What is left between the two end parts; a length too short for both, or NaN, is refused by
    // the next test.
    const float r = length - 2.0f * b;
    if (!(r >= 0.0f) || !IsValid())
        return 0.0f;
    const int64_t before = m_nMaxDeckBeforePier;
    const int64_t between = m_nMaxDeckBetweenPier;

    // The smallest pier count whose capacity exceeds the span; equality asks for one more pier.
    int64_t n = 0;
    // With the measurements of the Capacity example, end parts of 500 and a length of 10000, r is
    // 9000: three piers hold 8900, which is too little, so n becomes 4.
    while (!(Capacity(n, before, between, d, p, m) > r))
    {
        if (++n > s_MaxLayoutParts)
            return 0.0f;
    }
    const int64_t mains = n == 0 ? 0 : (n - 1) / 2;
    // The example goes on: 9000 less 800 for four piers and 300 for one main pier leaves 7900,
    // which is 7.9 decks.
    const float decksLength = (r - static_cast<float>(n) * p - static_cast<float>(mains) * m) / d;
    // A pier longer than the span leaves no deck; the count is never negative, and a count beyond any bridge
    // is refused before it is turned into an integer.
    if (!(decksLength <= static_cast<float>(s_MaxLayoutParts)))
        return 0.0f;
    // Rounded down to whole decks, so here 7 decks are laid and 900 of the length stays uncovered.
    int64_t decks = decksLength > 0.0f ? static_cast<int64_t>(decksLength) : 0;
    // There are fewer main piers than piers, so twice n plus the two end parts covers everything
    // besides the decks.
    if (decks + 2 * n + 2 > s_MaxLayoutParts)
        return 0.0f;

    parts.reserve(static_cast<size_t>(decks + 2 * n + 2));
    parts.push_back(srdBRIDGE_BEGIN);
    if (n == 0)
        AppendDecks(parts, decks);
    else
    {
        // n piers separate n + 1 runs. Each run takes the remaining decks divided by the remaining
        // runs, so the later runs receive the surplus: 7 decks over 5 runs become 1, 1, 1, 2, 2.
        int64_t runs = n + 1;
        for (int64_t i = 0; i < n; ++i)
        {
            const int64_t c = decks / runs;
            if (i % 2 == 0 && i != 0)
            {
                // The main pier splits the run in two, and an odd deck goes behind it: a run of 1
                // puts no deck before it and one after.
                AppendDecks(parts, c / 2);
                parts.push_back(srdBRIDGE_MAINPIER);
                AppendDecks(parts, c - c / 2);
            }
            else
                AppendDecks(parts, c);
            parts.push_back(srdBRIDGE_PIER);
            decks -= c;
            --runs;
        }
        AppendDecks(parts, decks);
    }
    parts.push_back(srdBRIDGE_BEGIN);

    // The footprints: centred under spans and piers, at the outer ends under the two abutments.
    float a = 0.0f;
    for (size_t j = 0; j < parts.size(); ++j)
    {
        const srdRoadBridgePatternElt& e = GetPart(parts[j]);
        const float w = e.m_fPierWidth;
        // A part with practically no pier width adds no footprint, so the pier list does not run
        // parallel to the part list.
        if (w >= 0.01f)
        {
            float start = a + (e.m_fLength - w) * 0.5f;
            // With a width of 100 in the example, the first end part gives 0 to 100 and the last,
            // which begins at 8600, gives 9000 to 9100.
            if (parts[j] == srdBRIDGE_BEGIN)
                start = j == 0 ? a : a + b - w;
            piers.push_back(P2f(start, start + w));
        }
        a += e.m_fLength;
    }
    // The covered length, summed in the order of the parts.
    float x = b;
    for (size_t j = 1; j + 1 < parts.size(); ++j)
        x += GetPart(parts[j]).m_fLength;
    return x + b;
}

float srdRoadBridgePattern::GetConstructionCost(float length) const
{
    // The factor applies to one road-scale unit of length: 5 for a length of 10000 at a scale of
    // 1000 costs 50.
    return m_fConstructionCost * length / srdRoadParameters::GetActive().m_RoadScale;
}

float srdRoadBridgePattern::GetUpkeepCost(float length) const
{
    return m_fUpkeepCost * length / srdRoadParameters::GetActive().m_RoadScale;
}

float srdRoadBridgePattern::GetDestructionCost(float length) const
{
    return m_fDestructionCost * length / srdRoadParameters::GetActive().m_RoadScale;
}

bool srdRoadBridgePattern::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, VERSION);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    const uint32_t version = tag.GetVersion();
    // A record newer than this class is refused before any field is touched, as its layout is not
    // known here.
    if (reading && version > VERSION)
        return false;
    bool ok = true;
    // The stream call stands before "&& ok", so every field is still passed through after a
    // failure while the failure is kept.
    auto field = [&](void* value) { ok = stream.Serialize(value, 4, 1) == 1 && ok; };
    // Later additions stand at the front of the record. Reading an older version skips them and
    // leaves those members at the values they had.
    if (version >= 2)
    {
        field(&m_fAboveCollisionSpace);
        field(&m_fBeneathCollisionSpace);
    }
    if (version >= 1)
    {
        field(&m_fConstructionCost);
        field(&m_fUpkeepCost);
        field(&m_fDestructionCost);
    }
    field(&m_nRoadSegmentType);
    field(&m_fDeckHeight);
    field(&m_fRoadBufferLength);
    // The shortest span is stored as well, so reading the cache does not derive it again from the
    // begin part.
    field(&m_fMinSpan);
    field(&m_fMaxBridgeLength);
    field(&m_fMinAltitude);
    field(&m_fMinAltitudeBegin);
    field(&m_fMaxAltitude);
    field(&m_nMaxDeckBeforePier);
    field(&m_nMaxDeckBetweenPier);
    for (int32_t k = 0; k < srdBRIDGE_PART_COUNT && ok; ++k)
        ok = GetPart(k).Serialize(stream) && ok;
    ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
    // The cache bypasses Read, so the same test is repeated before a pattern from it is accepted.
    if (ok && reading && !IsValid())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "Bridge pattern: the cached pattern cannot be laid out");
        return false;
    }
    return ok;
}

namespace {

// Made with plain new and therefore to be released through DeletePattern, which uses the matching
// delete.
srdRoadBridgePattern* CreatePattern()
{
    return new srdRoadBridgePattern;
}

bool LoadPattern(srdRoadBridgePattern& pattern, qkINI& ini)
{
    return pattern.Read(ini);
}

bool SerializePattern(srdRoadBridgePattern& pattern, qkStreamIO& stream)
{
    return pattern.Serialize(stream);
}

void DeletePattern(srdRoadBridgePattern* pattern)
{
    delete pattern;
}

} // namespace

// The five entries are set together: a pattern made through the first needs the others to be
// loaded, cached and deleted.
void srdFillBridgePatternHooks()
{
    proSimulationHooks& hooks = proGetSimulationHooks();
    hooks.m_CreateBridgePattern = CreatePattern;
    hooks.m_LoadBridgePattern = LoadPattern;
    hooks.m_SerializeBridgePattern = SerializePattern;
    hooks.m_DeleteBridgePattern = DeletePattern;
    hooks.m_GetBridgePatternProperties = [] { return srdRoadBridgePattern::GetPropertySet(); };
}

// Clears the same five entries, so an entry added to the filling function has to be added here
// too, or it would stay in the table.
void srdEmptyBridgePatternHooks()
{
    proSimulationHooks& hooks = proGetSimulationHooks();
    hooks.m_CreateBridgePattern = nullptr;
    hooks.m_LoadBridgePattern = nullptr;
    hooks.m_SerializeBridgePattern = nullptr;
    hooks.m_DeleteBridgePattern = nullptr;
    hooks.m_GetBridgePatternProperties = nullptr;
}
