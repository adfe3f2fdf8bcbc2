// Tests of the morph data (flags, deltas, refusals) and of the morph deformer's weighted blend.
#include "mshMorph.h"
#include "mshMorphData.h"
#include "qgReportCatch.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

namespace {

// Two vertices with every stream filled to the same count, so a target made from a copy matches
// the base until a test changes it.
qgTriMeshdata MorphBase()
{
    qgTriMeshdata base;
    base.m_Positions = {P3f(0, 0, 0), P3f(1, 0, 0)};
    base.m_Normals = {P3f(0, 0, 1), P3f(0, 0, 1)};
    base.m_TexCoords[0] = {P2f(0, 0), P2f(1, 0)};
    base.m_Colors = {0xFF808080u, 0x00000000u};
    return base;
}

// A folder holding the base, the targets and the morph file naming them.
class mshMorphFiles
{
public:
    mshMorphFiles() { m_Folder.Make("mshMorph"); }

    void Write(const char* name, qgTriMeshdata& mesh)
    {
        qkFile file(Path(name).c_str(), "wb");
        file.SetMode(qkSTREAM_MODE_WRITE);
        mesh.Serialize(file, 102);
    }
    // Always writes m.mrph, so a second call on the same object replaces the first file; load a
    // morph before writing the next.
    std::string WriteMorph(const char* base, const std::vector<const char*>& targets)
    {
        mshMorphData header;
        header.m_BaseName = base;
        for (const char* target : targets)
            header.m_TargetNames.push_back(qkString(target));
        const std::string path = Path("m.mrph");
        // Closed on return, so the caller can load the file or cut it short at once.
        qkFile file(path.c_str(), "wb");
        file.SetMode(qkSTREAM_MODE_WRITE);
        header.SerializeHeader(file);
        return path;
    }
    std::string Path(const char* name) const { return (m_Folder.Path() / name).string(); }

private:
    vhTempFolder m_Folder;
};

// Makes a separate copy, so changes to the source leave the caller's mesh as it was.
boost::shared_ptr<qgTriMeshdata> Shared(const qgTriMeshdata& mesh)
{
    boost::shared_ptr<qgTriMeshdata> shared = qkSHARED_NEW(23, qgTriMeshdata);
    *shared = mesh;
    return shared;
}

} // namespace

TEST(mshMorphTest, PositionsOnlyTargetsFlagOnlyPositions)
{
    mshMorphFiles files;
    qgTriMeshdata base = MorphBase();
    files.Write("base.trdt", base);
    qgTriMeshdata up = MorphBase();
    // Only z differs from the base's (1, 0, 0), which gives the stored delta (0, 0, 10).
    up.m_Positions[1] = P3f(1, 0, 10);
    files.Write("up.trdt", up);
    qgTriMeshdata side = MorphBase();
    side.m_Positions[0] = P3f(-4, 0, 0);
    files.Write("side.trdt", side);
    mshMorph morph(files.WriteMorph("base.trdt", {"up.trdt", "side.trdt"}).c_str());
    const mshMorphData& data = *morph.GetMorphData();
    ASSERT_EQ(morph.GetTargetCount(), 2u);
    EXPECT_STREQ(morph.GetTargetName(1).c_str(), "side.trdt");
    for (int stream = 0; stream < mshMorphData::STREAM_COUNT; ++stream)
        EXPECT_EQ(data.IsFlagged(stream), stream == mshMorphData::STREAM_POSITIONS) << stream;
    EXPECT_EQ(data.m_Targets[0].m_Positions[1], P3f(0, 0, 10));

    boost::shared_ptr<qgTriMeshdata> source = Shared(base);
    // Deliberately not of unit length: if the blend touched normals, this would come back as (0,
    // 0, 1).
    source->m_Normals[0] = P3f(0, 0, 3);
    morph.SetSource(source);
    // Weights in percent: 50 is one half; 0.9 percent is below the smallest weight and skipped.
    const qkVector<float> percents = {50.0f, 0.9f};
    morph.SetWeights(&percents);
    EXPECT_FLOAT_EQ(morph.GetWeight(0), 0.5f);
    // Vertex 1 moves by 0.5 * 10 = 5 in z. Vertex 0 would move by -4 * 0.009 = -0.036 if the
    // second weight were not skipped.
    morph.Apply();
    const qgTriMeshdata& out = *morph.GetOutput();
    EXPECT_EQ(out.m_Positions[1], P3f(1, 0, 5));
    EXPECT_EQ(out.m_Positions[0], P3f(0, 0, 0));
    // Normals are not flagged: the copy that SetSource made stays, not renormalised.
    EXPECT_EQ(out.m_Normals[0], P3f(0, 0, 3));
    EXPECT_FALSE(morph.IsDirty());

    // One percent is 0.01, exactly the smallest weight, and it counts: -4 * 0.01 = -0.04. Vertex 1
    // returns to its base place, so each blend starts afresh and not from the last output.
    const qkVector<float> atLimit = {0.0f, 1.0f};
    morph.SetWeights(&atLimit);
    // Apply left the morph clean, so it is marked dirty before blending again.
    morph.MarkDirty();
    morph.Apply();
    EXPECT_FLOAT_EQ(out.m_Positions[0].x, -0.04f);
    EXPECT_EQ(out.m_Positions[1], P3f(1, 0, 0));
}

TEST(mshMorphTest, UnitStreamsRenormaliseAndColoursClamp)
{
    mshMorphFiles files;
    qgTriMeshdata base = MorphBase();
    files.Write("base.trdt", base);
    qgTriMeshdata bright = MorphBase();
    bright.m_Colors = {0xFFFFFFFFu, 0x40FF0000u};
    // The delta is (1, 0, 0), so a weight of 3 gives (3, 0, 1), about 3.16 long before it is
    // renormalised.
    bright.m_Normals[0] = P3f(1, 0, 1);
    files.Write("bright.trdt", bright);
    mshMorph morph(files.WriteMorph("base.trdt", {"bright.trdt"}).c_str());
    const mshMorphData& data = *morph.GetMorphData();
    EXPECT_TRUE(data.IsFlagged(mshMorphData::STREAM_COLORS));
    EXPECT_TRUE(data.IsFlagged(mshMorphData::STREAM_NORMALS));
    EXPECT_FALSE(data.IsFlagged(mshMorphData::STREAM_TEXTURE0));
    morph.SetSource(Shared(base));

    // All weights 0: the base colours come back, normals renormalised.
    morph.Apply();
    const qgTriMeshdata& out = *morph.GetOutput();
    EXPECT_EQ(out.m_Colors[0], 0xFF808080u);
    EXPECT_EQ(out.m_Normals[0], P3f(0, 0, 1));

    // A weight of 3 pushes the channels past 1: clamped to 255.
    const qkVector<float> percents = {300.0f};
    morph.SetWeights(&percents);
    morph.MarkDirty();
    morph.Apply();
    // Each grey channel reaches 128 + 3 * 127 = 509 and is clamped to 255.
    EXPECT_EQ(out.m_Colors[0], 0xFFFFFFFFu);
    // Alpha stays in range, 3 * 0x40 = 0xC0, while red is clamped. Channels are therefore limited
    // one by one.
    EXPECT_EQ(out.m_Colors[1], 0xC0FF0000u);
    EXPECT_NEAR(out.m_Normals[0].Length(), 1.0f, 1e-6f);
    // A negative weight below the smallest one is skipped; the delta never goes below 0 in a channel here.
    const qkVector<float> negative = {-300.0f};
    // The limit compares the signed value, not its size: -3 is skipped, and the base colour
    // returns instead of black.
    morph.SetWeights(&negative);
    morph.MarkDirty();
    morph.Apply();
    EXPECT_EQ(out.m_Colors[0], 0xFF808080u);
}

TEST(mshMorphTest, MismatchedUnreadableOrEscapingMorphsGiveNoTargets)
{
    mshMorphFiles files;
    qgTriMeshdata base = MorphBase();
    files.Write("base.trdt", base);
    qgTriMeshdata shorter = MorphBase();
    // One colour against the base's two is enough for refusal. The moved position would show in
    // the output if the target were used all the same.
    shorter.m_Colors.pop_back();
    shorter.m_Positions[0] = P3f(5, 5, 5);
    files.Write("short.trdt", shorter);
    {
        qgReportCatch reports;
        mshMorph morph(files.WriteMorph("base.trdt", {"short.trdt", "..\\up.trdt"}).c_str());
        EXPECT_TRUE(reports.Has("target <short.trdt> does not match the base's counts, refused"));
        EXPECT_TRUE(reports.Has("target name <..\\up.trdt> leaves the morph's folder"));
        const mshMorphData& data = *morph.GetMorphData();
        // Refused targets keep their index, so weights still line up with the names in the file.
        EXPECT_FALSE(data.IsTargetAccepted(0));
        EXPECT_FALSE(data.IsTargetAccepted(1));
        EXPECT_FALSE(data.IsFlagged(mshMorphData::STREAM_POSITIONS));
        morph.SetSource(Shared(base));
        const qkVector<float> percents = {100.0f, 100.0f};
        morph.SetWeights(&percents);
        // Full weights on refused targets must leave the positions alone.
        morph.Apply();
        EXPECT_EQ(morph.GetOutput()->m_Positions[0], P3f(0, 0, 0));
    }
    {
        qgReportCatch reports;
        mshMorph morph(files.Path("none.mrph").c_str());
        EXPECT_TRUE(reports.Has("failed to open file"));
        EXPECT_EQ(morph.GetTargetCount(), 0u);
    }
    {
        const std::string path = files.WriteMorph("base.trdt", {"a", "b"});
        // Ten bytes end inside the header, so the names cannot all be read and no target is kept.
        std::filesystem::resize_file(path, 10);
        qgReportCatch reports;
        mshMorph morph(path.c_str());
        EXPECT_TRUE(reports.Has("cut short"));
        EXPECT_EQ(morph.GetTargetCount(), 0u);
        morph.SetSource(Shared(base));
        // With no targets the blend still has to give a usable output, equal to the source.
        morph.Apply();
        EXPECT_EQ(morph.GetOutput()->m_Colors[0], 0xFF808080u);
    }
    {
        qgReportCatch reports;
        // The base file exists, but the leading slash is refused. Without a base there are no
        // deltas, so the valid target name is dropped too.
        mshMorph morph(files.WriteMorph("/base.trdt", {"short.trdt"}).c_str());
        EXPECT_TRUE(reports.Has("base name </base.trdt> leaves the morph's folder"));
        EXPECT_EQ(morph.GetTargetCount(), 0u);
    }
}
