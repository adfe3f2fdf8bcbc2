// Tests of the scene graph's node: fathers and sons, lookups by name and world matrices.
#include "sgNode.h"
#include "qkMem.h"

#include <gtest/gtest.h>

TEST(sgNode, SonsFollowTheirFatherAndGoWithIt)
{
    sgNode* root = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "root");
    sgNode* a = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "A");
    sgNode* b = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "Dum_Door");
    a->SetFather(root);
    b->SetFather(a);
    EXPECT_EQ(root->GetNbSons(), 1u);
    EXPECT_EQ(root->GetSon(0), a);
    EXPECT_EQ(root->GetSon(1), nullptr);
    EXPECT_EQ(root->FindNode("DUM_DOOR"), b);
    EXPECT_EQ(root->FindNode("root"), root);
    EXPECT_EQ(root->FindNode("none"), nullptr);
    EXPECT_EQ(root->FindNode(nullptr), nullptr);
    // Moving a son detaches it from its old father.
    b->SetFather(root);
    EXPECT_EQ(a->GetNbSons(), 0u);
    EXPECT_EQ(root->GetNbSons(), 2u);
    b->SetFather(nullptr);
    EXPECT_FALSE(b->HasFather());
    EXPECT_EQ(root->GetNbSons(), 1u);
    qkDELETE(b);
    // Deleting a node deletes its sons (the sanitizer checks the rest).
    qkDELETE(root);
}

TEST(sgNode, TheWorldMatrixIsTheLocalOneAppliedBeforeTheFathers)
{
    sgNode father("father");
    qmMatrix turn;
    turn.RotationZ(1.5707963f);
    turn.SetTranslation(P3f(100.0f, 0.0f, 0.0f));
    father.SetMatrix(turn);
    sgNode* son = qkNEW(qkMEM_CAT_DEFAULT, sgNode, "son");
    son->SetFather(&father);
    son->SetLocalPosition(10.0f, 0.0f, 0.0f);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    son->GetLocalPosition(x, y, z);
    EXPECT_FLOAT_EQ(x, 10.0f);
    const P3f world = son->GetWorldPosition();
    EXPECT_NEAR(world.x, 100.0f, 1e-4f);
    EXPECT_NEAR(world.y, 10.0f, 1e-4f);
    son->Hide();
    EXPECT_TRUE(son->IsHidden());
    son->Show();
    EXPECT_FALSE(son->IsHidden());
}
