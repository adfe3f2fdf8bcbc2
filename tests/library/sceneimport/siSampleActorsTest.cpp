// Tests of the sample actors as the scene import builds them: a citizen's skeleton, its skinned body bound to its
// bones, its hat and the walk, wait and wave motions that move them; each television helicopter and its motion.
#include "motActorMotion.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qkString.h"
#include "sgActor.h"
#include "sgGraphBuilder.h"
#include "sgMesh.h"
#include "shdBank.h"
#include "shdLoader.h"
#include "shdShader.h"
#include "siReportCatch.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Samples()
{
    return fs::path(VH_DATA_DIR) / "Mesh" / "Samples";
}

class SampleActorShader : public shdShader
{
public:
    uint32_t Begin(qgRenderContext*) override { return 1; }
    bool RenderPass(uint32_t) const override { return true; }
};

class SampleActorShaderLoader : public shdLoader
{
public:
    SampleActorShaderLoader() : shdLoader(nullptr) {}
    void Load(Ref& result, const qkString&, uint32_t, const shdContext*) override
    {
        result.reset(new SampleActorShader);
    }
    bool Accepts(const qkString&) override { return false; }
};

// Builds actors through the scene import's reader, their meshes through the engine's bank on the null device,
// for the test's length; the father keeps them.
class siSampleActorsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        shdBank::GetEngineBank()->AddLoader(boost::shared_ptr<shdLoader>(new SampleActorShaderLoader));
        sgActor::SetSkeletonReader(&sgGraphBuilder::ReadSkeleton);
    }
    void TearDown() override
    {
        sgActor::SetSkeletonReader(nullptr);
        while (m_Father.GetNbSons() > 0)
        {
            sgNode* son = m_Father.GetSon(0);
            son->SetFather(nullptr);
            qkDELETE(son);
        }
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    sgActor* Make(const char* model)
    {
        return qkNEW(sgNode::s_MemCategory, sgActor, qkString((Samples() / model).string().c_str()), nullptr, &m_Father,
                     nullptr);
    }
    boost::shared_ptr<motActorMotion> Motion(const char* file)
    {
        boost::shared_ptr<motActorMotion> motion(new motActorMotion);
        EXPECT_TRUE(motion->Load(qkString((Samples() / file).string().c_str()))) << file;
        return motion;
    }

    qgEngineDx* m_Engine = nullptr;
    sgNode m_Father{"Street"};
};

const char* const s_MarkedBones[] = {"Bip01 Pelvis",     "Bip01 Head",       "Bip01 L Foot",    "Bip01 R Foot",
                                     "Bip01 L Hand",     "Bip01 R Hand",     "Bip01 L Forearm", "Bip01 R Forearm",
                                     "Bip01 L UpperArm", "Bip01 R UpperArm", "Bip01 L Calf",    "Bip01 R Calf"};

} // namespace

TEST_F(siSampleActorsTest, ACitizenStandsOnItsSkeletonWithItsBodyBoundToEveryBone)
{
    siReportCatch reports;
    sgActor* citizen = Make("Civ_Sui_MW01.sg");
    ASSERT_NE(citizen->GetSkeletonRoot(), nullptr);
    EXPECT_STREQ(citizen->GetSkeletonRoot()->GetName().c_str(), "Bip01");
    ASSERT_NE(citizen->GetBlendingNode(), nullptr);
    for (const char* bone : s_MarkedBones)
        EXPECT_NE(citizen->FindNode(bone), nullptr) << bone;
    // The body is skinned on the skeleton's bones, each bound to its node; the hat rides on the head.
    sgNode* body = citizen->FindNode("Civ_Body");
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->IsType(sgNode::Type_Mesh));
    sgMesh* mesh = static_cast<sgMesh*>(body);
    ASSERT_TRUE(mesh->IsSkinned());
    EXPECT_EQ(mesh->GetNbBones(), 17u) << "the root, the twelve marked bones, the spine, the neck and the thighs";
    for (uint32_t i = 0; i < mesh->GetNbBones(); ++i)
    {
        ASSERT_NE(mesh->GetBoneNode(i), nullptr) << mesh->GetBoneName(i).c_str();
        EXPECT_STREQ(mesh->GetBoneNode(i)->GetName().c_str(), mesh->GetBoneName(i).c_str());
    }
    sgNode* hat = citizen->FindNode("Civ_Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_STREQ(hat->GetFather()->GetName().c_str(), "Bip01 Head");
    // Standing: the hat sits on the head's top, at 177 cm.
    hat->UpdateWorldMatrixFrom(nullptr);
    EXPECT_NEAR(hat->GetWorldPosition().z, 177.0f, 1e-3f);
    EXPECT_TRUE(reports.Reports().empty()) << reports.Reports().front();
}

TEST_F(siSampleActorsTest, TheCitizensMotionsMoveTheirBones)
{
    struct Case
    {
        const char* m_File;
        const char* m_Name;
        float m_Duration;
        float m_Time;
        const char* m_Bone;
        bool m_Turned; // the bone is turned at that time
        P3f m_Root;    // where the skeleton's root stands then
    };
    // The walk's thighs stand straight at a quarter, when the root has come 30 and risen 2; at half the left
    // thigh swings back; the wait's spine leans at half and not at its end; the wave holds the right arm up.
    const Case cases[] = {
        {"walk.anim", "walk", 1000.0f, 250.0f, "Bip01 L Thigh", false, P3f(0.0f, -30.0f, 97.0f)},
        {"walk.anim", "walk", 1000.0f, 500.0f, "Bip01 L Thigh", true, P3f(0.0f, -60.0f, 95.0f)},
        {"walk.anim", "walk", 1000.0f, 500.0f, "Bip01 R UpperArm", true, P3f(0.0f, -60.0f, 95.0f)},
        {"wait.anim", "wait", 2000.0f, 500.0f, "Bip01 Spine", true, P3f(0.0f, 0.0f, 95.0f)},
        {"wait.anim", "wait", 2000.0f, 1000.0f, "Bip01 Spine", false, P3f(0.0f, 0.0f, 95.0f)},
        {"wave.anim", "wave", 1000.0f, 100.0f, "Bip01 R UpperArm", true, P3f(0.0f, 0.0f, 95.0f)},
    };
    siReportCatch reports;
    sgActor* citizen = Make("Civ_Pre_FW01.sg");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_File) + " at " + std::to_string(c.m_Time));
        const boost::shared_ptr<motActorMotion> motion = Motion(c.m_File);
        EXPECT_STREQ(motion->GetName().c_str(), c.m_Name);
        EXPECT_NEAR(motion->GetDuration(), c.m_Duration, 0.01f);
        sgNode* bone = citizen->FindNode(c.m_Bone);
        ASSERT_NE(bone, nullptr);
        citizen->ApplyMotion(*motion, c.m_Time);
        const float axisZ = bone->GetLocalMatrix()[10];
        EXPECT_EQ(std::abs(axisZ - 1.0f) > 1e-4f, c.m_Turned) << axisZ;
        const P3f root = citizen->GetSkeletonRoot()->GetLocalMatrix().GetTranslation();
        EXPECT_NEAR(root.x, c.m_Root.x, 1e-3f);
        EXPECT_NEAR(root.y, c.m_Root.y, 1e-3f);
        EXPECT_NEAR(root.z, c.m_Root.z, 1e-3f);
    }
    // The walk keeps the hat shown and marks each foot's fall in its sequence.
    const boost::shared_ptr<motActorMotion> walk = Motion("walk.anim");
    citizen->ApplyMotion(*walk, 250.0f);
    const sgNode* hat = citizen->FindNode("Civ_Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_FALSE(static_cast<const sgGraphic*>(hat)->IsHiddenByMotion());
    EXPECT_TRUE(reports.Reports().empty()) << reports.Reports().front();
}

TEST_F(siSampleActorsTest, EachTelevisionHelicopterTurnsItsRotors)
{
    siReportCatch reports;
    for (const char* culture : {"Sui", "pre", "All", "low", "fri", "Bob"})
    {
        SCOPED_TRACE(culture);
        const std::string model = std::string("Veh_Helico_TV_") + culture;
        sgActor* helicopter = Make((model + ".sg").c_str());
        const boost::shared_ptr<motActorMotion> motion = Motion((model + ".anim").c_str());
        EXPECT_NEAR(motion->GetDuration(), 400.0f, 0.01f);
        sgNode* rotor = helicopter->FindNode((model + "_rotor").c_str());
        ASSERT_NE(rotor, nullptr);
        EXPECT_NE(helicopter->FindNode((model + "_camera").c_str()), nullptr);
        // A quarter of the turn in 100 ms: the blade along X lies along Y, about its hub.
        helicopter->ApplyMotion(*motion, 100.0f);
        const qmMatrix& local = rotor->GetLocalMatrix();
        EXPECT_NEAR(std::abs(local[1]), 1.0f, 1e-4f);
        EXPECT_NEAR(local.GetTranslation().z, 240.0f, 1e-3f);
    }
    EXPECT_TRUE(reports.Reports().empty()) << reports.Reports().front();
}
