// Tests of a street light's description as a prototype carries it: its properties under the prototype's path
// while the prototype has one, in the prototype and in its design file.
#include "smoMobilierLMInfo.h"
#include "proPrototype.h"
#include "proSimulationHooks.h"
#include "qkXML.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(proPrototype& prototype, const char* path)
{
    qpVariable* variable = prototype.FindVariable(path);
    qkString out;
    return variable != nullptr && variable->ToString(out) ? out.c_str() : "(none)";
}

TEST(smoMobilierLMInfo, ThePrototypeShowsItsLightUnderItsPathWhileItHasOne)
{
    vhKeptHooks hooks;
    smoFillLightMapInfoHooks();
    qpPropertyManager* manager = qpPropertyManager::Start(true);
    ASSERT_NE(manager, nullptr);
    manager->RegisterValueTypes();

    proPrototype lamp;
    EXPECT_EQ(lamp.FindVariable("LM/Mobilier/LightColor"), nullptr);
    ASSERT_TRUE(lamp.FindVariable("ENTITY/MobilierLMInfo")->FromString(qkString("1")));
    ASSERT_NE(lamp.m_MobilierLMInfo, nullptr);
    EXPECT_EQ(Text(lamp, "LM/Mobilier/LightSize"), "1000,1000");
    ASSERT_TRUE(lamp.FindVariable("LM/Mobilier/LightSize")->FromString(qkString("300,450")));
    ASSERT_TRUE(lamp.FindVariable("LM/Mobilier/LightColor")->FromString(qkString("4278255360")));
    EXPECT_EQ(lamp.m_MobilierLMInfo->GetSizeY(), 450.0f);
    EXPECT_EQ(lamp.m_MobilierLMInfo->m_Colour, 4278255360u);

    // The design file carries the light; read back, the new prototype has one with the same values.
    qkXML document;
    ASSERT_TRUE(lamp.WriteXml(document));
    proPrototype back;
    ASSERT_TRUE(back.ReadXml(document, "lamp.xml"));
    ASSERT_NE(back.m_MobilierLMInfo, nullptr);
    EXPECT_EQ(back.m_MobilierLMInfo->GetSizeX(), 300.0f);
    EXPECT_EQ(back.m_MobilierLMInfo->m_Colour, 4278255360u);

    // Cleared, the light and its paths go.
    ASSERT_TRUE(lamp.FindVariable("ENTITY/MobilierLMInfo")->FromString(qkString("0")));
    EXPECT_EQ(lamp.m_MobilierLMInfo, nullptr);
    EXPECT_EQ(lamp.FindVariable("LM/Mobilier/LightSize"), nullptr);
    qkXML cleared;
    ASSERT_TRUE(lamp.WriteXml(cleared));
    qkString text;
    cleared.XML_SaveToBuffer(text, false, true);
    EXPECT_EQ(std::string(text.c_str()).find("LightSize"), std::string::npos);
    qpPropertyManager::Stop();
}

} // namespace
