// Tests of the identifier registers: handing out, finding, forgetting and the saved counters.
#include "entIdRegister.h"
#include "ClassRegisterByID.h"
#include "entBuilding.h"
#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A stand-in for a citizen record: the register only keeps its address and hands out its identifier.
struct TestCitizen
{
    // 0 stands for no identifier yet; the register writes the new one here through the reference
    // it is given.
    uint32_t m_Id = 0;
};
// The pointer serves as an address to store and compare. Nothing may read a citizen through it,
// since a TestCitizen lies behind it.
simCitoyen* AsCitizen(TestCitizen& citizen)
{
    return reinterpret_cast<simCitoyen*>(&citizen);
}

// Builds a counters block by hand, so that the tests can choose the version and the number of
// words: the header, a start mark, the words and an end mark. Three words make 4 + 2 + 12 + 2 = 20
// bytes.
void WriteWords(qkStreamBin& stream, const std::vector<uint32_t>& words, uint32_t header)
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    stream.Write(&header, 4, 1);
    const uint16_t start = 0xBEBE, end = 0xEDED;
    stream.Write(&start, 2, 1);
    for (uint32_t word : words)
        stream.Write(&word, 4, 1);
    stream.Write(&end, 2, 1);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.Seek(0, 0);
    stream.SetMode(qkSTREAM_MODE_READ);
}

} // namespace

TEST(entIdRegister, IdentifiersStartAfterOneThousandPerKindAndAreKept)
{
    entIdRegister ids;
    entBuilding a, b;
    TestCitizen citizen;
    ids.AssignEntityId(&a);
    ids.AssignEntityId(&b);
    // An entity that already has an identifier keeps it: a stays at 1001 although b took 1002 in
    // between.
    ids.AssignEntityId(&a);
    // Citizens have a counter of their own, so 1001 is handed out again here without a clash.
    ids.AssignCitizenId(AsCitizen(citizen), citizen.m_Id);
    EXPECT_EQ(a.GetGuid(), 1001u);
    EXPECT_EQ(b.GetGuid(), 1002u);
    EXPECT_EQ(citizen.m_Id, 1001u);
    EXPECT_EQ(ids.FindEntity(1002), &b);
    EXPECT_EQ(ids.FindCitizen(1001), AsCitizen(citizen));
    EXPECT_EQ(ids.FindEntity(0), nullptr);
    EXPECT_EQ(ids.FindEntity(999), nullptr);
    // Forgetting keeps the guid in the entity and frees the identifier for another.
    ids.UnregisterEntity(&a);
    EXPECT_EQ(ids.FindEntity(1001), nullptr);
    EXPECT_EQ(a.GetGuid(), 1001u);
    entBuilding c;
    // Takes the freed 1001 by hand. Writing c must not register it, or d, which reads the same
    // identifier below, could not be found under it.
    c.SetGuid(1001);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(ids.SerializeEntityId(stream, &c));
    stream.Seek(0, 0);
    stream.SetMode(qkSTREAM_MODE_READ);
    entBuilding d;
    ASSERT_TRUE(ids.SerializeEntityId(stream, &d));
    EXPECT_EQ(ids.FindEntity(1001), &d);
    // Forgets the entries and also sets the counter back, so the next entity would get 1001 again.
    ids.Reset();
    EXPECT_EQ(ids.FindEntity(1001), nullptr);
    EXPECT_EQ(ids.GetEntityCounter(), 1000u);
}

TEST(entIdRegister, AnIdentifierSavedTwiceKeepsItsFirstEntity)
{
    entIdRegister ids;
    entBuilding first, second;
    const uint32_t guid = 4242;
    // Both entities read the same guid and both reads succeed. The second keeps the number in
    // itself, but the register goes on answering with the first.
    for (entBuilding* entity : {&first, &second})
    {
        qkStreamBin stream;
        stream.Write(&guid, 4, 1);
        stream.Seek(0, 0);
        stream.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(ids.SerializeEntityId(stream, entity));
        EXPECT_EQ(entity->GetGuid(), guid);
    }
    EXPECT_EQ(ids.FindEntity(guid), &first);
}

TEST(entIdRegister, TheCountersBlockReadsBothVersionsAndNeverFallsBehindTheRegisteredIdentifiers)
{
    // Version 1 saves the citizen, spare and entity counters in this order. Version 0 has no
    // citizen word, so that counter keeps its starting value of 1000.
    const struct
    {
        const char* m_Case;
        uint32_t m_Header;
        std::vector<uint32_t> m_Words;
        uint32_t m_Citizen, m_Spare, m_Entity;
    } rows[] = {
        {"version 1", 0x80000001u, {5000, 3000, 7000}, 5000, 3000, 7000},
        {"version 0 keeps the citizen counter", 0x80000000u, {3000, 7000}, 1000, 3000, 7000},
        {"a saved counter below a registered guid", 0x80000001u, {1200, 1000, 1001}, 1200, 1000, 9000},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        entIdRegister ids;
        entBuilding registered;
        // 9000 lies above each row's saved entity counter, so the registered guid decides the
        // result.
        registered.SetGuid(9000);
        qkStreamBin id;
        const uint32_t guid = 9000;
        id.Write(&guid, 4, 1);
        id.Seek(0, 0);
        id.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(ids.SerializeEntityId(id, &registered));
        qkStreamBin stream;
        WriteWords(stream, row.m_Words, row.m_Header);
        EXPECT_TRUE(ids.Serialize(stream));
        EXPECT_FALSE(stream.HasDataError());
        EXPECT_EQ(ids.GetCitizenCounter(), row.m_Citizen);
        EXPECT_EQ(ids.GetSpareCounter(), row.m_Spare);
        // A saved 7000 is raised to 9000 and the next entity gets 9001. Taking the saved value as
        // it is would in time hand out 9000 a second time.
        EXPECT_EQ(ids.GetEntityCounter(), std::max(row.m_Entity, 9000u));
        entBuilding fresh;
        ids.AssignEntityId(&fresh);
        EXPECT_EQ(fresh.GetGuid(), std::max(row.m_Entity, 9000u) + 1);
    }
}

TEST(entIdRegister, AWrittenBlockReadsBackAndANewerOneIsRefused)
{
    entIdRegister ids;
    entBuilding a;
    ids.AssignEntityId(&a);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(ids.Serialize(stream));
    // The 12 bytes are the three counters, 4 bytes each.
    EXPECT_EQ(stream.GetLength(), 4u + 2u + 12u + 2u);
    stream.Seek(0, 0);
    stream.SetMode(qkSTREAM_MODE_READ);
    entIdRegister back;
    ASSERT_TRUE(back.Serialize(stream));
    EXPECT_EQ(back.GetEntityCounter(), 1001u);
    qkStreamBin newer;
    // The header says version 2. The block is refused as a whole, and the counters keep their
    // starting values.
    WriteWords(newer, {1, 2, 3, 4}, 0x80000002u);
    entIdRegister refused;
    EXPECT_FALSE(refused.Serialize(newer));
    EXPECT_TRUE(newer.HasDataError());
    EXPECT_EQ(refused.GetEntityCounter(), 1000u);
}

TEST(ClassRegisterByID, AnOwningRegisterDeletesItsObjectsAndRefusedOnesWhenAsked)
{
    ClassRegisterByID<entBuilding> reg;
    reg.SetOwnsObjects();
    reg.SetDeleteRefusedObjects();
    EXPECT_TRUE(reg.Register(5, qkNEW(qkMEM_CAT_DEFAULT, entBuilding)));
    // Refused and deleted: the leak check of the test binary sees any object left.
    EXPECT_FALSE(reg.Register(5, qkNEW(qkMEM_CAT_DEFAULT, entBuilding)));
    // Identifier 0 is refused even when free, as it stands for no object.
    EXPECT_FALSE(reg.Register(0, qkNEW(qkMEM_CAT_DEFAULT, entBuilding)));
    EXPECT_EQ(reg.GetCount(), 1u);
    reg.Clear();
    EXPECT_EQ(reg.FindByID(5), nullptr);
    ClassRegisterByID<entBuilding> plain;
    entBuilding kept;
    EXPECT_TRUE(plain.Register(7, &kept));
    // This register was not told to delete what it refuses, which matters here: the object is a
    // local and is still registered.
    EXPECT_FALSE(plain.Register(7, &kept));
    plain.Clear(); // refers only: the object stays
    EXPECT_EQ(plain.GetCount(), 0u);
}
