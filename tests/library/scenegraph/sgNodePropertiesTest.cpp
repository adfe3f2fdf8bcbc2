// Tests of the node base's published properties: "Name" and "Father", read-only strings in that order.
#include "qkMem.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "sgNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class sgNodeProperties : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }
};

std::string Text(qpVariable* variable)
{
    qkString text;
    if (variable == nullptr || !variable->ToString(text))
        return "<none>";
    return text.c_str();
}

} // namespace

TEST_F(sgNodeProperties, NameAndFatherAreReadOnlyStrings)
{
    sgNode father("Building01");
    sgNode* son = qkNEW(sgNode::s_MemCategory, sgNode, "dum_door");
    son->SetFather(&father);
    std::vector<std::string> names;
    qpIterator it = son->GetIterator();
    for (bool valid = it.IsValid(); valid; valid = it.MoveToNextSibling())
        names.push_back(it.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Father"}));
    EXPECT_EQ(Text(son->FindVariable("Name")), "dum_door");
    EXPECT_EQ(Text(son->FindVariable("Father")), "Building01");
    EXPECT_EQ(Text(father.FindVariable("Father")), "EmptyName");
    EXPECT_EQ(son->FindVariable("Missing"), nullptr);
    // The property system refuses to write either.
    EXPECT_FALSE(son->FindVariable("Name")->FromString(qkString("renamed")));
    EXPECT_EQ(son->GetName(), qkString("dum_door"));
    EXPECT_EQ(son->GetProperties(), son);
}
