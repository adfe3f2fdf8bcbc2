// Tests of motions applied to node trees: transforms, blends of two motions, and the channels each node class takes.
#include "lgtLight.h"
#include "qkMem.h"
#include "sgCamera.h"
#include "sgGraphic.h"
#include "sgGravity.h"
#include "sgLight.h"
#include "sgMotionTestData.h"
#include "sgWind.h"
#include "sysGravityForce.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A node named as given under the father.
template <class T = sgNode> T* Son(sgNode& father, const char* name)
{
    T* node = qkNEW(sgNode::s_MemCategory, T);
    node->SetName(name);
    node->SetFather(&father);
    return node;
}

} // namespace

TEST(sgNodeMotion, ATransformChannelPosesItsNodeAndTheSonsFollowInOrder)
{
    sgMotionTestData record;
    record.Node("Hips", {{0, P3f(0, 0, 0)}, {30, P3f(30, 0, 0)}});
    record.Node("Head", {{0, P3f(0, 0, 10)}, {30, P3f(0, 0, 40)}});
    const boost::shared_ptr<motActorMotion> motion = record.Make("walk.anim");

    sgNode root("Root");
    sgNode* hips = Son(root, "hips"); // names are compared without regard to case
    sgNode* head = Son(*hips, "Head");
    sgNode* other = Son(*hips, "Hat");
    other->SetLocalPosition(P3f(5, 5, 5));
    // The time is in milliseconds: 500 ms at 30 frames a second is frame 15, halfway between the
    // keys. Hips goes from 0 to 30 and gives x = 15; Head goes from 10 to 40 and gives z = 25.
    root.ApplyMotion(*motion, 500.0f); // frame 15
    EXPECT_FLOAT_EQ(hips->GetLocalPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(head->GetLocalPosition().z, 25.0f);
    EXPECT_FLOAT_EQ(head->GetWorldPosition().x, 15.0f) << "the son's world follows the posed father";
    EXPECT_EQ(other->GetLocalPosition(), P3f(5, 5, 5)) << "a name the motion does not know keeps its state";
    EXPECT_EQ(root.GetLocalPosition(), P3f(0, 0, 0));
}

TEST(sgNodeMotion, ABlendTakesMotionBAloneWhereTheChannelCountsDifferAndStillBlendsTheSons)
{
    sgMotionTestData recordA;
    recordA.Node("Body", {{0, P3f(0, 0, 0)}});
    recordA.Node("Arm", {{0, P3f(0, 0, 0)}});
    sgMotionTestData recordB;
    recordB.Node("Body", {{0, P3f(100, 0, 0)}});
    // For a graphic this list carries visibility, and 0 hides it, so the flag checked below can
    // only have come from B.
    recordB.Float(recordB.Data().m_CurvesC, "Body", {{0, 0.0f}}); // a second channel for the body in B only
    recordB.Node("Arm", {{0, P3f(0, 100, 0)}});
    const boost::shared_ptr<motActorMotion> a = recordA.Make("a.anim");
    const boost::shared_ptr<motActorMotion> b = recordB.Make("b.anim");

    sgNode root("Root");
    sgGraphic* body = Son<sgGraphic>(root, "Body");
    sgNode* arm = Son(*body, "Arm");
    // Body has one channel in A and two in B, so they cannot be paired and B is applied whole: x
    // is 100, where a blend would give 25. Arm has one in each, so y = 0 + 0.25 * (100 - 0) = 25.
    root.BlendMotion(*a, 0.0f, *b, 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(body->GetLocalPosition().x, 100.0f) << "B alone poses the body";
    EXPECT_TRUE(body->IsHiddenByMotion()) << "B's visibility channel is applied too";
    EXPECT_FLOAT_EQ(arm->GetLocalPosition().y, 25.0f) << "the arm is blended a quarter of the way";
}

TEST(sgNodeMotion, AVisibilityChannelHidesAGraphicAtOneHundredthAndBelow)
{
    // The rows lie on both sides of 0.01, with the limit itself counted as hidden. NaN is not less
    // than or equal to anything, so it leaves the graphic visible.
    const struct
    {
        float m_Value;
        bool m_Hidden;
    } cases[] = {{0.0f, true}, {0.01f, true}, {0.011f, false}, {1.0f, false}, {-1.0f, true}, {NAN, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Value);
        sgMotionTestData record;
        // Two equal keys surround the sampled time, 100 ms or frame 3, so interpolation gives back
        // the row's value.
        record.Float(record.Data().m_CurvesC, "Sign", {{0, c.m_Value}, {10, c.m_Value}});
        const boost::shared_ptr<motActorMotion> motion = record.Make("sign.anim");
        sgGraphic sign;
        sign.SetName("Sign");
        // The flag starts as the opposite of what is expected, so a motion that does not write it
        // fails the row.
        sign.SetHiddenByMotion(!c.m_Hidden);
        sign.ApplyMotion(*motion, 100.0f);
        EXPECT_EQ(sign.IsHiddenByMotion(), c.m_Hidden);
        EXPECT_FALSE(sign.IsHidden()) << "the node's own flag is not the motion's";
    }
}

TEST(sgNodeMotion, ACameraTakesRollAndFieldOfViewEachToItsOwnAndTheTransformMovesTheEye)
{
    // All three tracks share the camera's name, because channels find their node by name.
    // Different values of 0.5 and 1.2 would expose roll and field of view being swapped.
    sgMotionTestData record;
    record.Float(record.Data().m_CurvesA, "Cam", {{0, 0.5f}});
    record.Float(record.Data().m_CurvesB, "Cam", {{0, 1.2f}});
    record.Node("Cam", {{0, P3f(10, 20, 30)}});
    const boost::shared_ptr<motActorMotion> motion = record.Make("cam.anim");
    sgCamera camera;
    camera.SetName("Cam");
    camera.ApplyMotion(*motion, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetCamera().m_Roll, 0.5f);
    EXPECT_FLOAT_EQ(camera.GetFov(), 1.2f);
    // The camera has no father, so its world position is the local one that the transform set.
    EXPECT_EQ(camera.GetWorldPosition(), P3f(10, 20, 30));
}

TEST(sgNodeMotion, ALightTakesItsRollAndWhatTheCompoundChannelProduced)
{
    sgMotionTestData record;
    record.Float(record.Data().m_CurvesA, "Lamp", {{0, 0.25f}});
    // The compound track gathers several curves for one light. m_Keys3 gets no keys, and the light
    // must then keep the Phi of 45 set beforehand.
    motCompoundTrackData compound;
    compound.m_Name = "Lamp";
    compound.m_Keys1.push_back({0.0f, 500.0f}); // range
    compound.m_Keys2.push_back({0.0f, 30.0f});  // Theta
    motVectorKey colour;
    colour.m_X = 1.5f; // clamped to 1
    colour.m_Y = 0.5f;
    colour.m_Z = -1.0f; // clamped to 0
    compound.m_Keys4.push_back(colour);
    compound.m_Keys5.push_back({0.0f, 2.0f}); // multiplier
    record.Data().m_CompoundTracks.push_back(compound);
    const boost::shared_ptr<motActorMotion> motion = record.Make("lamp.anim");

    sgLight light;
    light.SetName("Lamp");
    light.GetModel().SetPhi(45.0f);
    // Setting Phi may mark the model as changed, so the mark is cleared here; finding it set at
    // the end is then the motion's doing.
    light.GetModel().ClearChanged();
    light.ApplyMotion(*motion, 0.0f);
    EXPECT_FLOAT_EQ(light.GetModel().GetRoll(), 0.25f);
    EXPECT_FLOAT_EQ(light.GetModel().GetRange(), 500.0f);
    EXPECT_FLOAT_EQ(light.GetModel().GetTheta(), 30.0f);
    EXPECT_FLOAT_EQ(light.GetModel().GetPhi(), 45.0f) << "no Phi curve: Phi stays";
    EXPECT_FLOAT_EQ(light.GetModel().GetMultiplier(), 2.0f);
    // Packed as alpha, red, green, blue: 1.5 is clamped to FF, 0.5 gives 80 and -1 is clamped to
    // 00. The one colour goes to both diffuse and specular.
    EXPECT_EQ(light.GetModel().GetDiffuse(), 0xFFFF8000u);
    EXPECT_EQ(light.GetModel().GetSpecular(), 0xFFFF8000u);
    EXPECT_TRUE(light.GetModel().IsChanged());
}

TEST(sgNodeMotion, ForceFieldsTakeOnlyTheirOwnKindAndNoTransform)
{
    // All three tracks are named Field, so each node is offered both force values and a transform
    // and must pick by its own kind. The position staying at zero shows that the transform was
    // ignored.
    sgMotionTestData record;
    record.Float(record.Data().m_F1, "Field", {{0, 3.0f}});
    record.Float(record.Data().m_F2, "Field", {{0, 7.0f}});
    record.Node("Field", {{0, P3f(50, 0, 0)}});
    const boost::shared_ptr<motActorMotion> motion = record.Make("field.anim");

    sgGravity gravity(true);
    gravity.SetName("Field");
    gravity.ApplyMotion(*motion, 0.0f);
    EXPECT_FLOAT_EQ(gravity.GetForce()->m_Strength, 3.0f) << "gravity takes F1 and ignores the wind's F2";
    EXPECT_EQ(gravity.GetLocalPosition(), P3f(0, 0, 0));

    sgWind wind(true);
    wind.SetName("Field");
    wind.ApplyMotion(*motion, 0.0f);
    EXPECT_FLOAT_EQ(wind.GetForce()->m_Strength, 7.0f) << "wind takes F2 and ignores gravity's F1";

    sgGravity empty(false);
    empty.SetName("Field");
    empty.ApplyMotion(*motion, 0.0f); // no force: ignored
    EXPECT_EQ(empty.GetForce(), nullptr);
}

TEST(sgNodeMotion, AMotionWalksADeepChainWithoutTheStack)
{
    sgMotionTestData record;
    record.Node("Link", {{0, P3f(0, 0, 1)}});
    const boost::shared_ptr<motActorMotion> motion = record.Make("chain.anim");
    sgNode root("Root");
    sgNode* last = &root;
    // A walk that called itself for each son would need 200000 nested calls here. Every link has
    // the same name and is posed, so checking the last one proves that the walk reached the end.
    for (int i = 0; i < 200000; ++i)
        last = Son(*last, "Link");
    root.ApplyMotion(*motion, 0.0f);
    EXPECT_FLOAT_EQ(last->GetLocalPosition().z, 1.0f);
    // Blending a motion with itself must give the same pose at any weight: z stays 1. The call
    // sends the blend's own walk down the same chain.
    root.BlendMotion(*motion, 0.0f, *motion, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(last->GetLocalPosition().z, 1.0f);
    // The chain's destruction is the node base's own loop.
}
