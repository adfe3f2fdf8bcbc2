// Tests of the sectors' action set: the sector kinds' callbacks, the declared bases of the kinds above the
// scene graph's own, and the picking callbacks it takes off.
#include "secGraphEngine.h"

#include "secFadeAlphaVH.h"
#include "secGraphQuadTree.h"
#include "secGraphicVH.h"
#include "sgGraphic.h"
#include "sgMesh.h"

#include <gtest/gtest.h>

TEST(secActionCtrl, TheSectorKindsKeepTheirOwnCallbacksAndTheOtherKindsTakeTheirDeclaredBases)
{
    secActionCtrl actions(secGraphEngine::KIND_COUNT);
    sgActionCulling& culling = actions.GetCulling();
    sgActionDepthSort& sort = actions.GetDepthSort();
    EXPECT_EQ(culling.GetTypeCallback(sgNode::Type_SectorQuadTree), &secGraphQuadTree::CullCallback);
    EXPECT_EQ(culling.GetTypeCallback(sgNode::Type_SectorGraphic), &secGraphicVH::OnCull);
    EXPECT_EQ(culling.GetTypeCallback(sgNode::Type_SectorFadeAlpha), &secFadeAlphaVH::OnCull);
    // Buildings and bridges sort as sector graphics.
    for (const int32_t kind : {int32_t(sgNode::Type_SectorBuilding), int32_t(sgNode::Type_SectorBridge)})
        EXPECT_EQ(sort.GetTypeCallback(kind), &secGraphicVH::SortCallback) << kind;
    // The graphic kinds of the other libraries take the graphic nodes' defaults; the actor kinds the actors'.
    for (const int32_t kind : {31, 33, 34, 40, 41, 43, 44})
    {
        EXPECT_EQ(culling.GetTypeCallback(kind), &sgGraphic::ActionCulling) << kind;
        EXPECT_EQ(sort.GetTypeCallback(kind), &sgGraphic::ActionDepthSort) << kind;
    }
    for (const int32_t kind : {32, 36})
        EXPECT_EQ(culling.GetTypeCallback(kind), culling.GetTypeCallback(sgNode::Type_Actor)) << kind;
    EXPECT_EQ(culling.GetTypeCallback(35), nullptr) << "declared on no base";
    // Squares, the prototypes' graphics and super sprays are never picked; the other graphics are.
    sgActionPicking& picking = actions.GetPicking();
    for (const int32_t kind :
         {int32_t(sgNode::Type_SectorQuadTree), int32_t(sgNode::Type_DoodadQuad), int32_t(sgNode::Type_SuperSpray)})
        EXPECT_EQ(picking.GetTypeCallback(kind), nullptr) << kind;
    for (const int32_t kind : {int32_t(sgNode::Type_SectorGraphic), int32_t(sgNode::Type_SectorBuilding), 40})
        EXPECT_EQ(picking.GetTypeCallback(kind), &sgGraphic::ActionPicking) << kind;
    EXPECT_EQ(picking.GetTypeCallback(sgNode::Type_Mesh), &sgMesh::ActionPicking);
}
