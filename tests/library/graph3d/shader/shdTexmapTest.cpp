// Tests of the texture-map records of kinds 1, 2, 3, 5 and 6: the factory, the stored forms written and read
// back through a material slot, the lookups into blends and composites, and refused data: unknown kinds,
// names leaving the material's folder, counts beyond the bytes left and maps nested too deep.
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStringTestReports.h"
#include "shdComposite.h"
#include "shdStdmat.h"
#include "shdStdmatSlot.h"
#include "shdTexmapBitmap.h"
#include "shdTexmapBlend.h"
#include "shdTexmapBlend3.h"
#include "shdTexmapNamed.h"
#include "shdTexmapPlain.h"
#include "shdTexmapUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The bytes a slot holding the map writes.
std::vector<uint8_t> Written(shdStdmatSlot& slot)
{
    // The bytes are copied out before returning because the buffer belongs to the local stream. A
    // refused write shows up as a failed expectation, and whatever was written so far is still
    // returned.
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(slot.Serialize(stream));
    const uint8_t* data = stream.GetBuffer();
    return std::vector<uint8_t>(data, data + stream.GetLength());
}

// A read stream over bytes.
void ReadFrom(qkStreamBin& stream, const std::vector<uint8_t>& bytes)
{
    // Callers pass temporary vectors, so the stream has to hold its own copy of the bytes. The
    // seek puts the position back at byte 0, where the first read must start.
    stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, SEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
}

// Returns the concrete type rather than shdTexmap, so that callers can still fill the kind's own
// fields before the pointer is converted to the base.
template <class Map> std::unique_ptr<Map> Named(const char* name)
{
    auto map = std::make_unique<Map>();
    map->SetName(name);
    return map;
}

std::unique_ptr<shdTexmap> Bitmap(const char* path)
{
    auto map = Named<shdTexmapBitmap>("bitmap");
    map->m_Path = path;
    return map;
}

std::unique_ptr<shdTexmap> Picture(const char* file)
{
    auto map = Named<shdTexmapNamed>("named");
    map->m_FileName = file;
    return map;
}

// A composite holding the map (or nothing), for nesting.
std::unique_ptr<shdTexmap> CompositeOf(std::unique_ptr<shdTexmap> inner)
{
    // A null inner map is pushed as it is and becomes an empty entry.
    auto composite = Named<shdComposite>("nest");
    composite->m_SubMaps.push_back(std::move(inner));
    return composite;
}

} // namespace

TEST(shdTexmapKinds, TheFactoryMakesKindsZeroToSix)
{
    for (uint32_t kind = 0; kind <= 6; ++kind)
    {
        SCOPED_TRACE(kind);
        std::unique_ptr<shdTexmap> map = shdTexmapUtil::Create(kind);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->GetKind(), kind);
    }
    // 7 is the first number past the known kinds and 0xFFFFFFFF the largest a kind word can hold.
    // Both must give a null pointer, not some default map.
    for (uint32_t kind : {7u, 100u, 0xFFFFFFFFu})
        EXPECT_FALSE(shdTexmapUtil::Create(kind)) << kind;
}

// Every kind written by a slot reads back into a fresh slot and writes the same bytes again.
TEST(shdTexmapKinds, EveryKindReadsBackWhatItWrote)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table must capture nothing. Each call
        // builds a new map, since a unique_ptr held in the const table could not be moved into the
        // slot.
        std::unique_ptr<shdTexmap> (*make)();
    };
    // The odd values (0.25, 7, 11, 13 and so on) stand in different fields and array places, so
    // that a field read into the wrong place comes out at another offset when the map is written
    // again. The empty composite entry must keep its place among the four, and the third sub-slot
    // of the three-map blend is marked used while holding only an amount and no map.
    const Case cases[] = {
        {"blend of a bitmap and a plain map",
         [] {
             auto blend = Named<shdTexmapBlend>("blend");
             blend->m_Slots[0].m_Map = Bitmap("a.tga");
             blend->m_Slots[1].m_Map = Named<shdTexmapPlain>("vertex");
             blend->m_Slots[1].m_Amount = 0.25f;
             blend->m_Color1[2] = 0.5f;
             blend->m_Color2[3] = 1.0f;
             return std::unique_ptr<shdTexmap>(std::move(blend));
         }},
        {"plain", [] { return std::unique_ptr<shdTexmap>(Named<shdTexmapPlain>("plain")); }},
        {"named", [] { return Picture("Gradient/fire.tga"); }},
        {"composite with an empty entry",
         [] {
             auto composite = Named<shdComposite>("four");
             composite->m_SubMaps.push_back(Bitmap("a.tga"));
             composite->m_SubMaps.push_back(nullptr);
             composite->m_SubMaps.push_back(Picture("b.tga"));
             composite->m_SubMaps.push_back(Bitmap("c.tga"));
             return std::unique_ptr<shdTexmap>(std::move(composite));
         }},
        {"three-map blend with the middle slot unused",
         [] {
             auto blend = Named<shdTexmapBlend3>("three");
             blend->m_Value = 7;
             blend->m_Block1[1] = 11;
             blend->m_Block2[3] = 13;
             blend->m_Used[0] = 1;
             blend->m_Slots[0].m_Map = Bitmap("a.tga");
             blend->m_Used[2] = 1;
             blend->m_Slots[2].m_Amount = 0.75f;
             return std::unique_ptr<shdTexmap>(std::move(blend));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        shdStdmatSlot slot;
        slot.m_Map = c.make();
        const std::vector<uint8_t> bytes = Written(slot);
        qkStreamBin stream;
        ReadFrom(stream, bytes);
        shdStdmatSlot again;
        ASSERT_TRUE(again.Serialize(stream));
        // The reader has to end exactly at the last byte. Stopping short would leave the next
        // record in a longer stream to be read from the wrong offset.
        EXPECT_EQ(stream.Tell(), stream.GetLength());
        ASSERT_TRUE(again.m_Map);
        EXPECT_EQ(again.m_Map->GetKind(), slot.m_Map->GetKind());
        EXPECT_EQ(again.m_Map->GetName(), slot.m_Map->GetName());
        // This stands in for comparing the fields one by one: what the first read loses or
        // misplaces is missing or moved in the second write.
        EXPECT_EQ(Written(again), bytes);
    }
}

// The named map and the three-map blend as laid out by hand: version words read and not kept, a sub-slot
// stored only when its used byte is set.
TEST(shdTexmapKinds, HandLaidRecordsOfKindsThreeAndSix)
{
    std::vector<uint8_t> b;
    // Appends a word low byte first: 999 is 0x3E7 and becomes E7 03 00 00.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    // Strings are stored as a length that counts the closing zero, then the text with that zero.
    // "n" becomes the word 2 and two bytes, six in all.
    auto str = [&b, &u32](const char* text) {
        u32(uint32_t(std::strlen(text)) + 1);
        b.insert(b.end(), text, text + std::strlen(text) + 1);
    };
    // The map is read directly and not through a slot, so the record starts at the map's name,
    // followed by kind, version and file name, without the slot's own header.
    str("n");
    u32(3);
    u32(999);
    str("sub/fire.tga");
    qkStreamBin stream;
    ReadFrom(stream, b);
    shdTexmapNamed named;
    ASSERT_TRUE(named.Serialize(stream));
    EXPECT_STREQ(named.m_FileName.c_str(), "sub/fire.tga");

    // Kind 6 in order: name, kind, version 555, the value 42, then eight words of which 1 to 4
    // fill m_Block1 and 5 to 8 fill m_Block2. After them each of the three sub-slots has a used
    // byte, directly followed by the slot's data if there is any.
    b.clear();
    str("t");
    u32(6);
    u32(555);
    u32(42);
    for (uint32_t i = 0; i < 8; ++i)
        u32(i + 1);
    b.push_back(0);
    // Any used byte other than 0 announces a sub-slot, and the byte is kept as read, here 2,
    // instead of being turned into 1. The slot that follows is version 100, the amount, and a flag
    // byte of 0 for no map.
    b.push_back(2);
    u32(100);
    const float amount = 0.5f;
    uint32_t bits;
    // Copies the bit pattern of the float; a cast to uint32_t would turn 0.5 into 0.
    std::memcpy(&bits, &amount, 4);
    u32(bits);
    b.push_back(0);
    b.push_back(0);
    qkStreamBin six;
    ReadFrom(six, b);
    shdTexmapBlend3 blend;
    ASSERT_TRUE(blend.Serialize(six));
    EXPECT_EQ(six.Tell(), six.GetLength());
    EXPECT_EQ(blend.m_Value, 42u);
    EXPECT_EQ(blend.m_Block1[0], 1u);
    EXPECT_EQ(blend.m_Block2[3], 8u);
    EXPECT_EQ(blend.m_Used[1], 2u);
    EXPECT_FLOAT_EQ(blend.m_Slots[1].m_Amount, 0.5f);
    EXPECT_FALSE(blend.m_Slots[1].m_Map);
}

// The index given to a lookup counts the maps of the wanted kind and is not the sub-slot's number.
// A bitmap in sub-slot 1 therefore answers to index 0 as long as sub-slot 0 is empty or holds
// another kind, and moves to index 1 once sub-slot 0 has a bitmap too.
TEST(shdTexmapKinds, BlendLookupsSkipEmptySubSlotsAndOtherKinds)
{
    shdTexmapBlend blend;
    EXPECT_FALSE(blend.GetBitmap(0));
    EXPECT_FALSE(blend.HasPlainMap());
    blend.m_Slots[1].m_Map = Bitmap("b.tga");
    EXPECT_EQ(blend.GetBitmap(0), blend.m_Slots[1].m_Map.get());
    EXPECT_FALSE(blend.GetBitmap(1));
    blend.m_Slots[0].m_Map = Bitmap("a.tga");
    EXPECT_EQ(blend.GetBitmap(0), blend.m_Slots[0].m_Map.get());
    EXPECT_EQ(blend.GetBitmap(1), blend.m_Slots[1].m_Map.get());
    blend.m_Slots[0].m_Map = Picture("p.tga");
    EXPECT_EQ(blend.GetNamedMap(0), blend.m_Slots[0].m_Map.get());
    EXPECT_EQ(blend.GetBitmap(0), blend.m_Slots[1].m_Map.get());
    EXPECT_FALSE(blend.HasPlainMap());
    blend.m_Slots[1].m_Map = Named<shdTexmapPlain>("vertex");
    EXPECT_TRUE(blend.HasPlainMap());
    EXPECT_EQ(blend.GetSubMap(shdTexmap::Kind_Plain, 0), blend.m_Slots[1].m_Map.get());
}

TEST(shdTexmapKinds, CompositeAnswersItsBitmapsAndTheMaterialItsCompositeSlot)
{
    auto composite = Named<shdComposite>("c");
    composite->m_SubMaps.push_back(Bitmap("a.tga"));
    composite->m_SubMaps.push_back(nullptr);
    composite->m_SubMaps.push_back(Picture("b.tga"));
    // The count covers all three entries, the empty one included, but GetSubMap hands out only the
    // bitmap. Callers must expect null for an index below the count.
    EXPECT_EQ(composite->GetNbSubMaps(), 3u);
    EXPECT_TRUE(composite->GetSubMap(0));
    EXPECT_FALSE(composite->GetSubMap(1));
    EXPECT_FALSE(composite->GetSubMap(2));
    EXPECT_FALSE(composite->GetSubMap(3));
    shdStdmat material;
    // The material takes the composite over, so the local pointer is null from here on.
    // GetMapKind5 then answers for slot 0 alone: slot 1 has a map of another kind and slot 2 was
    // given none.
    material.m_Slots[0].m_Map = std::move(composite);
    material.m_Slots[1].m_Map = Bitmap("x.tga");
    EXPECT_TRUE(material.GetMapKind5(0));
    EXPECT_FALSE(material.GetMapKind5(1));
    EXPECT_FALSE(material.GetMapKind5(2));
}

// Composites and blends nest 4 deep; a fifth level is refused, whichever maps make it up.
TEST(shdTexmapKinds, MapsNestAtMostFourDeep)
{
    for (uint32_t depth = 1; depth <= 6; ++depth)
    {
        SCOPED_TRACE(depth);
        std::unique_ptr<shdTexmap> map = Bitmap("leaf.tga");
        // Wraps the leaf from the inside out, even levels in a composite and odd ones in a blend.
        // Depth 3 is a composite holding a blend holding a composite holding the bitmap. The leaf
        // is not counted, so depth 4 must still be read.
        for (uint32_t level = 0; level < depth; ++level)
        {
            if (level % 2)
            {
                auto blend = Named<shdTexmapBlend>("blend");
                blend->m_Slots[1].m_Map = std::move(map);
                map = std::move(blend);
            }
            else
                map = CompositeOf(std::move(map));
        }
        shdStdmatSlot slot;
        slot.m_Map = std::move(map);
        qkStreamBin written;
        written.SetMode(qkSTREAM_MODE_WRITE);
        {
            // Neither the result nor the messages of writing are judged, only what reading makes
            // of the bytes. Written() cannot be used here because it expects the write to succeed.
            qkStringTestReports quiet(qkERR_CORRUPT_DATA);
            slot.Serialize(written);
        }
        const uint8_t* data = written.GetBuffer();
        qkStreamBin stream;
        ReadFrom(stream, std::vector<uint8_t>(data, data + written.GetLength()));
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        shdStdmatSlot again;
        EXPECT_EQ(again.Serialize(stream), depth <= shdTexmap::MaxNesting);
        // A message has to appear exactly when the read is refused: none up to the limit, at least
        // one beyond it.
        EXPECT_EQ(reports.Messages().empty(), depth <= shdTexmap::MaxNesting);
    }
}

TEST(shdTexmapKinds, RefusedData)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> (*bytes)();
    };
    const Case cases[] = {
        {"a slot of kind 7",
         [] {
             shdStdmatSlot slot;
             slot.m_Map = Named<shdTexmapPlain>("p");
             std::vector<uint8_t> bytes = Written(slot);
             // Kinds are small numbers stored low byte first, so changing this one byte is enough
             // to turn the word into 7.
             bytes[9] = 7; // the kind word after version, amount and flag
             return bytes;
         }},
        {"a composite counting a billion maps",
         [] {
             shdStdmatSlot slot;
             slot.m_Map = Named<shdComposite>("c");
             std::vector<uint8_t> bytes = Written(slot);
             // An empty composite ends with its count, so the last four bytes are that word, all
             // zero. Setting the top byte to 0x40 makes it 0x40000000, or 1,073,741,824 entries.
             // The 64 bytes added behind it leave something to read, yet far too little for such a
             // count.
             const size_t count = bytes.size() - 4;
             bytes[count + 3] = 0x40;
             bytes.insert(bytes.end(), 64, 0xFF);
             return bytes;
         }},
        {"a composite entry of kind 9",
         [] {
             shdStdmatSlot slot;
             auto composite = Named<shdComposite>("c");
             composite->m_SubMaps.push_back(Bitmap("a.tga"));
             slot.m_Map = std::move(composite);
             std::vector<uint8_t> bytes = Written(slot);
             // The slot's version, amount, flag and kind (13 bytes), the name "c" (6), the kind word, the
             // version and the count: the entry's kind is at 31.
             bytes[31] = 9;
             return bytes;
         }},
        {"a named map leaving the folder",
         [] {
             shdStdmatSlot slot;
             // The path is judged when it is read: Written() expects this map to be written
             // without complaint, and the refusal comes from the slot that loads it.
             slot.m_Map = Picture("../../secret.tga");
             return Written(slot);
         }},
        {"an absolute named map",
         [] {
             shdStdmatSlot slot;
             slot.m_Map = Picture("/etc/picture.tga");
             return Written(slot);
         }},
        {"a blend cut in its second colour",
         [] {
             shdStdmatSlot slot;
             slot.m_Map = Named<shdTexmapBlend>("b");
             std::vector<uint8_t> bytes = Written(slot);
             bytes.resize(bytes.size() - 10);
             return bytes;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        qkStreamBin stream;
        ReadFrom(stream, c.bytes());
        // The collector starts after the bytes have been built, so only messages from the read
        // below are counted.
        qkStringTestReports reports(qkERR_CORRUPT_DATA);
        shdStdmatSlot slot;
        EXPECT_FALSE(slot.Serialize(stream));
        // A record that merely ends too early must be refused but need not be reported under this
        // error code. The case is found by its label, so the text here and in the table must
        // change together.
        if (std::strcmp(c.what, "a blend cut in its second colour") != 0)
        {
            EXPECT_FALSE(reports.Messages().empty());
        }
    }
}
