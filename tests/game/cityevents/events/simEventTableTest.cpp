// Tests of the city events: the event files and their effects, the table's order and names, a prototype's event
// list from its design file and its cache block, and a building's influence on a layer with an event.
#include "simEventTable.h"
#include "fwkTestSupport.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "simEvent.h"
#include "simEventEffect.h"
#include "simEvents.h"
#include "simTransmitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for the city event tests: a test either writes event files into the folder of its own
// that the base class gives it and loads them, or adds events straight to the table from text. The
// table is then asked by index or by name, and the events it returns are checked for their
// effects. Prototype lists are given no table, so they find their events through the one that
// simEventTable::Get() returns, which is the fixture's own m_Table while a test runs.
class simEventTableTest : public fwkFolderTest
{
protected:
    // Writes the files (name, text) into the folder "events" and loads it.
    uint32_t Load(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, text] : files)
            Write("events/" + name, text);
        // Gives back the number of events loaded. A further call on the same table replaces the
        // earlier events instead of adding to them, so a test may load several times.
        return m_Table.LoadEventFiles("events\\");
    }
    // Records a failure for a missing index and goes on with an empty event, so callers can use
    // the result without a null check. ASSERT_NE can't be used here, because it returns without a
    // value.
    const simEvent& Event(uint32_t index)
    {
        const simEvent* event = m_Table.GetEvent(int32_t(index));
        EXPECT_NE(event, nullptr);
        // Static because the function returns a reference, which must outlive the call.
        static const simEvent s_None;
        return event != nullptr ? *event : s_None;
    }

    simEventTable m_Table;
};

// What counts is that a layer or demography key is present, not that its name is known: in the
// third case layer=nothing still makes a third effect. In the second case the missing EFFECT1 ends
// the reading, so EFFECT2 is not reached. A layer in #DEFAULT does not count for EFFECT0.
TEST_F(simEventTableTest, TheEffectsOfAFileAreReadUpToTheFirstSectionWithoutLayerOrDemography)
{
    const struct
    {
        const char* m_Text;
        uint32_t m_Effects;
    } cases[] = {
        {"[EFFECT0]\nintensity=2\nradius=3\n", 0},
        {"[EFFECT0]\nlayer=safety\n[EFFECT2]\nlayer=health\n", 1},
        {"[EFFECT0]\nlayer=safety\n[EFFECT1]\ndemography=bobos\n[EFFECT2]\nlayer=nothing\n", 3},
        {"[#DEFAULT]\nlayer=land\n[EFFECT0]\nintensity=1\n", 0},
        {"", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        std::filesystem::remove_all(PathOf("events"));
        ASSERT_EQ(Load({{"one.evt", c.m_Text}}), 1u);
        EXPECT_EQ(Event(0).GetEffectCount(), c.m_Effects);
        EXPECT_STREQ(Event(0).m_Name.c_str(), "one");
    }
}

TEST_F(simEventTableTest, AnEffectReadsItsKeysAndKnownNamesOnly)
{
    ASSERT_EQ(Load({{"fire.evt", "[EFFECT0]\nlayer=education\nintensity=2\nradius=0.5\nreset\t= 1\n"
                                 "demography=lowlife\nradiusAttack=700\n"
                                 "[EFFECT1]\nlayer=Safety\nreset=1\ndemography=BOBOS\n"}}),
              1u);
    const simEventEffect* first = Event(0).GetEffect(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_HasLayer, 1);
    EXPECT_EQ(first->m_Layer, 3);
    EXPECT_EQ(first->m_Intensity, 2.0f);
    EXPECT_EQ(first->m_Radius, 0.5f);
    EXPECT_FALSE(first->m_Reset) << "looked up with its tab, which the reader trims off every key it stores";
    EXPECT_EQ(first->m_HasDemography, 1);
    EXPECT_EQ(first->m_Demography, 10);
    EXPECT_EQ(first->m_RadiusAttack, 700.0f);
    // Neither name of this section is known, yet the effect exists, since its keys are there.
    // Unknown names leave the flags at 0 and the numbers at -1.
    const simEventEffect* second = Event(0).GetEffect(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_HasLayer, 0) << "names are compared with their case";
    EXPECT_EQ(second->m_Layer, -1);
    EXPECT_FALSE(second->m_Reset) << "reset without its tab is not read";
    qkINI written;
    written.Parse(qkString("[EFFECT0]\nlayer=land\nreset=1\n"), false);
    EXPECT_FALSE(written.GetBool("EFFECT0", "reset\t", false));
    EXPECT_TRUE(written.GetBool("EFFECT0", "reset", false)) << "the key is there without the tab";
    EXPECT_EQ(second->m_HasDemography, 0);
    EXPECT_EQ(second->m_Demography, -1);
    EXPECT_EQ(Event(0).FindLayerEffect(3), first);
    // The two effects hold layers 3 and -1, so a search for layer 1 finds none.
    EXPECT_EQ(Event(0).FindLayerEffect(1), nullptr);
}

TEST_F(simEventTableTest, FilesAreReadInNameOrderWithoutSubfoldersAndFoundByAnyCase)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // Without this the second round would only overwrite files that are already there, and the
        // changed order of writing would test nothing.
        std::filesystem::remove_all(PathOf("events"));
        // Written in a different order each round: the indices do not follow the folder.
        if (round == 0)
            Load({{"Parade.evt", ""}, {"fire.evt", ""}, {"Bank.evt", ""}, {"deep/Storm.evt", ""}, {"x.ini", ""}});
        else
            Load({{"Bank.evt", ""}, {"deep/Storm.evt", ""}, {"fire.evt", ""}, {"x.ini", ""}, {"Parade.evt", ""}});
        // Three of the five files count: x.ini has another extension and Storm lies in a
        // subfolder.
        ASSERT_EQ(m_Table.GetEventCount(), 3u);
        EXPECT_STREQ(Event(0).m_Name.c_str(), "Bank");
        EXPECT_STREQ(Event(1).m_Name.c_str(), "fire");
        EXPECT_STREQ(Event(2).m_Name.c_str(), "Parade");
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Event(i).m_Index, int32_t(i));
        EXPECT_EQ(m_Table.Find(qkString("FIRE")), m_Table.GetEvent(1));
        EXPECT_EQ(m_Table.Find(qkString("parade")), m_Table.GetEvent(2));
        EXPECT_EQ(m_Table.Find(qkString("Storm")), nullptr);
        EXPECT_EQ(m_Table.GetEvent(3), nullptr);
        EXPECT_EQ(m_Table.GetEvent(-1), nullptr);
    }
    EXPECT_EQ(m_Table.LoadEventFiles("missing\\"), 0u) << "a missing folder gives no events";
}

TEST_F(simEventTableTest, OfTwoEventsOfOneNameTheFirstKeepsTheName)
{
    simEvent* first = m_Table.AddEvent(qkString("Fire"), qkString("[EFFECT0]\nlayer=land\n"));
    simEvent* second = m_Table.AddEvent(qkString("FIRE"), qkString(""));
    // The second event still gets an index of its own and stays reachable by it; only the search
    // by name passes it over.
    EXPECT_EQ(second->m_Index, 1);
    EXPECT_EQ(m_Table.Find(qkString("fire")), first);
    EXPECT_EQ(m_Table.GetEvent(1), second);
    EXPECT_EQ(simEventTable::Get(), &m_Table);
}

TEST_F(simEventTableTest, APrototypesListKeepsTheIndicesOfTheEventsItNames)
{
    Load({{"Fire.evt", ""}, {"Festival.evt", ""}});
    qkINI ini;
    // In name order Festival has index 0 and Fire index 1, so this list becomes 1, 1, 0. The
    // unknown Flood is skipped without ending the reading, a repeated event is kept, and event5 is
    // never reached.
    ini.Parse(qkString("[EVENT]\nevent0=Fire\nevent1=fire\nevent2=Flood\nevent3=festival\nevent5=Fire\n"), false);
    simEvents list;
    ASSERT_TRUE(list.LoadIni(ini));
    ASSERT_EQ(list.GetEventCount(), 3u) << "Flood names no event; the list stops at the missing event4";
    EXPECT_EQ(list.GetEvent(0), m_Table.Find(qkString("FIRE")));
    EXPECT_EQ(list.GetEvent(1), list.GetEvent(0)) << "Fire and fire are one event";
    EXPECT_EQ(list.GetEvent(2), m_Table.Find(qkString("Festival")));
    EXPECT_EQ(list.GetEvent(3), nullptr);

    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(list.Serialize(stream));
    // Copied before the stream is read back, as the shortened blocks below are cut from these
    // bytes.
    const std::vector<uint8_t> bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    // Writing leaves the position at the end, so the stream must be rewound before it is read.
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    simEvents back;
    ASSERT_TRUE(back.Serialize(stream));
    ASSERT_EQ(back.GetEventCount(), 3u);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(back.GetEventIndex(k), list.GetEventIndex(k));
    // Every cut of the block is refused and leaves no half list.
    for (size_t cut = 0; cut + 1 < bytes.size(); ++cut)
    {
        qkStreamBin in;
        // A cut of 0 leaves the stream as constructed, which covers reading from an empty stream.
        if (cut > 0)
        {
            ASSERT_TRUE(in.CreateCopy(bytes.data(), uint32_t(cut)));
        }
        in.SetMode(qkSTREAM_MODE_READ);
        simEvents part;
        EXPECT_FALSE(part.Serialize(in)) << cut;
        EXPECT_EQ(part.GetEventCount(), 0u) << cut;
    }
    // A stored index outside the table gives no event.
    simEvents stray;
    // Adding does not check the index against the table, which holds two events here; the check
    // comes when GetEvent looks it up.
    stray.AddEventIndex(7);
    stray.AddEventIndex(-3);
    EXPECT_EQ(stray.GetEvent(0), nullptr);
    EXPECT_EQ(stray.GetEvent(1), nullptr);
}

TEST_F(simEventTableTest, AnEventScalesTheIntensityAndTheRadiusOfItsLayerOnly)
{
    const simEvent* event =
        m_Table.AddEvent(qkString("School"), qkString("[EFFECT0]\nlayer=education\nintensity=2\nradius=0.5\n"));
    simTransmitter t;
    for (uint32_t k = 0; k < simTransmitter::KindCount; ++k)
    {
        // The impact differs by kind, so an event that made the code read another kind's value
        // would change the intensity. The ranges are alike, which gives one expected radius for
        // all layers tested.
        t.m_Impact[k] = 10.0f + float(k);
        t.m_ImpactByWorker[k] = 1.0f;
        t.m_ImpactRangeMin[k] = 1000.0f;
        t.m_ImpactRangeMinByWorker[k] = 100.0f;
    }
    for (int32_t layer : {0, 1, 3, 5, 16})
    {
        SCOPED_TRACE(layer);
        float plainIntensity = 0.0f;
        float plainRadius = 0.0f;
        // A null event gives the plain influence, the base for the comparison below. With 2
        // workers the radius is 1000 + 2 * 100 = 1200.
        simEvent::ComputeInfluence(nullptr, t, 2.0f, layer, plainIntensity, plainRadius);
        EXPECT_EQ(plainRadius, 1200.0f);
        float intensity = 0.0f;
        float radius = 0.0f;
        simEvent::ComputeInfluence(event, t, 2.0f, layer, intensity, radius);
        // Exact comparison works because scaling by 2 and 0.5 loses no precision in a float. On
        // layer 3 the radius goes from 1200 to 600.
        EXPECT_EQ(intensity, layer == 3 ? 2.0f * plainIntensity : plainIntensity);
        EXPECT_EQ(radius, layer == 3 ? 0.5f * plainRadius : plainRadius);
    }
    // Started at 1 so that a zero afterwards shows that the call wrote it, even when it returns
    // false for a null transmitter.
    float intensity = 1.0f;
    float radius = 1.0f;
    EXPECT_FALSE(simEvent::GetLayerInfluence(event, nullptr, 3, intensity, radius));
    EXPECT_EQ(intensity, 0.0f);
    simEvent::ComputeInfluence(event, t, 2.0f, 17, intensity, radius);
    EXPECT_EQ(radius, 0.0f) << "no such layer";
}

} // namespace
