// Tests of the mesh data file: every version's layout, the refusals of damaged files and the copy.
#include "qgTriMeshdata.h"
#include "qgMeshBytes.h"
#include "qgMeshStreams.h"
#include "qgReportCatch.h"
#include "qkFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

namespace {

// A mesh with every stream filled: three vertices, one triangle and a name.
qgTriMeshdata FullMesh()
{
    qgTriMeshdata mesh;
    // The extent differs by axis, 1 in X, 2 in Y and 0 in Z, so packing meets a flat axis as well
    // as wide ones.
    mesh.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 0), P3f(0, 2, 0)};
    mesh.m_Normals = {P3f(0, 0, 1), P3f(0, 0, 1), P3f(0, 0, 1)};
    mesh.m_Binormals = {P3f(0, 1, 0), P3f(0, 1, 0), P3f(0, 1, 0)};
    mesh.m_Tangents = {P3f(1, 0, 0), P3f(1, 0, 0), P3f(1, 0, 0)};
    // The second vertex's x grows with the set: 0 for set 0, 0.5 for set 1, 1.5 for set 3. The
    // sets can thus be told apart by value and not just by size.
    for (int set = 0; set < qgTriMeshdata::TEXTURE_SET_COUNT; ++set)
        mesh.m_TexCoords[set] = {P2f(0, 0), P2f(0.5f * float(set), 0), P2f(0, 1)};
    mesh.m_Colors = {0xFF102030u, 0xFF405060u, 0x80708090u};
    mesh.m_Indices = {0, 1, 2};
    mesh.m_Name = "QKBuilding";
    return mesh;
}

// The mesh comes by plain reference because Serialize also does the reading and so changes its
// object. The caller names the version, which lets one source mesh be written in any of the
// layouts.
std::string Written(qgTriMeshdata& mesh, uint32_t version)
{
    return qgWrittenBytes([&](qkStreamIO& stream) { mesh.Serialize(stream, version); });
}

// What a version's file carries beyond the streams common to all of them. A false flag means that
// a freshly made mesh gets nothing for that stream.
struct VersionCase
{
    uint32_t m_Version;
    bool m_TexSets2To7;
    bool m_Name;
    bool m_Indices;
};

} // namespace

TEST(qgTriMeshdataTest, EachVersionFillsItsStreams)
{
    // The additions build up: 101 brings texture sets 2 to 7, 102 the name, 104 the indices. 103
    // and 105 hold the same streams as the version before them.
    const VersionCase cases[] = {
        {100, false, false, false}, {101, true, false, false}, {102, true, true, false},
        {103, true, true, false},   {104, true, true, true},   {105, true, true, true},
    };
    for (const VersionCase& c : cases)
    {
        SCOPED_TRACE(c.m_Version);
        qgTriMeshdata source = FullMesh();
        qgReadStream in(Written(source, c.m_Version));
        qgTriMeshdata read;
        // No version is passed when reading: it has to come from the file's own header.
        ASSERT_TRUE(read.Serialize(in.Get()));
        EXPECT_EQ(read.GetFileVersion(), c.m_Version);
        // The read must end exactly at the last byte. A stream left out, or read with a wrong
        // element size, would show here.
        EXPECT_EQ(in.Get().Tell(), in.Get().GetLength());
        EXPECT_EQ(read.m_Positions.size(), 3u);
        EXPECT_EQ(read.m_Normals.size(), 3u);
        EXPECT_EQ(read.m_Binormals.size(), 3u);
        EXPECT_EQ(read.m_Tangents.size(), 3u);
        EXPECT_EQ(read.m_TexCoords[0].size(), 3u);
        EXPECT_EQ(read.m_TexCoords[1].size(), 3u);
        EXPECT_EQ(read.m_Colors, source.m_Colors);
        for (int set = 2; set < qgTriMeshdata::TEXTURE_SET_COUNT; ++set)
            EXPECT_EQ(read.m_TexCoords[set].size(), c.m_TexSets2To7 ? 3u : 0u) << set;
        EXPECT_STREQ(read.m_Name.c_str(), c.m_Name ? "QKBuilding" : "");
        EXPECT_EQ(read.m_Indices.size(), c.m_Indices ? 3u : 0u);
        // Unpacked positions come back within the quantisation step; the old layout keeps them exactly.
        for (size_t i = 0; i < 3; ++i)
        {
            // Y spans 0 to 2 and a packed element takes two bytes. Steps spread over that span are
            // 2 / 65535, about 0.00003, well inside the tolerance.
            EXPECT_NEAR(read.m_Positions[i].y, source.m_Positions[i].y, 1e-4f);
            EXPECT_NEAR(read.m_TexCoords[1][i].x, source.m_TexCoords[1][i].x, 1e-3f);
        }
    }
}

TEST(qgTriMeshdataTest, OldLayoutIsReadInItsOrder)
{
    // Version 100 by hand: positions, normals, sets 0 and 1, colours, binormals, tangents.
    qgMeshBytes file;
    // After magic and version, each stream is its own count, here 1, followed by plain 32-bit
    // values. This layout has no inner block with a tag and version of its own.
    file.Raw("TRDT", 4).U32(100);
    file.U32(1).F32(1).F32(2).F32(3);
    file.U32(1).F32(0).F32(0).F32(1);
    // The two sets get different numbers, as do the binormal and tangent further down, so streams
    // read in swapped order fail the checks.
    file.U32(1).F32(0.25f).F32(0.75f);
    file.U32(1).F32(0.5f).F32(0.125f);
    file.U32(1).U32(0xAABBCCDDu);
    file.U32(1).F32(0).F32(1).F32(0);
    file.U32(1).F32(1).F32(0).F32(0);
    qgReadStream in(file.m_Data);
    qgTriMeshdata read;
    ASSERT_TRUE(read.Serialize(in.Get()));
    EXPECT_EQ(read.m_Positions[0], P3f(1, 2, 3));
    EXPECT_EQ(read.m_Normals[0], P3f(0, 0, 1));
    EXPECT_EQ(read.m_TexCoords[0][0].y, 0.75f);
    EXPECT_EQ(read.m_TexCoords[1][0].x, 0.5f);
    EXPECT_EQ(read.m_Colors[0], 0xAABBCCDDu);
    EXPECT_EQ(read.m_Binormals[0], P3f(0, 1, 0));
    EXPECT_EQ(read.m_Tangents[0], P3f(1, 0, 0));
}

TEST(qgTriMeshdataTest, AnotherMagicIsStillRead)
{
    qgTriMeshdata source = FullMesh();
    std::string bytes = Written(source, 104);
    ASSERT_EQ(bytes.substr(0, 4), "TRDT");
    // The reader accepts a foreign magic, so these four bytes cannot be relied on to reject a file
    // of another kind. The inner block's tag is compared, as RefusedFilesChangeNothing shows.
    bytes.replace(0, 4, "XXXX");
    qgReadStream in(bytes);
    qgTriMeshdata read;
    EXPECT_TRUE(read.Serialize(in.Get()));
    EXPECT_EQ(read.m_Indices.size(), 3u);
}

TEST(qgTriMeshdataTest, RefusedFilesChangeNothing)
{
    qgTriMeshdata source = FullMesh();
    const std::string good = Written(source, 104);
    struct RefusalCase
    {
        const char* m_Name;
        std::string m_Bytes;
        const char* m_Report;
    };
    std::string badTag = good;
    // The inner block's tag follows the magic and the file version, at offset 8, and its own
    // version stands at 12. Changing byte 12 alters the low byte of 100.
    badTag.replace(8, 4, "MPAX");
    std::string oldPack = good;
    oldPack[12] = 99;
    // The index count is the last u32 before the three indices; an index of 3 reaches the vertex count.
    std::string badIndex = good;
    // Indices are two bytes, low byte first, so the last one starts two bytes from the end. It
    // turns from 2 into 3, while three vertices allow 0 to 2.
    badIndex[badIndex.size() - 2] = 3;
    // The Y coordinates' count follows the X array of 3 elements (16 + 4 + 6).
    std::string shortY = good;
    // The count drops from 3 to 2 and one two-byte element goes with it, so the Z array still
    // lines up. The refusal then comes from comparing the three counts, not from running out of
    // data.
    shortY[26] = 2;
    shortY.erase(30, 2);
    std::string hugeCount = good;
    // Low byte first, this puts 0x7FFFFFFF in place of the X count, far more elements than the
    // rest of the stream can hold.
    hugeCount.replace(16, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    const RefusalCase cases[] = {
        {"tag", badTag, "Stream content is not a <qgMeshPacker>"},
        {"packed version", oldPack, "version is too old (99) expected (100)"},
        {"index", badIndex, "reaches the vertex count"},
        {"Y count", shortY, "3 X coordinates, 2 Y and 3 Z"},
        {"huge count", hugeCount, "bytes left"},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qgReportCatch reports;
        qgTriMeshdata kept = FullMesh();
        // The name differs from the one in the files, so a refused read that had already stored
        // its name would be noticed.
        kept.m_Name = "kept";
        qgReadStream in(c.m_Bytes);
        EXPECT_FALSE(kept.Serialize(in.Get()));
        EXPECT_TRUE(reports.Has(c.m_Report)) << (reports.Reports().empty() ? "" : reports.Reports()[0]);
        EXPECT_STREQ(kept.m_Name.c_str(), "kept");
        EXPECT_EQ(kept.m_Positions[1], P3f(1, 0, 0));
        EXPECT_EQ(kept.m_Indices.size(), 3u);
    }
}

TEST(qgTriMeshdataTest, EveryCutOfAFileIsRefused)
{
    for (uint32_t version : {100u, 102u, 104u})
    {
        qgTriMeshdata source = FullMesh();
        const std::string good = Written(source, version);
        // Lengths run from 0, an empty file, to one byte short of the whole, so a cut falls inside
        // every field.
        for (size_t length = 0; length < good.size(); ++length)
        {
            SCOPED_TRACE(testing::Message() << version << " cut at " << length);
            qgReportCatch reports;
            qgReadStream in(good.substr(0, length));
            qgTriMeshdata read;
            EXPECT_FALSE(read.Serialize(in.Get()));
            EXPECT_FALSE(reports.Reports().empty());
            EXPECT_TRUE(read.m_Positions.empty());
        }
    }
}

TEST(qgTriMeshdataTest, StreamsOfAnotherCountAreRefused)
{
    qgTriMeshdata source = FullMesh();
    // The mesh is written as it stands, with two colours against three positions; the mismatch is
    // refused on reading.
    source.m_Colors.pop_back();
    qgReportCatch reports;
    qgReadStream in(Written(source, 102));
    qgTriMeshdata read;
    EXPECT_FALSE(read.Serialize(in.Get()));
    EXPECT_TRUE(reports.Has("2 colours for 3 vertices"));
    EXPECT_TRUE(read.m_Positions.empty());
}

TEST(qgTriMeshdataTest, IndexCountOutsideThreesIsKept)
{
    qgTriMeshdata source = FullMesh();
    // Seven indices are two triangles and one index over. Code that walks m_Indices in threes has
    // to allow for such a remainder.
    source.m_Indices = {0, 1, 2, 2, 1, 0, 1};
    qgReadStream in(Written(source, 104));
    qgTriMeshdata read;
    ASSERT_TRUE(read.Serialize(in.Get()));
    EXPECT_EQ(read.m_Indices, source.m_Indices);
}

TEST(qgTriMeshdataTest, EmptyMeshWritesEmptyBlock)
{
    qgTriMeshdata empty;
    const std::string bytes = Written(empty, 104);
    qgMeshBytes expected;
    // The last three zeros are the X, Y and Z counts. No vertex has narrowed the range after them,
    // so it keeps the lowest float three times, then the highest three times.
    expected.Raw("TRDT", 4).U32(104).Raw("MPAK", 4).U32(100).U32(0).U32(0).U32(0);
    for (int axis = 0; axis < 3; ++axis)
        expected.F32(-3.4028235e38f);
    for (int axis = 0; axis < 3; ++axis)
        expected.F32(3.4028235e38f);
    for (int array = 0; array < 9 + 8 + 1; ++array)
        expected.U32(0);
    expected.Str("").U32(0);
    EXPECT_EQ(bytes, expected.m_Data);
    qgReadStream in(bytes);
    qgTriMeshdata read;
    EXPECT_TRUE(read.Serialize(in.Get()));
    EXPECT_TRUE(read.m_Positions.empty());
}

TEST(qgTriMeshdataTest, CopyLeavesTheIndices)
{
    const qgTriMeshdata source = FullMesh();
    qgTriMeshdata copy;
    // Declared first and assigned afterwards, so that the assignment operator runs and not the
    // copy constructor. Code that needs the indices too must copy them itself.
    copy = source;
    EXPECT_TRUE(copy.m_Indices.empty());
    EXPECT_EQ(copy.m_Colors, source.m_Colors);
    EXPECT_STREQ(copy.m_Name.c_str(), "QKBuilding");
}

TEST(qgTriMeshdataTest, LoadsFromAPathAndReportsAMissingFile)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("qgTriMeshdata"));
    const std::string path = (folder.Path() / "box.trdt").string();
    {
        // The inner block ends the file object's life before the same path is opened for loading.
        qgTriMeshdata source = FullMesh();
        qkFile file(path.c_str(), "wb");
        file.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(source.Serialize(file));
    }
    const qgTriMeshdata loaded(path.c_str());
    EXPECT_EQ(loaded.m_Indices.size(), 3u);
    EXPECT_STREQ(loaded.m_Name.c_str(), "QKBuilding");

    qgReportCatch reports;
    const std::string missing = (folder.Path() / "none.trdt").string();
    // A constructor returns no result, so a failed load shows as a report and a mesh without
    // positions.
    const qgTriMeshdata none(missing.c_str());
    EXPECT_TRUE(reports.Has(("failed to open file <" + missing + ">").c_str()));
    EXPECT_TRUE(none.m_Positions.empty());
}
