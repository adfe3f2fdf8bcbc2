// Tests of the territory block: the round trip through a file, the stored five-district situation, older
// block versions and their upgrades, and damaged blocks that fail the load without a hang or a crash.
#include "simTerritoryTestSupport.h"

#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Five districts: two borders across the map, then one more border across the bottom half.
void DrawFive(simTerritoryModule& module)
{
    module.Reset();
    module.AddSegment(P3f(0, 4000, 0), P3f(10000, 4000, 0));
    module.AddSegment(P3f(5000, 0, 0), P3f(5000, 10000, 0));
    // This border stops at the one along x = 5000, so it splits only the lower left quarter, at y
    // = 2000. The districts go from 1 to 2, then 4, then 5.
    module.AddSegment(P3f(0, 2000, 0), P3f(5000, 2000, 0));
}

// Binary mode keeps the bytes free of line-end translation. A file that can't be opened gives an
// empty vector and no error, so a caller that needs the file has to check for that.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes when the function returns, so the bytes are on hand for a ReadFile that
// follows.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes a module's puzzle as an older or a damaged block: the record versions and the faults are chosen.
class OldBlock
{
public:
    // The defaults describe the newest layout without faults. A test changes just the versions or
    // the one fault it is about, so a failed load can be put down to that change.
    struct Options
    {
        uint32_t m_Block = 4;
        uint32_t m_Territory = 12;
        uint32_t m_Cell = 9;
        bool m_NoAngles = false;        // the first node keeps its segments but no angles
        bool m_UnlistedSegment = false; // the first node does not list its first segment
        bool m_SideNamesSegment = false;
        bool m_NanPoint = false;
        bool m_LoopingNode = false;         // a node lists the same segment twice: its faces never close
        // Only the pointer is kept, so the text must outlive the call to Bytes().
        const char* m_Identifier = nullptr; // replaces the first district's identifier text
        uint32_t m_Colour = 0x12345678;
    };

    // Numbering has to come before Bytes(), which looks up the number of each object it writes.
    // The module is held by reference and must outlive this object and stay unedited until the
    // block is written; the options are copied.
    OldBlock(const simTerritoryModule& module, const Options& options) : m_Module(module), m_Options(options)
    {
        Number(module);
    }

    // Writes the block front to back: header, counter, then territories, districts, segments and
    // nodes, each group led by its count. Fields that a version lacks are left out, and fields
    // that carry nothing for the tests are written as zeros, so that what follows sits where a
    // reader of that version looks for it. Call it once for each object, because the bytes are
    // appended to m_Bytes, which is not cleared.
    std::vector<uint8_t> Bytes()
    {
        const Options& o = m_Options;
        Header(o.m_Block);
        // Versions 4 and 3 both have four bytes here, a float cost in one and a zero in the other;
        // older versions have nothing. The counter follows from version 2 on.
        if (o.m_Block == 4)
            F32(m_Module.GetCostPerSquareMetre());
        if (o.m_Block == 3)
            U32(0);
        if (o.m_Block >= 2)
            U32(m_Module.GetCellCounter());
        U32(uint32_t(m_Module.GetTerritories().size()));
        for (const simTerritory* t : m_Module.GetTerritories())
        {
            Header(o.m_Territory);
            // Territories of version 1 carry no number, so nothing else in such a block can refer
            // to them.
            if (o.m_Territory >= 2)
                U32(Id(t));
            U32(uint32_t(t->m_Kind));
            String(t->m_Name.c_str());
            if (o.m_Territory < 6)
                U32(0);
            if (o.m_Territory < 3)
                U32(0);
            U32(o.m_Colour);
            if (o.m_Territory < 8)
            {
                U32(0);
                String("");
            }
            if (o.m_Territory < 12)
                U8(0);
            if (o.m_Territory == 1)
                U8(0), U8(0);
            if (o.m_Territory >= 4 && o.m_Territory <= 11)
                U8(0), U32(0), U32(0);
            if (o.m_Territory < 8)
                U8(0);
            // From version 4 on a territory lists its own districts. In older ones the link
            // survives only as the owner stored with each district.
            if (o.m_Territory >= 4)
            {
                U32(uint32_t(t->m_Cells.size()));
                for (const simTerritoryCell* c : t->m_Cells)
                    U32(Id(c));
            }
            if (o.m_Territory >= 5)
                U32(0);
            if (o.m_Territory >= 6)
                U32(0);
            if (o.m_Territory >= 5 && o.m_Territory <= 11)
                U32(0), U32(0), U8(0), U8(0), U32(0), U32(0), U32(0), U32(0);
            if (o.m_Territory >= 7 && o.m_Territory <= 11)
                U8(0);
            End();
        }
        // A version 0 block ends after its territories, with the closing mark of the block itself.
        if (o.m_Block < 1)
        {
            End();
            return m_Bytes;
        }
        U32(uint32_t(m_Module.GetCells().size()));
        bool first = true;
        for (const simTerritoryCell* c : m_Module.GetCells())
        {
            Header(o.m_Cell);
            // Fields from version 3 and up stand before the district's number, the newest first,
            // while the area and bounds of versions 1 and 2 come after the segment list. Moving a
            // line here would shift everything behind it.
            if (o.m_Cell >= 9)
                U32(c->m_RequiredLevel);
            if (o.m_Cell >= 8)
            {
                F32(c->m_Cost);
                String(c->m_Name.c_str());
            }
            if (o.m_Cell >= 7)
                U8(0);
            if (o.m_Cell >= 6)
                U32(0);
            if (o.m_Cell >= 5)
                U32(0), U8(0), U32(0), U32(0);
            if (o.m_Cell >= 4)
                U32(0);
            if (o.m_Cell >= 3)
                U8(c->m_Blocked);
            U32(Id(c));
            U32(uint32_t(c->m_Polygon.size()));
            for (const P2f& p : c->m_Polygon)
            {
                // With the fault on, each x of the first district's polygon becomes NaN while y
                // stays as it was.
                F32(first && o.m_NanPoint ? std::numeric_limits<float>::quiet_NaN() : p.x);
                F32(p.y);
            }
            String(first && o.m_Identifier != nullptr ? o.m_Identifier : c->m_Identifier.c_str());
            U8(0);
            // Numbers start at 1, which leaves 0 free to mean no owner.
            U32(c->m_Owner != nullptr ? Id(c->m_Owner) : 0);
            U32(uint32_t(c->m_Segments.size()));
            for (const simTerritorySegment* s : c->m_Segments)
                U32(Id(s));
            if (o.m_Cell >= 1)
                F32(c->m_Area);
            if (o.m_Cell >= 2)
                F32(c->m_Bounds.xmin), F32(c->m_Bounds.ymin), F32(c->m_Bounds.xmax), F32(c->m_Bounds.ymax);
            End();
            first = false;
        }
        U32(uint32_t(m_Module.GetSegments().size()));
        first = true;
        for (const simTerritorySegment* s : m_Module.GetSegments())
        {
            Header(0);
            U32(Id(s));
            U32(Id(s->m_NodeA));
            U32(Id(s->m_NodeB));
            // A side is written as a district's number, as 0 for none, or as 0xFFFFFFFF for
            // Outside(), which must be tested first because it has no number to look up. The fault
            // writes the segment's own number instead: a number that exists in the block but
            // belongs to the wrong kind of object.
            for (const simTerritoryCell* side : s->m_Side)
            {
                if (first && o.m_SideNamesSegment && simTerritorySegment::IsValidSide(side))
                    U32(Id(s));
                else
                    U32(side == simTerritorySegment::Outside() ? 0xFFFFFFFFu : side != nullptr ? Id(side) : 0);
            }
            End();
            first = false;
        }
        U32(uint32_t(m_Module.GetNodes().size()));
        first = true;
        for (const simTerritoryNode* n : m_Module.GetNodes())
        {
            Header(0);
            U32(Id(n));
            // The faults are made in copies, so the module stays whole and can be written again
            // for the next case.
            std::vector<const simTerritorySegment*> segments(n->m_Segments.begin(), n->m_Segments.end());
            std::vector<float> angles(n->m_Angles.begin(), n->m_Angles.end());
            // The angle goes with its segment, so both lists stay equally long and the missing
            // entry is the only fault.
            if (first && o.m_UnlistedSegment)
                segments.erase(segments.begin()), angles.erase(angles.begin());
            // The last entry becomes a second copy of the first. The counts still agree, so the
            // damage shows only when the faces are followed.
            if (first && o.m_LoopingNode)
                segments.back() = segments.front();
            // The segments stay listed, so the two counts, written separately below, no longer
            // agree.
            if (first && o.m_NoAngles)
                angles.clear();
            U32(uint32_t(angles.size()));
            for (float a : angles)
                F32(a);
            F32(n->m_Position.x), F32(n->m_Position.y), F32(n->m_Position.z);
            U32(uint32_t(segments.size()));
            for (const simTerritorySegment* s : segments)
                U32(Id(s));
            End();
            first = false;
        }
        End();
        return m_Bytes;
    }

private:
    // One run of numbers covers all four kinds, so no two objects share a number. With one
    // territory, two districts, seven segments and six nodes, the territory is 1, the districts 2
    // and 3, the segments 4 to 10 and the nodes 11 to 16.
    void Number(const simTerritoryModule& module)
    {
        uint32_t next = 1;
        for (const simTerritory* t : module.GetTerritories())
            m_Ids[t] = next++;
        for (const simTerritoryCell* c : module.GetCells())
            m_Ids[c] = next++;
        for (const simTerritorySegment* s : module.GetSegments())
            m_Ids[s] = next++;
        for (const simTerritoryNode* n : module.GetNodes())
            m_Ids[n] = next++;
    }
    // Throws for an object that Number() did not see, null and Outside() among them, so callers
    // handle those first.
    uint32_t Id(const void* object) { return m_Ids.at(object); }
    // Copies the value as it lies in memory, so the block has the byte order of the machine that
    // runs the test.
    void Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        m_Bytes.insert(m_Bytes.end(), b, b + n);
    }
    void U32(uint32_t v) { Raw(&v, 4); }
    void U8(uint8_t v) { Raw(&v, 1); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void F32(float v) { Raw(&v, 4); }
    // The length counts the closing zero: an empty text is written as length 1 and one zero byte,
    // and "C" as length 2 and two bytes.
    void String(const char* text)
    {
        U32(uint32_t(std::strlen(text) + 1));
        Raw(text, std::strlen(text) + 1);
    }
    // Six bytes open each record: the version with its top bit set, so that 4 becomes 0x80000004,
    // then a two-byte mark. End() closes the record with a different mark.
    void Header(uint32_t version)
    {
        U32(version | 0x80000000u);
        U16(0xBEBE);
    }
    void End() { U16(0xEDED); }

    const simTerritoryModule& m_Module;
    Options m_Options;
    std::map<const void*, uint32_t> m_Ids;
    std::vector<uint8_t> m_Bytes;
};

// What a loaded module must show of the one it was saved from.
void ExpectSamePuzzle(const simTerritoryModule& a, const simTerritoryModule& b)
{
    // Everything below pairs objects by index, so the sizes must agree before any element is read.
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(a.GetTerritories().size(), b.GetTerritories().size());
    ASSERT_EQ(a.GetCells().size(), b.GetCells().size());
    ASSERT_EQ(a.GetSegments().size(), b.GetSegments().size());
    ASSERT_EQ(a.GetNodes().size(), b.GetNodes().size());
    // The two modules hold different objects, so their pointers can't be compared directly. A
    // district becomes its index, Outside() becomes -1, and null or an unknown pointer becomes -2.
    auto cellIndex = [](const simTerritoryModule& m, const simTerritoryCell* c) -> int {
        if (c == simTerritorySegment::Outside())
            return -1;
        for (size_t i = 0; i < m.GetCells().size(); ++i)
            if (m.GetCells()[i] == c)
                return int(i);
        return -2;
    };
    for (size_t i = 0; i < a.GetTerritories().size(); ++i)
    {
        EXPECT_EQ(a.GetTerritories()[i]->m_Kind, b.GetTerritories()[i]->m_Kind);
        EXPECT_STREQ(a.GetTerritories()[i]->m_Name.c_str(), b.GetTerritories()[i]->m_Name.c_str());
        EXPECT_EQ(a.GetTerritories()[i]->m_Cells.size(), b.GetTerritories()[i]->m_Cells.size());
    }
    for (size_t i = 0; i < a.GetCells().size(); ++i)
    {
        const simTerritoryCell* x = a.GetCells()[i];
        const simTerritoryCell* y = b.GetCells()[i];
        EXPECT_STREQ(x->m_Identifier.c_str(), y->m_Identifier.c_str());
        EXPECT_STREQ(x->m_Name.c_str(), y->m_Name.c_str());
        EXPECT_EQ(x->m_Blocked, y->m_Blocked);
        EXPECT_EQ(x->m_RequiredLevel, y->m_RequiredLevel);
        // Floats are compared exactly, here and below: a value that was stored and read back
        // should return unchanged, so a tolerance would hide a loss.
        EXPECT_EQ(x->m_Cost, y->m_Cost);
        EXPECT_EQ(x->m_Area, y->m_Area);
        EXPECT_EQ(x->m_Segments.size(), y->m_Segments.size());
        ASSERT_EQ(x->m_Polygon.size(), y->m_Polygon.size());
        for (size_t k = 0; k < x->m_Polygon.size(); ++k)
        {
            EXPECT_EQ(x->m_Polygon[k].x, y->m_Polygon[k].x);
            EXPECT_EQ(x->m_Polygon[k].y, y->m_Polygon[k].y);
        }
    }
    for (size_t i = 0; i < a.GetSegments().size(); ++i)
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(cellIndex(a, a.GetSegments()[i]->m_Side[side]), cellIndex(b, b.GetSegments()[i]->m_Side[side]));
    for (size_t i = 0; i < a.GetNodes().size(); ++i)
    {
        const simTerritoryNode* x = a.GetNodes()[i];
        const simTerritoryNode* y = b.GetNodes()[i];
        EXPECT_EQ(x->m_Position.x, y->m_Position.x);
        EXPECT_EQ(x->m_Position.y, y->m_Position.y);
        EXPECT_EQ(x->m_Position.z, y->m_Position.z);
        ASSERT_EQ(x->m_Angles.size(), y->m_Angles.size());
        for (size_t k = 0; k < x->m_Angles.size(); ++k)
            EXPECT_EQ(x->m_Angles[k], y->m_Angles[k]);
    }
}

} // namespace

TEST_F(simTerritoryTest, BlockRoundTripsThroughAFile)
{
    DrawFive(m_Module);
    ASSERT_EQ(m_Module.GetCells().size(), 5u);
    simTerritory* player = m_Module.GetPlayerTerritory();
    simTerritoryCell* bought = CellAt(1000, 1000);
    // Ownership is kept in two places, the district's owner and the territory's list, and the
    // block stores both. Setting only one would leave them disagreeing.
    bought->SetOwner(player);
    player->AddCell(bought);
    bought->m_Name = "Harbour";
    bought->m_RequiredLevel = 2;
    m_Module.GetCells()[1]->m_Blocked = 1;
    // A colour other than the default, so that the check after the load can show that the saved
    // colour is not taken over.
    player->m_Colour = 0xFF00FF00u;

    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("territory"));
    const std::string path = (folder.Path() / "territory.block").string();
    WriteFile(path, Save(m_Module));

    simTerritoryModule loaded(nullptr);
    ASSERT_TRUE(Load(loaded, ReadFile(path)));
    ExpectSamePuzzle(m_Module, loaded);
    EXPECT_TRUE(loaded.IsPuzzleConsistent());
    // The five cells read keep their saved identifiers and leave the saved counter as it was, so that a save made
    // again right after a load writes the same counter.
    EXPECT_EQ(loaded.GetCellCounter(), m_Module.GetCellCounter());
    for (const simTerritory* t : loaded.GetTerritories())
        EXPECT_EQ(t->m_Colour, simTerritory::DEFAULT_COLOUR);
    ASSERT_NE(loaded.GetPlayerTerritory(), nullptr);
    ASSERT_EQ(loaded.GetPlayerTerritory()->m_Cells.size(), 1u);
    EXPECT_STREQ(loaded.GetPlayerTerritory()->m_Cells[0]->m_Name.c_str(), "Harbour");
    EXPECT_EQ(loaded.GetPlayerTerritory()->m_Cells[0]->m_Owner, loaded.GetPlayerTerritory());

    // The loaded puzzle edits like the drawn one.
    loaded.AddSegment(P3f(7000, 4000, 0), P3f(7000, 10000, 0));
    // The new border runs from the one at y = 4000 up to the top edge, so it splits only the upper
    // right district: 5 become 6.
    EXPECT_EQ(loaded.GetCells().size(), 6u);
    EXPECT_TRUE(loaded.IsPuzzleConsistent());
}

TEST_F(simTerritoryTest, StoredFiveDistrictSituationMatchesTheDrawing)
{
    DrawFive(m_Module);
    const std::vector<uint8_t> stored = ReadFile(std::string(VH_FIXTURES_DIR) + "/territory/five_districts.block");
    // An absent file reads as empty, and this tells that apart from a block that differs.
    ASSERT_FALSE(stored.empty());
    // A byte-for-byte comparison: a change in the layout, the numbering, the order of the records
    // or the last bit of a float makes it fail.
    EXPECT_EQ(Save(m_Module), stored);
    simTerritoryModule loaded(nullptr);
    ASSERT_TRUE(Load(loaded, stored));
    ExpectSamePuzzle(m_Module, loaded);
    EXPECT_EQ(loaded.GetCells().size(), 5u);
}

TEST_F(simTerritoryTest, OlderBlockVersionsLoad)
{
    Add(0, 4000, MAX, 4000);
    simTerritory* player = m_Module.GetPlayerTerritory();
    simTerritoryCell* mine = CellAt(1000, 1000);
    mine->SetOwner(player);
    player->AddCell(mine);
    // Set so that the version 2 districts below can show the flag getting lost: their layout has
    // no place for it.
    mine->m_Blocked = 1;

    // Version 0 holds territories only: the link step makes the default puzzle.
    OldBlock::Options zero;
    zero.m_Block = 0;
    zero.m_Territory = 1;
    simTerritoryModule first(nullptr);
    ASSERT_TRUE(Load(first, OldBlock(m_Module, zero).Bytes()));
    // The module had two districts, but the block holds none of them, so one district and the four
    // map edges come from the default puzzle.
    EXPECT_EQ(first.GetCells().size(), 1u);
    EXPECT_EQ(first.GetSegments().size(), 4u);
    EXPECT_EQ(first.GetTerritories().size(), 1u);

    // Version 2 with territories of version 3 (no district list) and districts of version 2 (no blocked
    // byte): below data version 18 the player's list comes back from the owners.
    OldBlock::Options two;
    two.m_Block = 2;
    two.m_Territory = 3;
    two.m_Cell = 2;
    simTerritoryModule second(nullptr);
    // The last argument is the data version of the whole save, separate from the versions inside
    // the block. At 17 the player's list is rebuilt from the owner stored with each district.
    ASSERT_TRUE(Load(second, OldBlock(m_Module, two).Bytes(), 17));
    EXPECT_EQ(second.GetCells().size(), 2u);
    EXPECT_TRUE(second.IsPuzzleConsistent());
    ASSERT_NE(second.GetPlayerTerritory(), nullptr);
    EXPECT_STREQ(second.GetPlayerTerritory()->m_Name.c_str(), "*PLAYER*");
    ASSERT_EQ(second.GetPlayerTerritory()->m_Cells.size(), 1u);
    EXPECT_EQ(second.GetPlayerTerritory()->m_Cells[0]->m_Blocked, 0);
    // Districts store a cost only from version 8 on, so this one was worked out again during the
    // load and has to match the original.
    EXPECT_FLOAT_EQ(second.GetPlayerTerritory()->m_Cells[0]->m_Cost, mine->m_Cost);

    // The same block at data version 18 leaves the player's list empty: the list was not stored.
    simTerritoryModule third(nullptr);
    ASSERT_TRUE(Load(third, OldBlock(m_Module, two).Bytes(), 18));
    EXPECT_TRUE(third.GetPlayerTerritory()->m_Cells.empty());
}

TEST_F(simTerritoryTest, DataVersionBelowFourLeavesTheDefaultPuzzle)
{
    Add(0, 4000, MAX, 4000);
    simTerritoryModule loaded(nullptr);
    // The load succeeds although the two districts in the block are not taken over: below data
    // version 4 a module with the default puzzle is the expected result, not a failure.
    EXPECT_TRUE(Load(loaded, Save(m_Module), 3));
    EXPECT_EQ(loaded.GetCells().size(), 1u);
}

TEST_F(simTerritoryTest, Version21IdentifiersDifferingInCaseAreRenumbered)
{
    DrawFive(m_Module);
    // The first district takes the last one's identifier in small letters.
    std::string last = m_Module.GetCells().back()->m_Identifier.c_str();
    // Skips the five characters of "CELL_" and reads the number behind them.
    const long largest = std::strtol(last.c_str() + 5, nullptr, 10);
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : last)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    OldBlock::Options options;
    // Points into the string last, which must stay alive and unchanged until the blocks with these
    // options are written.
    options.m_Identifier = last.c_str();
    simTerritoryModule loaded(nullptr);
    ASSERT_TRUE(Load(loaded, OldBlock(m_Module, options).Bytes(), 21));
    ASSERT_EQ(loaded.GetCells().size(), m_Module.GetCells().size());
    // With n as the last district's number, the renamed one takes n + 2 and the counter ends at n
    // + 3, one past it. For n = 8 that is CELL_10 and a counter of 11.
    const std::string renamed = "CELL_" + std::to_string(largest + 2);
    EXPECT_EQ(loaded.GetCells()[0]->m_Identifier.c_str(), renamed);
    // Of the two identifiers that differ only in case, the first district's is replaced and the
    // last one's stays.
    EXPECT_STREQ(loaded.GetCells().back()->m_Identifier.c_str(), m_Module.GetCells().back()->m_Identifier.c_str());
    EXPECT_EQ(loaded.GetCellCounter(), uint32_t(largest + 3));

    // At data version 22 nothing changes.
    simTerritoryModule later(nullptr);
    ASSERT_TRUE(Load(later, OldBlock(m_Module, options).Bytes(), 22));
    EXPECT_EQ(later.GetCells()[0]->m_Identifier.c_str(), last);

    // An identifier under six characters is no number.
    options.m_Identifier = "C";
    simTerritoryModule shortName(nullptr);
    // Data version 20 goes through the upgrade too, but "C" clashes with no other identifier and
    // is kept. With nothing renamed, the counter ends at n + 2, one lower than above.
    ASSERT_TRUE(Load(shortName, OldBlock(m_Module, options).Bytes(), 20));
    EXPECT_STREQ(shortName.GetCells()[0]->m_Identifier.c_str(), "C");
    EXPECT_EQ(shortName.GetCellCounter(), uint32_t(largest + 2));
}

TEST_F(simTerritoryTest, DamagedBlocksFailTheLoadAsDamagedSaves)
{
    DrawFive(m_Module);
    struct Case
    {
        const char* m_Name;
        OldBlock::Options m_Options;
    } cases[] = {
        {"a node with segments but no angles",
         [] {
             OldBlock::Options o;
             o.m_NoAngles = true;
             return o;
         }()},
        {"a segment its node does not list",
         [] {
             OldBlock::Options o;
             o.m_UnlistedSegment = true;
             return o;
         }()},
        {"a side naming a segment",
         [] {
             OldBlock::Options o;
             o.m_SideNamesSegment = true;
             return o;
         }()},
        {"a NaN point",
         [] {
             OldBlock::Options o;
             o.m_NanPoint = true;
             return o;
         }()},
        {"a face that never closes",
         [] {
             OldBlock::Options o;
             o.m_LoopingNode = true;
             return o;
         }()},
        {"a newer block",
         [] {
             OldBlock::Options o;
             o.m_Block = 5;
             return o;
         }()},
    };
    for (const Case& c : cases)
    {
        simCaughtReports reports;
        simTerritoryModule loaded(nullptr);
        EXPECT_FALSE(Load(loaded, OldBlock(m_Module, c.m_Options).Bytes())) << c.m_Name;
        EXPECT_TRUE(simCaughtReports::Contains("damaged save")) << c.m_Name;
        // The link step still leaves a whole module.
        EXPECT_TRUE(loaded.IsPuzzleConsistent()) << c.m_Name;
        // One district, not five: nothing of the damaged puzzle is kept, and the module falls back
        // to the default one.
        EXPECT_EQ(loaded.GetCells().size(), 1u) << c.m_Name;
        EXPECT_NE(loaded.GetPlayerTerritory(), nullptr) << c.m_Name;
    }
}

TEST_F(simTerritoryTest, EveryCutOfABlockFailsWithoutACrash)
{
    Add(0, 4000, MAX, 4000);
    const std::vector<uint8_t> whole = Save(m_Module);
    simCaughtReports reports;
    // Tries each shorter length from 0 to one byte less than the whole, so cuts fall between
    // records as well as inside numbers, texts and marks.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        simTerritoryModule loaded(nullptr);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(Load(loaded, cut)) << length;
        EXPECT_TRUE(loaded.IsPuzzleConsistent()) << length;
    }
    // A count far beyond the bytes left is refused before anything is made.
    std::vector<uint8_t> huge = whole;
    const uint32_t count = 0x7FFFFFFF;
    // The offset passes the 6 bytes of the block's header, the 4 of the cost and the 4 of the
    // district counter, so byte 14 starts the count of territories. It is no multiple of 4, and
    // memcpy can write there without an aligned pointer.
    std::memcpy(huge.data() + 6 + 4 + 4, &count, 4);
    simTerritoryModule loaded(nullptr);
    EXPECT_FALSE(Load(loaded, huge));
}

// A block may name a district on a side of a segment that the district's own list lacks (the load does not compare
// the two): here a stretch of the map's edge far from it. A border drawn across that district then rebuilds it,
// and no side of any segment is left naming the district that the rebuild deleted; the edited puzzle saves and
// reads back.
TEST_F(simTerritoryTest, ARebuiltDistrictIsNamedByNoSegmentOnceDeleted)
{
    DrawFive(m_Module);
    simTerritoryCell* corner = CellAt(1000, 1000);
    simTerritoryCell* far = CellAt(9000, 9000);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(far, nullptr);
    // The far district's stretch of the map's edge along y = MAX names the corner district instead.
    simTerritorySegment* edge = nullptr;
    // Finds the top edge between x = 5000 and x = MAX. Comparing floats exactly works here because
    // both nodes lie on the map's edge itself.
    for (simTerritorySegment* segment : far->m_Segments)
        if (segment->m_NodeA->m_Position.y == MAX && segment->m_NodeB->m_Position.y == MAX)
            edge = segment;
    ASSERT_NE(edge, nullptr);
    // The reference changes the segment's own side. The corner district's list is left alone,
    // which makes the mismatch the test needs.
    for (simTerritoryCell*& side : edge->m_Side)
        if (side == far)
            side = corner;

    simTerritoryModule loaded(nullptr);
    ASSERT_TRUE(Load(loaded, Save(m_Module)));
    ASSERT_EQ(loaded.GetCells().size(), 5u);
    // The edit of the territory block's fuzz target, from inside the district across its side at x = 5000.
    loaded.AddSegment(P3f(10, 10, 0), P3f(MAX - 10, 2000, 0));
    // Sides are checked by address against the districts the module still has, so a pointer to a
    // deleted district is found without being followed.
    const std::set<const simTerritoryCell*> cells(loaded.GetCells().begin(), loaded.GetCells().end());
    for (const simTerritorySegment* segment : loaded.GetSegments())
        for (const simTerritoryCell* side : segment->m_Side)
            EXPECT_TRUE(side == simTerritorySegment::Outside() || cells.count(side) == 1)
                << "segment " << segment->m_Serial << " names a district the module no longer has";
    EXPECT_TRUE(loaded.IsPuzzleConsistent());

    simTerritoryModule again(nullptr);
    ASSERT_TRUE(Load(again, Save(loaded)));
    EXPECT_EQ(again.GetCells().size(), loaded.GetCells().size());
}

// A district whose corners lie far apart, as a block may place the nodes, keeps a finite area, so that the block
// the module writes of it reads back.
TEST_F(simTerritoryTest, ADistrictOfFarFlungCornersWritesABlockThatReadsBack)
{
    DrawFive(m_Module);
    simTerritoryCell* corner = CellAt(1000, 1000);
    ASSERT_NE(corner, nullptr);
    // Finite in itself, but the width of 2 * far is 6e38, above the largest float of about 3.4e38,
    // so an area worked out in float would become infinite.
    const float far = 3.0e38f;
    corner->m_Polygon = {P2f(-far, -far), P2f(far, -far), P2f(far, far), P2f(-far, far), P2f(-far, -far)};
    corner->UpdateGeometry();
    // The area stops at the largest float instead of becoming infinite, and the cost worked out
    // from it must be finite too.
    EXPECT_EQ(corner->m_Area, std::numeric_limits<float>::max());
    corner->ResetCost(1.0f);
    EXPECT_TRUE(std::isfinite(corner->m_Cost));

    const std::vector<uint8_t> bytes = Save(m_Module);
    simTerritoryModule loaded(nullptr);
    ASSERT_TRUE(Load(loaded, bytes));
    ASSERT_EQ(loaded.GetCells().size(), 5u);
    // Saving the loaded module must give the same bytes again, so the extreme area, cost and
    // corners pass through the load unchanged.
    EXPECT_EQ(Save(loaded), bytes);
}
