// Tests of the engine's culling pass: what a hidden graphic and a light leave in the list, and the cull trace, whose
// node lines match the action count it ends with.
#include "qkMem.h"
#include "sgActionCtrl.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "sgLight.h"
#include "sgPriorityList.h"
#include "sgReportCatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A graphic with something to draw.
class TraceDrawable : public sgGraphic
{
public:
    explicit TraceDrawable(const char* name)
    {
        SetName(name);
        SetDrawable(true);
    }
};

sgNode* AddTo(sgNode* node, sgNode* father)
{
    node->SetFather(father);
    return node;
}

std::string Listed(const qkVector<sgNode*>& list)
{
    std::string names;
    for (const sgNode* node : list)
        names += std::string(node->GetName().c_str()) + ",";
    return names;
}

std::string Listed(const sgPriorityList& list)
{
    std::string names;
    for (uint32_t i = 0; i < list.GetLength(); ++i)
        names += std::string(list.Get(i).m_Node->GetName().c_str()) + ",";
    return names;
}

// root -> hidden graphic h -> c ; root -> light l -> m, n ; root -> g
class sgCullPass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sgNode* root = m_Engine.GetRoot();
        sgNode* hidden = AddTo(qkNEW(sgNode::s_MemCategory, TraceDrawable, "h"), root);
        hidden->Hide();
        AddTo(qkNEW(sgNode::s_MemCategory, TraceDrawable, "c"), hidden);
        sgNode* light = AddTo(qkNEW(sgNode::s_MemCategory, sgLight), root);
        light->SetName("l");
        AddTo(qkNEW(sgNode::s_MemCategory, TraceDrawable, "m"), light);
        AddTo(qkNEW(sgNode::s_MemCategory, TraceDrawable, "n"), light);
        AddTo(qkNEW(sgNode::s_MemCategory, TraceDrawable, "g"), root);
    }
    sgActionCtrl m_Actions{49};
    sgGraphEngine m_Engine{&m_Actions};
};

} // namespace

TEST_F(sgCullPass, AHiddenGraphicPrunesItsSonsAndALightListsItsSonsNotItself)
{
    EXPECT_EQ(m_Engine.GetLastCullVolume(), nullptr);
    // The drawables' walk of the sectors.
    ASSERT_TRUE(m_Engine.FrustumCull());
    ASSERT_NE(m_Engine.GetLastCullVolume(), nullptr);
    EXPECT_EQ(Listed(m_Actions.GetCulling().GetCollected()), "m,n,g,");
    // The cull into the priority list, with the graphic nodes' default callbacks.
    m_Engine.FrustumCull(qmFrustum(), nullptr);
    EXPECT_EQ(Listed(m_Engine.GetPriorityList()), "m,n,g,");
}

TEST_F(sgCullPass, TheTraceGivesOneLinePerNodeHandledAndTheirCount)
{
    sgReportCatch reports;
    // Off at start: a cull says nothing.
    ASSERT_FALSE(*sgGraphEngine::GetCullTraceSwitch());
    m_Engine.FrustumCull();
    EXPECT_TRUE(reports.Reports().empty());

    *sgGraphEngine::GetCullTraceSwitch() = true;
    m_Engine.FrustumCull(qmFrustum(), nullptr);
    *sgGraphEngine::GetCullTraceSwitch() = false;
    const std::vector<std::string>& lines = reports.Reports();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[2], "***************** BEGIN CULL *****************");
    EXPECT_EQ(lines[lines.size() - 4], "***************** END CULL *****************");
    // The root, h (hidden: its son is not handled), l, m, n and g.
    const size_t nodes = reports.Count("ActionCulling. Node = '");
    EXPECT_EQ(nodes, 6u);
    EXPECT_EQ(lines[lines.size() - 5], "Total Action Count : " + std::to_string(nodes));
    EXPECT_EQ(reports.Count("ActionCulling. Node = 'ROOT'(sgRoot)"), 1u);
    EXPECT_EQ(reports.Count("\tActionCulling. Node = 'l'(sgLight)"), 1u);
    EXPECT_EQ(reports.Count("\t\tActionCulling. Node = 'm'"), 1u);
    // Nodes without a callback say so: the root and the light.
    EXPECT_EQ(reports.Count("ActionCulling. No action found. Continue"), 2u);
    EXPECT_FALSE(sgActionContext::IsTraceOn());
}
