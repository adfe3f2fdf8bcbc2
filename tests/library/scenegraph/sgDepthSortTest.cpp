// Tests of the depth keys the default callbacks give each node kind, and of the scene's time source.
#include "qkMem.h"
#include "sgActionCtrl.h"
#include "sgActor.h"
#include "sgGraphHelper.h"
#include "sgLight.h"
#include "sgMesh.h"
#include "sgTimeSource.h"

#include <gtest/gtest.h>

namespace {

// Needs a default constructor, so the actor case, which takes arguments, builds its node directly.
template <class T> T* Under(sgNode* father)
{
    T* node = qkNEW(sgNode::s_MemCategory, T);
    node->SetFather(father);
    return node;
}

// A mesh with something to draw, without geometry.
class DrawnMesh : public sgMesh
{
public:
    DrawnMesh() { SetDrawable(true); }
};

} // namespace

// Each case: the node's kind and state, its key and whether its sons are keyed.
TEST(sgDepthSort, EachKindKeysItselfAndChoosesWhetherItsSonsAreKeyed)
{
    enum Kind
    {
        Light,
        Mesh,
        Actor
    };
    const struct
    {
        const char* m_Name;
        Kind m_Kind;
        bool m_Hidden, m_Visible;
        // The key expected from the action; -1 marks a node that gets no depth.
        float m_Key;
        // Expected return value of the action: true lets the walk go on to the sons.
        bool m_Descend;
    } cases[] = {
        {"a kind without a callback", Light, false, true, -1.0f, true},
        {"a visible mesh", Mesh, false, true, 50.0f, true},
        {"a mesh the cull did not see", Mesh, false, false, -1.0f, true},
        {"a hidden mesh", Mesh, true, true, -1.0f, false},
        {"a visible actor", Actor, false, true, 50.0f, true},
        {"an actor the cull did not see", Actor, false, false, -1.0f, false},
        {"a hidden actor", Actor, true, true, -1.0f, false},
    };
    sgActionCtrl actions{49};
    sgActionDepthSort& depth = actions.GetDepthSort();
    depth.SetEyePosition(P3f(0.0f, 0.0f, 0.0f));
    for (const auto& c : cases)
    {
        sgNode root;
        sgNode* node = nullptr;
        if (c.m_Kind == Light)
            node = Under<sgLight>(&root);
        else
        {
            sgGraphic* graphic =
                c.m_Kind == Mesh ? static_cast<sgGraphic*>(Under<DrawnMesh>(&root))
                                 : qkNEW(sgNode::s_MemCategory, sgActor, qkString("none.sg"), nullptr, &root, nullptr);
            // No cull runs here, so the flag it would leave is set by hand.
            graphic->SetVisible(c.m_Visible);
            // The local centre is 10 above the node, so at (30, 30, 0) it lies at (30, 40, 0), 50
            // from the eye. Keying from the node's own position would give about 42.4 and fail.
            graphic->SetBoundingSphere(0.0f, 10.0f, 0.0f, 1.0f);
            if (c.m_Hidden)
                graphic->Hide();
            node = graphic;
        }
        node->SetLocalPosition(P3f(30.0f, 30.0f, 0.0f));
        node->UpdateWorldMatrix();
        // A start value no case expects, so a key left unwritten fails even where -1 is due.
        float key = 123.0f;
        EXPECT_EQ(depth.Action(key, node), c.m_Descend) << c.m_Name;
        EXPECT_NEAR(key, c.m_Key, 1e-4f) << c.m_Name;
    }
}

TEST(sgDepthSort, TheFirstGraphHelperPublishesTheTimeSourceUntilItGoes)
{
    // The slot is shared by the whole process, so a helper still alive from elsewhere would spoil
    // the checks below.
    ASSERT_EQ(sgTimeSource::GetPublished(), nullptr);
    // On the heap, so that it can be destroyed while the third still lives.
    auto* first = new sgGraphHelper(nullptr);
    EXPECT_EQ(sgTimeSource::GetPublished(), first->GetTimeSource());
    {
        sgGraphHelper second(nullptr);
        EXPECT_NE(second.GetTimeSource(), nullptr);
        EXPECT_EQ(sgTimeSource::GetPublished(), first->GetTimeSource());
    }
    EXPECT_EQ(sgTimeSource::GetPublished(), first->GetTimeSource());
    // Made while the slot is taken, so it does not publish, and the first's end does not promote
    // it.
    sgGraphHelper* third = new sgGraphHelper(nullptr);
    delete first;
    // Destroying the publisher empties the slot, though another helper lives.
    EXPECT_EQ(sgTimeSource::GetPublished(), nullptr);
    delete third;
    // The slot is empty again, so a newly made helper publishes.
    sgGraphHelper fourth(nullptr);
    EXPECT_EQ(sgTimeSource::GetPublished(), fourth.GetTimeSource());
}
