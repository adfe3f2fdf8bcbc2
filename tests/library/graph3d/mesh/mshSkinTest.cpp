// Tests of the skin model file, skinning on the processor, the skin instance's palette and the skin splits.
#include "mshSkinInstance.h"
#include "mshSkinMdl.h"
#include "mshSkinSplit.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgMeshBytes.h"
#include "qgMeshStreams.h"
#include "qgReportCatch.h"
#include "qgTriMeshdata.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkBoost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A skin file by hand: bind matrix the identity, bones named b0.. with identity matrices, and the lists given
// as (bone, weight) pairs.
std::string SkinFile(uint32_t version, uint32_t bones,
                     const std::vector<std::vector<std::pair<uint32_t, float>>>& lists)
{
    // Layout: version, one extra byte up to version 100, the bind matrix in 64 bytes, the bone
    // count, a name and a matrix for each bone, the list count, then each list's length and
    // entries.
    qgMeshBytes file;
    file.U32(version);
    if (version <= 100)
        file.U8(7);
    const qmMatrix identity;
    file.Raw(identity.GetElements(), 64).U32(bones);
    for (uint32_t b = 0; b < bones; ++b)
        file.Str(("b" + std::to_string(b)).c_str()).Raw(identity.GetElements(), 64);
    file.U32(uint32_t(lists.size()));
    for (const auto& list : lists)
    {
        file.U32(uint32_t(list.size()));
        // An entry takes 20 bytes: bone, weight and an offset of three floats, here (0.5, 0, 0),
        // which the reading test looks for.
        for (const auto& [bone, weight] : list)
            file.U32(bone).F32(weight).F32(0.5f).F32(0).F32(0);
    }
    return file.m_Data;
}

qmMatrix Translation(float x, float y, float z)
{
    qmMatrix m;
    m.SetTranslationMatrix(P3f(x, y, z));
    return m;
}

} // namespace

TEST(mshSkinMdlTest, ReadsBothVersionsAndWritesThemBack)
{
    for (uint32_t version : {100u, 101u})
    {
        SCOPED_TRACE(version);
        const std::string bytes = SkinFile(version, 2, {{{0, 1.0f}}, {{0, 0.25f}, {1, 0.75f}}});
        qgReadStream in(bytes);
        mshSkinMdl skin;
        ASSERT_TRUE(skin.Serialize(in.Get()));
        // The reader has to end exactly at the end of the file; mishandling version 100's extra
        // byte would shift everything after it.
        EXPECT_EQ(in.Get().Tell(), in.Get().GetLength());
        ASSERT_EQ(skin.GetBones().size(), 2u);
        EXPECT_STREQ(skin.GetBones()[1].m_Name.c_str(), "b1");
        ASSERT_EQ(skin.GetInfluences().size(), 2u);
        EXPECT_EQ(skin.GetInfluences()[1][1].m_Bone, 1u);
        // Exact comparison works because 0.75 and 0.5 have exact float forms.
        EXPECT_EQ(skin.GetInfluences()[1][1].m_Weight, 0.75f);
        EXPECT_EQ(skin.GetInfluences()[1][1].m_Offset, P3f(0.5f, 0, 0));
        // Written in the version it was read from, so the bytes can be compared whole. The extra
        // byte of version 100 sits at offset 4, right after the version number.
        std::string again = qgWrittenBytes([&](qkStreamIO& stream) { skin.Serialize(stream, version); });
        // The legacy byte is not kept: the writer writes a zero.
        if (version == 100)
            again[4] = 7;
        EXPECT_EQ(again, bytes);
    }
}

TEST(mshSkinMdlTest, DamagedFilesAreRefusedWhole)
{
    const std::string good = SkinFile(101, 2, {{{0, 1.0f}}, {{1, 1.0f}}});
    std::vector<std::pair<std::string, std::string>> cases = {
        {SkinFile(101, 2, {{{0, 1.0f}}, {{2, 1.0f}}}), "vertex 1 names bone 2 of 2"},
    };
    std::string huge = good;
    // Offset 68, after the version and the bind matrix, is the bone count in version 101. It
    // becomes 0x7F7F7F7F, over two billion bones, which must be refused against the bytes the file
    // really has.
    std::memset(&huge[4 + 64], 0x7F, 4);
    cases.push_back({huge, "bones need more than"});
    // Cuts the file at every third length, starting with an empty file, so the end falls into many
    // different fields.
    for (size_t length = 0; length < good.size(); length += 3)
        cases.push_back({good.substr(0, length), "cut short"});
    for (const auto& [bytes, report] : cases)
    {
        SCOPED_TRACE(testing::Message() << report << " " << bytes.size());
        // Set up before Serialize, so that it is there when the report is made.
        qgReportCatch reports;
        qgReadStream in(bytes);
        mshSkinMdl skin;
        EXPECT_FALSE(skin.Serialize(in.Get()));
        EXPECT_TRUE(reports.Has(report.c_str()));
        // Nothing half read may remain: in the first case the bones are all valid, and only a
        // later influence is bad, yet the bones are gone too.
        EXPECT_TRUE(skin.GetBones().empty());
        EXPECT_TRUE(skin.GetInfluences().empty());
    }
}

// Three vertices cover the cases of Apply: one influence, two equal ones and none. Bones, palette
// and skin live together in the fixture because the skin's influences point into the instance's
// palette and the instance is given the address of m_Bones.
class mshSkinApplyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Skin.GetBones().resize(2);
        m_Skin.GetBones()[0].m_Matrix = qmMatrix();
        m_Skin.GetBones()[1].m_Matrix = qmMatrix();
        // The matrix pointers start out null; Setup, called below once the lists are complete,
        // points them at the palette.
        m_Skin.GetInfluences() = {
            {{1.0f, 0, nullptr, P3f()}},
            {{0.5f, 0, nullptr, P3f()}, {0.5f, 1, nullptr, P3f()}},
            {},
        };
        boost::shared_ptr<qgTriMeshdata> source = qkSHARED_NEW(23, qgTriMeshdata);
        source->m_Positions = {P3f(1, 0, 0), P3f(0, 1, 0), P3f(3, 3, 3)};
        source->m_Normals = {P3f(1, 0, 0), P3f(1, 0, 0), P3f(0, 0, 1)};
        m_Skin.SetSource(source);
        m_Instance.Setup(m_Skin);
        // Bone 0 moves by (0, 0, 2), bone 1 by (0, 0, 4) and turns a quarter about Z.
        m_Bones.resize(2);
        m_Bones[0] = Translation(0, 0, 2);
        // The rotation is set first and the move then added to the same matrix; the expected
        // values need both.
        m_Bones[1].RotationZ(1.5707964f);
        m_Bones[1].SetTranslation(P3f(0, 0, 4));
        m_Instance.SetBoneSource(&m_Bones);
        // Bind, bone and world matrices are all identities here, so the palette equals m_Bones and
        // the results can be worked out by hand.
        m_Instance.ComputeBoneMatrices(qmMatrix());
    }

    mshSkinMdl m_Skin;
    mshSkinInstance m_Instance;
    qkVector<qmMatrix> m_Bones;
};

TEST_F(mshSkinApplyTest, BlendsPositionsAndTurnsNormalsByTheFirstBone)
{
    m_Skin.Apply();
    const qgTriMeshdata& out = *m_Skin.GetOutput();
    EXPECT_EQ(out.m_Positions[0], P3f(1, 0, 2));
    // Half of (0, 1, 2) and half of (0, 1, 0) turned to (-1, 0, 0) and moved to z = 4.
    EXPECT_NEAR(out.m_Positions[1].x, -0.5f, 1e-6f);
    EXPECT_NEAR(out.m_Positions[1].y, 0.5f, 1e-6f);
    // Half of bone 0's height of 2 plus half of bone 1's height of 4.
    EXPECT_NEAR(out.m_Positions[1].z, 3.0f, 1e-6f);
    // Only the first influence turns the normal. Bone 0 does not rotate, so it stays as it was; a
    // blend with bone 1 would have tilted it towards y.
    EXPECT_EQ(out.m_Normals[1], P3f(1, 0, 0));
    // Without influences a vertex ends at the origin and keeps its normal.
    EXPECT_EQ(out.m_Positions[2], P3f(0, 0, 0));
    EXPECT_EQ(out.m_Normals[2], P3f(0, 0, 1));
    // Apply clears the mark, and computing a new palette does not bring it back: a caller that
    // moves bones has to call MarkDirty before the next Apply.
    EXPECT_FALSE(m_Skin.IsDirty());

    // Not dirty: the output stays as it is; inactive: the same.
    m_Bones[0] = Translation(0, 0, 9);
    m_Instance.ComputeBoneMatrices(qmMatrix());
    m_Skin.Apply();
    EXPECT_EQ(out.m_Positions[0], P3f(1, 0, 2));
    m_Skin.SetActive(false);
    // Marked dirty on purpose, so that only the inactive state can be what holds the output back.
    m_Skin.MarkDirty();
    m_Skin.Apply();
    EXPECT_EQ(out.m_Positions[0], P3f(1, 0, 2));
}

TEST_F(mshSkinApplyTest, ChangedInfluencesTakePartInTheNextApply)
{
    // The first Apply makes sure that the second has to replace results already worked out from
    // the old bone.
    m_Skin.Apply();
    EXPECT_EQ(m_Skin.GetOutput()->m_Positions[0], P3f(1, 0, 2));
    // Vertex 0 moves over to bone 1, and a skin read again from its file starts from its new lists.
    m_Skin.GetInfluences()[0][0].m_Bone = 1;
    // Setup ties the changed influence to bone 1's palette entry, and the palette is then computed
    // again before Apply uses it.
    m_Instance.Setup(m_Skin);
    m_Instance.ComputeBoneMatrices(qmMatrix());
    m_Skin.MarkDirty();
    m_Skin.Apply();
    // Bone 1 turns (1, 0, 0) to (0, 1, 0) and lifts it to z = 4; the normal turns the same way.
    EXPECT_NEAR(m_Skin.GetOutput()->m_Positions[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(m_Skin.GetOutput()->m_Positions[0].z, 4.0f, 1e-6f);
    EXPECT_NEAR(m_Skin.GetOutput()->m_Normals[0].y, 1.0f, 1e-6f);
}

TEST_F(mshSkinApplyTest, ListsNotOnePerVertexLeaveTheMeshUnskinned)
{
    // A missing list is not the same as an empty one: an empty list sends its vertex to the
    // origin, while a wrong count refuses the whole skin.
    m_Skin.GetInfluences().pop_back();
    qgReportCatch reports;
    m_Skin.Apply();
    EXPECT_TRUE(m_Skin.IsRefused());
    EXPECT_TRUE(reports.Has("2 influence lists for 3 vertices"));
    // The output still exists and holds the source positions, so vertex 0 has not taken bone 0's
    // lift of 2.
    EXPECT_EQ(m_Skin.GetOutput()->m_Positions[0], P3f(1, 0, 0));
}

TEST(mshSkinInstanceTest, PaletteGoesThroughBindBoneSkeletonAndWorld)
{
    mshSkinMdl skin;
    skin.SetBindMatrix(Translation(1, 0, 0));
    skin.GetBones().resize(1);
    skin.GetBones()[0].m_Name = "spine";
    skin.GetBones()[0].m_Matrix = Translation(0, 2, 0);
    skin.GetInfluences() = {{{1.0f, 0, nullptr, P3f()}}};
    mshSkinInstance instance;
    instance.Setup(skin);
    // The influence holds the address of a palette entry, not a copy, so the instance and its
    // palette have to stay in place while the skin uses them.
    EXPECT_EQ(skin.GetInfluences()[0][0].m_BoneMatrix, &instance.GetPalette()[0]);
    ASSERT_EQ(instance.GetBoneCount(), 1u);
    EXPECT_STREQ(instance.GetBoneName(0).c_str(), "spine");
    // Without a bone source nothing is computed.
    instance.ComputeBoneMatrices(Translation(0, 0, 3));
    // The palette is already sized by Setup and keeps its identity matrices, even though a world
    // matrix was passed.
    EXPECT_TRUE(instance.GetPalette()[0].IsEqual(qmMatrix()));
    const qkVector<qmMatrix> current = {Translation(0, 5, 0)};
    instance.SetBoneSource(&current);
    instance.ComputeBoneMatrices(Translation(0, 0, 3));
    // The origin traced through: the bind matrix gives (1, 0, 0), the inverse of the bone's own
    // matrix (1, -2, 0), the current bone (1, 3, 0), and the inverse of the world matrix (1, 3,
    // -3).
    EXPECT_EQ(qmTransformPoint(P3f(), instance.GetPalette()[0]), P3f(1, 3, -3));

    mshSkinMdl none;
    mshSkinInstance empty;
    empty.Setup(none);
    // The source has one matrix while the skin has no bones; the palette follows the skin and
    // stays empty.
    empty.SetBoneSource(&current);
    empty.ComputeBoneMatrices(qmMatrix());
    EXPECT_TRUE(empty.GetPalette().empty());
}

namespace {

// A skin of vertices whose single influences name the bones given.
void FillSkinOfBones(mshSkinMdl& skin, const std::vector<uint32_t>& bones)
{
    // More bones than the tests name, so every index given is valid. Vertex i gets the i-th bone
    // of the list at full weight.
    skin.GetBones().resize(16);
    for (uint32_t bone : bones)
        skin.GetInfluences().push_back({{1.0f, bone, nullptr, P3f()}});
}

} // namespace

TEST(mshSkinSplitTest, AcceptsWhileTheBonesFit)
{
    mshSkinMdl skin;
    FillSkinOfBones(skin, {5, 6, 7, 5});
    mshSkinSplit split;
    split.m_BoneLimit = 2;
    const uint32_t over[3] = {0, 1, 2};
    // The triangle needs bones 5, 6 and 7. The first two are already in the palette when the third
    // finds no room; they stay there, but none of the triangle's indices are added.
    EXPECT_FALSE(split.Accept(over, skin.GetInfluences()));
    EXPECT_EQ(split.m_Palette, (qkVector<uint32_t>{5, 6}));
    EXPECT_TRUE(split.m_Indices.empty());

    mshSkinSplit shared;
    shared.m_BoneLimit = 4;
    const uint32_t first[3] = {0, 1, 2};
    // Vertex 3 is new but hangs on bone 5, which the palette already has, so four vertices need
    // only three of the four places.
    const uint32_t second[3] = {2, 1, 3};
    EXPECT_TRUE(shared.Accept(first, skin.GetInfluences()));
    EXPECT_TRUE(shared.Accept(second, skin.GetInfluences()));
    EXPECT_EQ(shared.m_Indices, (qkVector<uint16_t>{0, 1, 2, 2, 1, 3}));
    // Maps a mesh vertex to its number in the split, given in order of first use. That is the same
    // number here because the vertices first appear as 0, 1, 2, 3.
    const std::map<uint32_t, uint32_t> map = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(shared.m_VertexMap, map);
}

TEST(mshSkinSplitTest, SplitCutsByTheLimitAndReportsTrianglesOverIt)
{
    mshSkinMdl skin;
    FillSkinOfBones(skin, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    qgTriMeshdata mesh;
    mesh.m_Positions.resize(9);
    // Two triangles over bones 0-2 and 2-4 need two splits of three bones; the third asks for 6, 7 and 8 at
    // a limit of 2 in a range that first holds the first two.
    mesh.m_Indices = {0, 1, 2, 2, 3, 4, 0, 1, 2};
    EXPECT_TRUE(skin.Split(3, mesh, 0, 9));
    ASSERT_EQ(skin.GetSplitCount(), 2u);
    // The second triangle would bring the first split to five bones and so opens another, where
    // bone 2 appears again. The third triangle goes back to the first split and reuses its
    // vertices.
    EXPECT_EQ(skin.GetSplit(0)->m_Indices, (qkVector<uint16_t>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(skin.GetSplit(1)->m_Palette, (qkVector<uint32_t>{2, 3, 4}));
    skin.ClearSplits();

    mesh.m_Indices = {0, 1, 2, 6, 7, 8};
    qgReportCatch reports;
    EXPECT_FALSE(skin.Split(2, mesh, 0, 6));
    EXPECT_TRUE(reports.Has("needs more than 2 bones"));
    // The first triangle needs three bones too: nothing is kept.
    EXPECT_EQ(skin.GetSplitCount(), 0u);
    // The first triangle now needs only bones 0 and 1 and is kept, while the second is still over
    // the limit. A false result can therefore come with splits that hold the triangles that did
    // fit.
    mesh.m_Indices = {0, 1, 0, 6, 7, 8};
    EXPECT_FALSE(skin.Split(2, mesh, 0, 6));
    EXPECT_EQ(skin.GetSplitCount(), 1u);
}

class mshSkinSplitBufferTest : public testing::Test
{
protected:
    void SetUp() override { qgEngineDx::Create(); }
    void TearDown() override { qgEngineDx::Destroy(); }

    // Copies a whole buffer out; offset and size of zero lock all of it. A null buffer or a failed
    // lock gives an empty list, which the size checks in the test then catch.
    static std::vector<uint8_t> Bytes(pfRenderBuffer* buffer)
    {
        std::vector<uint8_t> bytes;
        void* data = nullptr;
        if (buffer == nullptr || buffer->Lock(0, 0, data, pfD3DLOCK_READONLY) != pfD3D_OK)
            return bytes;
        // Copied before Unlock, as the pointer is valid only while the buffer is locked.
        bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + buffer->GetLength());
        buffer->Unlock();
        return bytes;
    }
};

TEST_F(mshSkinSplitBufferTest, SkinStreamKeepsFourInfluencesRenormalised)
{
    mshSkinMdl skin;
    skin.GetBones().resize(8);
    // Vertex 0 has one influence too many, the heaviest one last; vertex 1 has a weight sum of
    // zero; vertex 2 has a single weight below one.
    skin.GetInfluences() = {
        {{1, 3, nullptr, P3f()},
         {1, 4, nullptr, P3f()},
         {1, 5, nullptr, P3f()},
         {1, 6, nullptr, P3f()},
         {4, 7, nullptr, P3f()}},
        {{0, 3, nullptr, P3f()}},
        {{0.5f, 4, nullptr, P3f()}},
    };
    mshSkinSplit split;
    split.m_BoneLimit = 20;
    // Given in reverse, so that split numbers differ from mesh numbers and mixing up the two shows
    // in the bytes.
    const uint32_t triangle[3] = {2, 1, 0};
    ASSERT_TRUE(split.Accept(triangle, skin.GetInfluences()));
    // The palette is 4, 3, 5, 6, 7; vertex 2 is split vertex 0.
    boost::shared_ptr<qgVBDx> stream = split.CreateSkinStream(skin.GetInfluences());
    ASSERT_TRUE(stream);
    // Four palette indices of one byte each, then four float weights: 4 + 16 = 20 bytes a vertex,
    // 60 for the three.
    EXPECT_EQ(stream->GetStride(), 20u);
    const std::vector<uint8_t> bytes = Bytes(stream->GetDeviceBuffer());
    ASSERT_EQ(bytes.size(), 60u);
    float weights[4];
    // Source vertex 0 (split vertex 2): bones 3, 4, 5, 6 at palette 1, 0, 2, 3; the fifth dropped.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40, bytes.begin() + 44), (std::vector<uint8_t>{1, 0, 2, 3}));
    // Split vertex 2 starts at 2 * 20 = 40, its weights 4 bytes later. The four kept weights sum
    // to 4 and become 0.25 each; had the dropped weight of 4 counted in the sum, they would be
    // 0.125.
    std::memcpy(weights, &bytes[44], 16);
    for (float weight : weights)
        EXPECT_FLOAT_EQ(weight, 0.25f);
    // Source vertex 1 (split vertex 1): a zero sum stays zero.
    std::memcpy(weights, &bytes[24], 16);
    // A zero sum must not be divided by, or the weights would no longer be numbers.
    EXPECT_EQ(weights[0], 0.0f);
    std::memcpy(weights, &bytes[4], 16);
    // The lone weight of 0.5 is scaled up to a full 1.
    EXPECT_EQ(weights[0], 1.0f);

    boost::shared_ptr<qgIBDx> indices = split.CreateIndexBuffer();
    ASSERT_TRUE(indices);
    const std::vector<uint8_t> indexBytes = Bytes(indices->GetDeviceBuffer());
    // Three indices of 16 bits; bytes 2 and 4 are the low bytes of the second and third, so the
    // split's triangle reads 0, 1, 2.
    ASSERT_EQ(indexBytes.size(), 6u);
    EXPECT_EQ(indexBytes[2], 1);
    EXPECT_EQ(indexBytes[4], 2);

    qgVBDeclaration declaration;
    // One float makes a vertex 4 bytes long, which is the step the filler uses.
    declaration.Add(pfD3DDECLTYPE_FLOAT1, pfD3DDECLUSAGE_BLENDWEIGHT);
    std::vector<uint32_t> order;
    // The filler is told both numbers: it reads by the mesh's vertex and writes at the split's. It
    // captures nothing, and the list it records into comes through the parameter pointer.
    auto filler = [](uint32_t source, uint32_t target, void* memory, void* parameter) {
        static_cast<std::vector<uint32_t>*>(parameter)->push_back(source);
        const float value = float(source) + 0.5f;
        std::memcpy(static_cast<uint8_t*>(memory) + 4 * target, &value, 4);
    };
    boost::shared_ptr<qgVBDx> geometry = split.CreateGeometryBuffer(filler, &order, declaration, 0);
    ASSERT_TRUE(geometry);
    // The calls come in the order of the mesh's vertices, not of the split's.
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 1, 2}));
    const std::vector<uint8_t> geometryBytes = Bytes(geometry->GetDeviceBuffer());
    float first = 0;
    std::memcpy(&first, geometryBytes.data(), 4);
    // Split vertex 0 is mesh vertex 2, so the first value is 2 + 0.5.
    EXPECT_EQ(first, 2.5f);
}
