// Tests of the casting: the casting file, the choice of a model for an actor name and the building of an actor.
#include "sayCastingManager.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "sayCastActor.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "sgMesh.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

std::string SampleCasting()
{
    return std::string(VH_DATA_DIR) + "/Saynete/_casting.ini";
}

// A model of three meshes under a bone, the last of the second level of detail.
bool ReadThreeMeshes(sgActor& actor, const qkString&, sgGraphEngine*, sgNode*, const void*)
{
    sgMesh* bone = qkNEW(sgNode::s_MemCategory, sgMesh);
    bone->SetName("Bip01");
    bone->SetFather(&actor);
    for (const char* name : {"body", "head", "body_L2"})
    {
        sgMesh* mesh = qkNEW(sgNode::s_MemCategory, sgMesh);
        mesh->SetName(name);
        mesh->SetFather(bone);
    }
    return true;
}

} // namespace

TEST(sayCastingManager, ReadsTheSampleCastingFile)
{
    sgGraphEngine engine;
    sayCastingManager casting;
    ASSERT_TRUE(casting.Load(&engine, qkString(SampleCasting().c_str())));
    EXPECT_EQ(casting.GetGraphEngine(), &engine);
    EXPECT_STREQ(casting.GetPath().c_str(), "../Data/Game_data/Civilians/");
    ASSERT_EQ(casting.GetActorTypeNames().size(), 5u);
    EXPECT_STREQ(casting.GetActorTypeNames()[0].c_str(), "bobo_man");
    const sayActorType& bobo = casting.GetActorType(0);
    ASSERT_EQ(bobo.m_Models.size(), 2u);
    EXPECT_STREQ(bobo.m_Models[1].c_str(), "bobo_man_02.sgm");
    EXPECT_STREQ(bobo.m_WalkAnimation.c_str(), "WALK_NEU");
    EXPECT_STREQ(bobo.m_RunPanicAnimation.c_str(), "RUN");
    // A type without a run-panic line has an empty animation.
    EXPECT_TRUE(casting.GetActorType(3).m_RunPanicAnimation.IsEmpty());
}

TEST(sayCastingManager, PicksModelsIgnoringCase)
{
    sgGraphEngine engine;
    sayCastingManager casting;
    ASSERT_TRUE(casting.Load(&engine, qkString(SampleCasting().c_str())));
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i)
    {
        qkString model;
        const sayActorType* type = casting.PickModel(qkString("ALLAM_Man"), model);
        ASSERT_EQ(type, &casting.GetActorType(2));
        seen.insert(model.c_str());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"../Data/Game_data/Civilians/allam_man_01.sgm",
                                           "../Data/Game_data/Civilians/allam_man_02.sgm",
                                           "../Data/Game_data/Civilians/allam_man_03.sgm"}));
    // The draws come from the process-wide stream: the same seed gives the same model.
    qkString first;
    qkString second;
    qkGetRandom().Seed(7);
    casting.PickModel(qkString("allam_man"), first);
    qkGetRandom().Seed(7);
    casting.PickModel(qkString("allam_man"), second);
    EXPECT_STREQ(first.c_str(), second.c_str());

    qkString untouched("kept");
    EXPECT_EQ(casting.PickModel(qkString("man_bob"), untouched), nullptr);
    EXPECT_STREQ(untouched.c_str(), "kept");
}

TEST(sayCastingManager, MissingFileAndEmptyTypes)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("casting"));
    const std::string path = (folder.Path() / "_casting.ini").string();
    std::ofstream(path) << "[PATH]\nPath = p/\n[ACTOR]\nActors = empty full\n[CASTING]\nfull = a.sgm\n";
    sgGraphEngine engine;
    sayCastingManager casting;
    ASSERT_TRUE(casting.Load(&engine, qkString(path.c_str())));
    qkString model;
    // An actor type with no model is no actor type.
    EXPECT_EQ(casting.PickModel(qkString("empty"), model), nullptr);
    EXPECT_NE(casting.PickModel(qkString("full"), model), nullptr);
    EXPECT_STREQ(model.c_str(), "p/a.sgm");

    EXPECT_FALSE(casting.Load(&engine, qkString((folder.Path() / "absent.ini").string().c_str())));
    EXPECT_TRUE(casting.GetActorTypeNames().empty());
    EXPECT_EQ(casting.PickModel(qkString("full"), model), nullptr);
}

TEST(sayCastingManager, CastsActors)
{
    sgGraphEngine engine;
    sayCastingManager casting;
    ASSERT_TRUE(casting.Load(&engine, qkString(SampleCasting().c_str())));
    sgActor::SetSkeletonReader(&ReadThreeMeshes);
    std::unique_ptr<sayCastActor> typed = casting.CastActor(qkString("Suit_Woman"));
    std::unique_ptr<sayCastActor> plain = casting.CastActor(qkString("props/statue.sgm"));
    sgActor::SetSkeletonReader(nullptr);

    ASSERT_NE(typed->m_Node, nullptr);
    EXPECT_EQ(typed->m_Type, &casting.GetActorType(1));
    EXPECT_STREQ(typed->m_Node->GetModelGraphFile().c_str(), "../Data/Game_data/Civilians/suit_woman_01.sgm");
    EXPECT_EQ(typed->m_Node->GetFather(), nullptr);
    EXPECT_FLOAT_EQ(typed->m_Weight, 0.0f);
    EXPECT_EQ(typed->m_CastsShadow, 1);
    EXPECT_TRUE(typed->m_Node->GetShadowCast());
    // The bone is a mesh too: four meshes, the second level of detail hidden, the rest transparent.
    ASSERT_EQ(typed->m_Meshes.size(), 4u);
    for (sgNode* node : typed->m_Meshes)
    {
        const sgMesh* mesh = static_cast<const sgMesh*>(node);
        SCOPED_TRACE(mesh->GetName().c_str());
        EXPECT_TRUE(mesh->GetShadowCast());
        const bool secondLevel = std::string(mesh->GetName().c_str()).find("_L2") != std::string::npos;
        EXPECT_EQ(mesh->IsHidden(), secondLevel);
        if (!secondLevel)
        {
            EXPECT_TRUE(mesh->HasAlphaAttribute());
            EXPECT_FLOAT_EQ(mesh->GetAlpha(), 0.0f);
        }
    }

    // A name that is no actor type is the model file itself, without walk or flight.
    EXPECT_EQ(plain->m_Type, nullptr);
    EXPECT_STREQ(plain->m_Node->GetModelGraphFile().c_str(), "props/statue.sgm");
}
