// Tests of bridge patterns: reading them from a design file, the layout of spans with its pier search and
// footprints, the costs, and the prototype cache form.
#include "srdRoadBridgePattern.h"

#include "proPrototype.h"
#include "proSimulationHooks.h"
#include "qkINI.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkXML.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks a bridge pattern from design text, the sample file, property paths and the cache form,
// and what Layout makes of it. Parse turns text into a pattern, and Kinds turns the part list that
// Layout fills into letters, so that expected bridges can be written as strings such as "BDB".
// Write and Read pass a pattern through a binary stream, which lets a test alter or cut the bytes
// in between. The property tests start the property manager first, register the value types before
// looking up paths, and stop it at their end.
srdRoadBridgePattern Parse(const std::string& text, bool* valid = nullptr)
{
    qkINI ini;
    ini.Parse(qkString(text.c_str()), true);
    srdRoadBridgePattern pattern;
    // Read's verdict goes out through valid, but the pattern is returned either way, so a test can
    // also lay out a refused one.
    const bool ok = pattern.Read(ini);
    if (valid != nullptr)
        *valid = ok;
    return pattern;
}

std::string Kinds(const qkVector<int32_t>& parts)
{
    // The letters are indexed by part kind, so their order must follow the kind values: 0
    // abutment, 1 deck, 2 pier, 3 main pier.
    static const char* const names[] = {"B", "D", "P", "M"};
    std::string text;
    for (int32_t kind : parts)
        text += names[kind];
    return text;
}

TEST(srdRoadBridgePattern, ReadingTakesTheKeysAndTheirDefaults)
{
    const srdRoadBridgePattern pattern = Parse("[BRIDGE_STRUCTURE]\nMaxBridgeElt=8\nRoadSegmentType=2\n"
                                               "LinearConstructionCost=7.5\nMaxDeckBetweenPier=3\n"
                                               "[BRIDGE_BEGIN]\nProto=pont_culee\nLength=3000\nPierWidth=300\n"
                                               "[BRIDGE_PIER]\nProto=pont_pile\n");
    // m_nRoadSegmentType, the construction cost and the deck limit come from the text; the checks
    // from the buffer length on mix default values with keys of the part sections.
    EXPECT_EQ(pattern.m_nRoadSegmentType, 2);
    EXPECT_EQ(pattern.m_fConstructionCost, 7.5f);
    EXPECT_EQ(pattern.m_nMaxDeckBetweenPier, 3);
    // Defaults of the reader, some of which differ from the constructor's.
    EXPECT_EQ(pattern.m_fRoadBufferLength, 3000.0f);
    EXPECT_EQ(pattern.m_fMinAltitudeBegin, 1000.0f);
    EXPECT_EQ(pattern.m_nMaxDeckBeforePier, 2);
    EXPECT_EQ(pattern.GetPart(srdBRIDGE_BEGIN).m_Prototype, qkString("pont_culee"));
    EXPECT_EQ(pattern.GetPart(srdBRIDGE_BEGIN).m_fPierWidth, 300.0f);
    EXPECT_EQ(pattern.GetPart(srdBRIDGE_DECK).m_Prototype, qkString(""));
    EXPECT_EQ(pattern.GetPart(srdBRIDGE_DECK).m_fLength, 2000.0f);
    // Equals two abutments of the Length=3000 given above, with nothing between them.
    EXPECT_EQ(pattern.m_fMinSpan, 6000.0f);
    // Costs per road scale (2000).
    EXPECT_FLOAT_EQ(pattern.GetConstructionCost(4000.0f), 15.0f);
    // The text gives neither upkeep nor destruction cost, so both rest on defaults: 1 and 2 per
    // 2000 units, times 4000 / 2000 = 2.
    EXPECT_FLOAT_EQ(pattern.GetUpkeepCost(4000.0f), 2.0f);
    EXPECT_FLOAT_EQ(pattern.GetDestructionCost(4000.0f), 4.0f);
}

// The expected strings follow from parts of 2000 units each. Two abutments take 4000, and the
// remaining length is filled with whole decks, adding piers once the decks allowed without one no
// longer reach.
TEST(srdRoadBridgePattern, LayoutUsesAsFewPiersAsTheDeckLimitsAllow)
{
    const srdRoadBridgePattern pattern;
    const struct
    {
        float length;
        const char* parts;
        // What Layout returns: the length its parts really cover, which may fall short of the
        // request. For 7999, 3999 remain after the abutments and hold one whole deck, so 6000 is
        // covered; for 9000, 5000 remain, and one pier plus trunc(3000 / 2000) = 1 deck gives
        // 8000. Below 4000 not even the abutments fit, and the result is empty.
        float covered;
    } cases[] = {
        {3999.0f, "", 0.0f},
        {4000.0f, "BB", 4000.0f},
        {7999.0f, "BDB", 6000.0f},
        {9000.0f, "BPDB", 8000.0f},
        {24000.0f, "BDPDPDMDPDDB", 24000.0f},
        {-5.0f, "", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        qkVector<int32_t> parts;
        qkVector<P2f> piers;
        EXPECT_EQ(pattern.Layout(c.length, parts, piers), c.covered);
        EXPECT_EQ(Kinds(parts), c.parts);
        // The pattern as constructed lays out piers without giving them footprints, so the list
        // stays empty even for the bridge of 24000 with its four supports.
        EXPECT_TRUE(piers.empty());
    }
}

// Guards the boundary of the pier search: a remaining length equal to the capacity does not end
// it, only a capacity above that length does. Were equality enough, 8000 would give "BDDB", which
// covers the same length without a pier.
TEST(srdRoadBridgePattern, ACapacityEqualToTheSpanAddsAPier)
{
    // R = 8000 − 4000 = 4000 = capacity(0): the search goes on to one pier.
    const srdRoadBridgePattern pattern;
    qkVector<int32_t> parts;
    qkVector<P2f> piers;
    EXPECT_EQ(pattern.Layout(8000.0f, parts, piers), 8000.0f);
    // D = trunc((4000 − 2000) / 2000) = 1; the run before the pier gets 1 / 2 = 0 decks.
    EXPECT_EQ(Kinds(parts), "BPDB");
}

TEST(srdRoadBridgePattern, FootprintsSitCentredUnderPiersAndAtTheOuterEndsUnderTheAbutments)
{
    const srdRoadBridgePattern pattern = Parse("[BRIDGE_STRUCTURE]\nMaxBridgeElt=1\n[BRIDGE_BEGIN]\nPierWidth=300\n"
                                               "[BRIDGE_PIER]\nLength=1000\nPierWidth=400\n");
    // Both lists are outputs of the same call: parts holds kinds in order along the deck, piers
    // holds one start and end distance per footprint.
    qkVector<int32_t> parts;
    qkVector<P2f> piers;
    const float x = pattern.Layout(9000.0f, parts, piers);
    // R = 5000; capacity(1) = 8000 + 1000 > 5000, D = trunc(4000 / 2000) = 2, one before the pier.
    EXPECT_EQ(Kinds(parts), "BDPDB");
    EXPECT_EQ(x, 9000.0f);
    ASSERT_EQ(piers.size(), 3u);
    // The first abutment's footprint starts at the outer end of the bridge, so it runs from 0 to
    // PierWidth = 300, not around the middle of the part.
    EXPECT_EQ(piers[0].x, 0.0f);
    EXPECT_EQ(piers[0].y, 300.0f);
    // The pier follows an abutment and a deck, so it covers 4000 to 5000 with its centre at 4500;
    // its width of 400 puts the footprint at 4300 to 4700.
    EXPECT_EQ(piers[1].x, 4300.0f);
    EXPECT_EQ(piers[1].y, 4700.0f);
    // The last abutment mirrors the first: its footprint ends at the covered length, 8700 to 9000
    // here.
    EXPECT_EQ(piers[2].x, x - 300.0f);
    EXPECT_EQ(piers[2].y, x);
}

// The search for the number of piers ends only if more piers give more capacity, and a deck
// without a positive length cannot fill a remainder. Read reports such patterns as invalid, and
// Layout on them must return at once with nothing.
TEST(srdRoadBridgePattern, PatternsWhoseLayoutWouldNotEndAreRefused)
{
    const char* const refused[] = {
        "[BRIDGE_DECK]\nLength=0\n",
        "[BRIDGE_DECK]\nLength=-2000\n",
        "[BRIDGE_PIER]\nLength=-1\n",
        "[BRIDGE_STRUCTURE]\nMaxDeckBeforePier=0\n",
        "[BRIDGE_STRUCTURE]\nMaxDeckBetweenPier=-1\n",
        "[BRIDGE_STRUCTURE]\nMaxDeckBetweenPier=0\n[BRIDGE_PIER]\nLength=0\n[BRIDGE_MAINPIER]\nLength=0\n",
    };
    for (const char* text : refused)
    {
        SCOPED_TRACE(text);
        bool valid = true;
        const srdRoadBridgePattern pattern = Parse(text, &valid);
        EXPECT_FALSE(valid);
        // Both lists start with an entry, so the empty checks below prove that Layout clears its
        // outputs even when it refuses.
        qkVector<int32_t> parts{1};
        qkVector<P2f> piers{P2f()};
        EXPECT_EQ(pattern.Layout(30000.0f, parts, piers), 0.0f);
        EXPECT_TRUE(parts.empty());
        EXPECT_TRUE(piers.empty());
    }
    // No decks between piers is allowed by itself: each added pier still brings its own length, so
    // the capacity grows. Only together with piers of zero length, the last refused case, would it
    // stand still.
    bool valid = false;
    Parse("[BRIDGE_STRUCTURE]\nMaxDeckBetweenPier=0\n", &valid);
    EXPECT_TRUE(valid);
}

// Serialize works in both directions by the stream's mode, which is why the pattern is not const
// here. Writing is expected to succeed even for a pattern that cannot be laid out, since the
// refusal is tested on the reading side.
std::vector<uint8_t> Write(srdRoadBridgePattern& pattern)
{
    qkStreamBin out;
    out.Create(256);
    out.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(pattern.Serialize(out));
    // Copies just the bytes written so far, up to Tell, and not the whole buffer; the copy
    // outlives the stream.
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.Tell());
}

// Returns Serialize's verdict unchecked, as many callers expect a refusal. The stream reads from
// its own copy of the bytes.
bool Read(const std::vector<uint8_t>& bytes, srdRoadBridgePattern& pattern)
{
    qkStreamBin in;
    in.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    return pattern.Serialize(in);
}

TEST(srdRoadBridgePattern, TheCacheFormReadsBackAndRefusesNewerOrCutRecords)
{
    srdRoadBridgePattern pattern = Parse("[BRIDGE_STRUCTURE]\nMaxBridgeElt=1\nAboveCollisionSpace=1234\n"
                                         "LinearUpkeepCost=3\nMaxDeckBeforePier=3\n[BRIDGE_MAINPIER]\nProto=grand\n"
                                         "Length=4000\nPierWidth=800\n");
    const std::vector<uint8_t> bytes = Write(pattern);
    srdRoadBridgePattern back;
    ASSERT_TRUE(Read(bytes, back));
    EXPECT_EQ(back.m_fAboveCollisionSpace, 1234.0f);
    EXPECT_EQ(back.m_fUpkeepCost, 3.0f);
    EXPECT_EQ(back.m_nMaxDeckBeforePier, 3);
    EXPECT_EQ(back.GetPart(srdBRIDGE_MAINPIER).m_Prototype, qkString("grand"));
    EXPECT_EQ(back.GetPart(srdBRIDGE_MAINPIER).m_fPierWidth, 800.0f);
    // The minimum span has to agree after the round trip as well, though no key in the text sets
    // it.
    EXPECT_EQ(back.m_fMinSpan, pattern.m_fMinSpan);

    // The pattern's header version, then that of the first part record (after the pattern's 15 words).
    const size_t partHeader = 4 + 2 + 15 * 4;
    // The offsets are 0 and 66, so both the pattern's own header and the nested part's header are
    // shown to be checked.
    for (size_t at : {size_t(0), partHeader})
    {
        SCOPED_TRACE(at);
        std::vector<uint8_t> newer = bytes;
        uint32_t header = 0;
        std::memcpy(&header, &newer[at], 4);
        // The top bit must be set for this to be a version header at all; if the record layout
        // moved and the offset hit other data, the test stops here instead of passing by accident.
        ASSERT_NE(header & 0x80000000u, 0u);
        // Adding one makes the version one newer than the code writes and leaves the top bit
        // alone.
        header += 1;
        std::memcpy(&newer[at], &header, 4);
        srdRoadBridgePattern refused;
        EXPECT_FALSE(Read(newer, refused));
    }
    // 3 bytes end inside the first header, 40 end among the pattern's own words, before the first
    // part at 66, and the last cut loses a single byte at the very end.
    for (size_t cut : {size_t(3), size_t(40), bytes.size() - 1})
    {
        SCOPED_TRACE(cut);
        srdRoadBridgePattern refused;
        EXPECT_FALSE(
            Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)), refused));
    }
    // A cached pattern that could not be laid out is refused like one read from a design file.
    srdRoadBridgePattern broken;
    broken.GetPart(srdBRIDGE_DECK).m_fLength = 0.0f;
    srdRoadBridgePattern refused;
    EXPECT_FALSE(Read(Write(broken), refused));
}

// LoadIni has no return value checked here; a refused pattern shows as a null m_BridgePattern. The
// second case differs from the first only by the zero deck length, so that alone makes the
// prototype drop it.
TEST(srdRoadBridgePattern, ThePrototypeKeepsOnlyAPatternItCanLayOut)
{
    vhKeptHooks hooks;
    srdFillBridgePatternHooks();
    const struct
    {
        const char* text;
        bool kept;
    } cases[] = {
        {"[BRIDGE_STRUCTURE]\nMaxBridgeElt=4\n", true},
        {"[BRIDGE_STRUCTURE]\nMaxBridgeElt=4\n[BRIDGE_DECK]\nLength=0\n", false},
        {"[BRIDGE_STRUCTURE]\nRoadSegmentType=1\n", false}, // no "MaxBridgeElt": no pattern
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        qkINI ini;
        ini.Parse(qkString(c.text), true);
        proPrototype prototype;
        prototype.LoadIni(ini);
        EXPECT_EQ(prototype.m_BridgePattern != nullptr, c.kept);
    }
}

} // namespace

namespace {

// Runs the reader and Layout on a real design file, so it needs the data folder that VH_DATA_DIR
// names at build time.
TEST(srdRoadBridgePattern, TheSampleStoneBridgeLaysOutWithItsFourParts)
{
    qkINI ini;
    ASSERT_TRUE(ini.Load(
        qkString((std::string(VH_DATA_DIR) + "/Prototype/design/Unit/Building/Transmitter/bridge_stone.ini").c_str()),
        true, true));
    ASSERT_TRUE(ini.HasKeyWithIncludes("BRIDGE_STRUCTURE", "MaxBridgeElt"));
    srdRoadBridgePattern pattern;
    ASSERT_TRUE(pattern.Read(ini));
    EXPECT_EQ(pattern.m_nRoadSegmentType, 1);
    EXPECT_EQ(pattern.GetPart(srdBRIDGE_MAINPIER).m_Prototype, qkString("bridge_stone_mainpier"));
    qkVector<int32_t> parts;
    qkVector<P2f> piers;
    // The longest bridge: R = 20000; capacity(3) = (4 + 4)·2000 + 3000 + 3000 = 22000 > 20000, seven decks.
    EXPECT_EQ(pattern.Layout(24000.0f, parts, piers), 24000.0f);
    // The three piers and the main pier take 6000 of the 20000, and trunc(14000 / 2000) = 7 decks
    // share the five gaps.
    EXPECT_EQ(Kinds(parts), "BDPDDPDMDPDDB");
    // Two abutments, three piers and one main pier: in this file each support has a footprint.
    EXPECT_EQ(piers.size(), 2u + 3u + 1u);
}

} // namespace

namespace {

TEST(srdRoadBridgePattern, ThePropertiesReachTheFieldsAndThePartsUnderTheirKinds)
{
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();
    qpPropertySet<srdRoadBridgePattern>* set = srdRoadBridgePattern::GetPropertySet();
    ASSERT_NE(set, nullptr);
    // Asking twice must give the same set, so callers may keep the pointer instead of registering
    // the properties again.
    EXPECT_EQ(srdRoadBridgePattern::GetPropertySet(), set);
    srdRoadBridgePattern pattern;
    const struct
    {
        const char* path;
        const char* text;
        // One reader signature serves all rows, so integer fields are converted to float. The
        // values are exactly representable, which makes the plain equality below sound.
        float (*field)(const srdRoadBridgePattern&);
    } cases[] = {
        {"BridgeZDecal", "650", [](const srdRoadBridgePattern& p) { return p.m_fDeckHeight; }},
        {"ConstructionCost", "9.5", [](const srdRoadBridgePattern& p) { return p.m_fConstructionCost; }},
        {"MaxDeckBetweenPier", "3", [](const srdRoadBridgePattern& p) { return float(p.m_nMaxDeckBetweenPier); }},
        {"BEGIN/Length", "2500", [](const srdRoadBridgePattern& p) { return p.GetPart(srdBRIDGE_BEGIN).m_fLength; }},
        {"MAINPIER/PierWidth", "1200",
         [](const srdRoadBridgePattern& p) { return p.GetPart(srdBRIDGE_MAINPIER).m_fPierWidth; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        qpProperty* property = set->FindProperty(c.path);
        ASSERT_NE(property, nullptr);
        // A property belongs to the set, not to an object; GetVariable binds it to this pattern,
        // so FromString writes straight into the pattern's fields.
        qpVariable* variable = property->GetVariable(&pattern);
        ASSERT_NE(variable, nullptr);
        ASSERT_TRUE(variable->FromString(qkString(c.text)));
        EXPECT_EQ(c.field(pattern), std::stof(c.text));
    }
    qpVariable* name = set->FindProperty("DECK/Prototype")->GetVariable(&pattern);
    ASSERT_TRUE(name->FromString(qkString("pont_tablier")));
    EXPECT_EQ(pattern.GetPart(srdBRIDGE_DECK).m_Prototype, qkString("pont_tablier"));
    const qkString* help = set->FindProperty("MaxAltitude")->GetDescription();
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->c_str(), "Altitude maximum par rapport au terrain");
    // The minimum span is not offered for editing under this name, although the pattern has such a
    // field.
    EXPECT_EQ(set->FindProperty("MinSpan"), nullptr);
    qpPropertyManager::Stop();
}

} // namespace

namespace {

// The paths below BRIDGE/BridgePattern exist only while the prototype owns a pattern. The variable
// ENTITY/BridgePattern works as a switch: "1" makes the pattern and "0" removes it, so it has to
// be set before any path inside the pattern is looked up.
TEST(srdRoadBridgePattern, ThePrototypeShowsItsPatternUnderItsPathWhileItHasOne)
{
    vhKeptHooks hooks;
    srdFillBridgePatternHooks();
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();

    proPrototype bridge;
    EXPECT_EQ(bridge.FindVariable("BRIDGE/BridgePattern/DECK/Length"), nullptr);
    ASSERT_TRUE(bridge.FindVariable("ENTITY/BridgePattern")->FromString(qkString("1")));
    ASSERT_NE(bridge.m_BridgePattern, nullptr);
    ASSERT_TRUE(bridge.FindVariable("BRIDGE/BridgePattern/DECK/Length")->FromString(qkString("2500")));
    ASSERT_TRUE(bridge.FindVariable("BRIDGE/BridgePattern/ConstructionCost")->FromString(qkString("9.5")));
    EXPECT_EQ(bridge.m_BridgePattern->GetPart(srdBRIDGE_DECK).m_fLength, 2500.0f);

    // The design file carries the pattern and its parts.
    qkXML document;
    ASSERT_TRUE(bridge.WriteXml(document));
    // This prototype never has the switch set by hand; ReadXml alone must create the pattern
    // before it fills the values.
    proPrototype back;
    ASSERT_TRUE(back.ReadXml(document, "bridge.xml"));
    ASSERT_NE(back.m_BridgePattern, nullptr);
    EXPECT_EQ(back.m_BridgePattern->GetPart(srdBRIDGE_DECK).m_fLength, 2500.0f);
    EXPECT_EQ(back.m_BridgePattern->m_fConstructionCost, 9.5f);

    // Cleared, the pattern and its paths go.
    ASSERT_TRUE(bridge.FindVariable("ENTITY/BridgePattern")->FromString(qkString("0")));
    EXPECT_EQ(bridge.m_BridgePattern, nullptr);
    // The path is looked up afresh, since a variable obtained earlier would refer to a pattern
    // that is gone.
    EXPECT_EQ(bridge.FindVariable("BRIDGE/BridgePattern/DECK/Length"), nullptr);
    qpPropertyManager::Stop();
}

} // namespace
