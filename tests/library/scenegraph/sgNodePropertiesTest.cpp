// Tests of the published properties of the node base ("Name", "Father") and of the light node (its light).
#include "qkMem.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "sgLight.h"
#include "sgNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets a property manager that is started and given its value types before the body
// runs, and stopped after it.
class sgNodeProperties : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        // A fatal failure here leaves SetUp before the null pointer is used, and gtest then skips
        // the test body.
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
    // The father may live on the stack, but the son must come from the heap, because a node
    // deletes its sons when it is destroyed.
    sgNode father("Building01");
    sgNode* son = qkNEW(sgNode::s_MemCategory, sgNode, "dum_door");
    son->SetFather(&father);
    std::vector<std::string> names;
    qpIterator it = son->GetIterator();
    // Comparing the whole list of siblings checks their order too, and that there is no third
    // property.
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

// The light node publishes the node's properties under "Node" and its light's under "Light", bound to the light
// the node holds at each access.
TEST_F(sgNodeProperties, TheLightNodePublishesItsLightUnderLightAndFollowsAReplacedLight)
{
    sgLight light;
    light.SetName(qkString("Lamp01"));
    EXPECT_EQ(Text(light.FindVariable("Node/Name")), "Lamp01");
    EXPECT_EQ(Text(light.FindVariable("Node/Father")), "EmptyName");
    // The node's properties sit one level down on a light, so the bare name finds nothing.
    EXPECT_EQ(light.FindVariable("Name"), nullptr);
    const char* paths[] = {"Light/Mdl/Diffuse",
                           "Light/Mdl/Specular",
                           "Light/Mdl/Ambient",
                           "Light/Mdl/Multiplier",
                           "Light/Mdl/Affect Specular",
                           "Light/Mdl/Use Attenuation",
                           "Light/Mdl/Range",
                           "Light/Mdl/Near",
                           "Light/Mdl/FallOff",
                           "Light/Mdl/Theta",
                           "Light/Mdl/Phi",
                           "Light/Mdl/Roll",
                           "Light/Mdl/Emit",
                           "Light/Mdl/Cast Shadow",
                           "Light/Mdl/Shadow Density",
                           "Light/Mdl/Shadow Map Size"};
    for (const char* path : paths)
        EXPECT_NE(light.FindVariable(path), nullptr) << path;
    ASSERT_TRUE(light.FindVariable("Light/Mdl/Range")->FromString(qkString("250")));
    // Writing through the variable and reading through the model shows that both reach the same
    // light.
    EXPECT_FLOAT_EQ(light.GetModel().GetRange(), 250.0f);
    light.ResetLight();
    light.SetRange(75.0f);
    // A variable still tied to the light from before ResetLight would not show the new range. Only
    // the first two characters are compared, so the number of decimals in the text does not
    // matter.
    EXPECT_EQ(Text(light.FindVariable("Light/Mdl/Range")).substr(0, 2), "75");
}
