// Tests over the committed mesh samples: every mesh data version, the two-part tri-mesh with its skin and
// morph, read through the system's own loaders.
#include "mshMorph.h"
#include "mshMorphData.h"
#include "mshPickingHull.h"
#include "mshSkinInstance.h"
#include "mshSkinMdl.h"
#include "mshTriMesh.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFile.h"
#include "qmRay.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An empty name gives the folder itself with its closing slash, which the skin and morph paths
// below are built on.
std::string Sample(const char* name)
{
    return std::string(VH_FIXTURES_DIR) + "/mesh/" + name;
}

} // namespace

TEST(mshSamplesTest, MeshDataOfEveryVersion)
{
    for (uint32_t version = 100; version <= 105; ++version)
    {
        SCOPED_TRACE(version);
        const qgTriMeshdata mesh(Sample(("quad_v" + std::to_string(version) + ".trdt").c_str()).c_str());
        EXPECT_EQ(mesh.GetFileVersion(), version);
        ASSERT_EQ(mesh.m_Positions.size(), 4u);
        EXPECT_NEAR(mesh.m_Positions[3].y, 3.0f, 1e-4f);
        EXPECT_EQ(mesh.m_Colors[3], 0x80FFFFFFu);
        // The expectations show what a version adds: the texture coordinates of set 7 from 101,
        // the name from 102, the indices from 104. An older file leaves these empty and still
        // loads.
        EXPECT_EQ(mesh.m_TexCoords[7].size(), version >= 101 ? 4u : 0u);
        EXPECT_STREQ(mesh.m_Name.c_str(), version >= 102 ? "QKBuilding" : "");
        EXPECT_EQ(mesh.m_Indices.size(), version >= 104 ? 6u : 0u);
    }
}

TEST(mshSamplesTest, TwoPartMeshWithSkinAndMorph)
{
    mshTriMesh mesh;
    ASSERT_TRUE(mesh.Load(Sample("two.tmsh").c_str()));
    ASSERT_EQ(mesh.GetSubMeshCount(), 2u);
    // Ranges include both ends: 0 to 3 and 4 to 7 are four vertices each, eight in all, matching
    // the eight influence lists below.
    EXPECT_EQ(mesh.GetVertexRange(0), mshTriMesh::Range(0, 3));
    EXPECT_EQ(mesh.GetVertexRange(1), mshTriMesh::Range(4, 7));
    EXPECT_STREQ(mesh.GetMeshDataName().c_str(), "QKPeople");
    const qgTriMeshdata& data = *mesh.GetMeshData();
    const mshPickingHull hull(data.m_Positions, data);
    EXPECT_EQ(hull.GetTriangleCount(), 4u);
    P3f hit;
    P3f normal;
    // The ray starts at z = 3 and goes straight down, so the hit keeps the ray's x of 2.5.
    EXPECT_TRUE(hull.IntersectRay(hit, normal, qmRay(P3f(2.5f, 0.5f, 3), P3f(0, 0, -1)), true, false));
    EXPECT_NEAR(hit.x, 2.5f, 1e-4f);

    const std::string folder = Sample("");
    // The version 100 file and the current one have to give the same skinning results.
    for (const char* skinName : {"two_v100.skin", "two.skin"})
    {
        SCOPED_TRACE(skinName);
        mshSkinMdl skin;
        qkFile file((folder + skinName).c_str(), "rb");
        file.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(skin.Serialize(file));
        ASSERT_EQ(skin.GetBones().size(), 2u);
        ASSERT_EQ(skin.GetInfluences().size(), 8u);
        skin.SetSource(mesh.GetMeshData());
        mshSkinInstance instance;
        // Setup comes before the bone matrices are computed, and these before Apply, which reads
        // them.
        instance.Setup(skin);
        qkVector<qmMatrix> bones(2);
        // Bone 0 keeps the identity, so any movement comes from bone 1.
        bones[1].SetTranslationMatrix(P3f(2, 0, 1));
        instance.SetBoneSource(&bones);
        instance.ComputeBoneMatrices(qmMatrix());
        skin.Apply();
        // Vertex 5 hangs on the arm alone, which lifts by 1; vertex 4 half on it.
        EXPECT_NEAR(skin.GetOutput()->m_Positions[5].z, 1.0f, 1e-4f);
        EXPECT_NEAR(skin.GetOutput()->m_Positions[4].z, 0.5f, 1e-4f);
        // The limit of 2 equals the skin's bone count, so all 12 indices, four triangles, fit one
        // split.
        EXPECT_TRUE(skin.Split(2, data, 0, 12));
        EXPECT_EQ(skin.GetSplitCount(), 1u);
    }

    mshMorph morph((folder + mesh.GetMorphFile().c_str()).c_str());
    ASSERT_EQ(morph.GetTargetCount(), 2u);
    EXPECT_TRUE(morph.GetMorphData()->IsFlagged(mshMorphData::STREAM_POSITIONS));
    EXPECT_FALSE(morph.GetMorphData()->IsFlagged(mshMorphData::STREAM_COLORS));
    morph.SetSource(mesh.GetMeshData());
    // Weights are percentages, one for each target in order: the first is applied in full, the
    // second by half.
    const qkVector<float> percents = {100.0f, 50.0f};
    // The list is handed over by address and stays alive through Apply.
    morph.SetWeights(&percents);
    morph.Apply();
    EXPECT_NEAR(morph.GetOutput()->m_Positions[5].z, 1.0f, 1e-3f);
    EXPECT_NEAR(morph.GetOutput()->m_Positions[5].x, 3.75f, 1e-3f);
}
