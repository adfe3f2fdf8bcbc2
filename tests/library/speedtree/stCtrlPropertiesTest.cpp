// Tests of the tree controller's published settings: each path reads and writes its field, the LOD distances
// through their setters, the shadow technique by name.
#include "qpPropertyManager.h"
#include "qpVariable.h"
#include "stTreeEngineFixture.h"

namespace {

class stCtrlPropertiesTest : public stTreeEngineFixture
{
protected:
    void SetUp() override
    {
        stTreeEngineFixture::SetUp();
        // The manager is started and its value types are registered before the tests read or write
        // settings as text.
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override
    {
        // The controller is destroyed before the manager stops, so its published variables go
        // while the manager still exists.
        m_Ctrl.reset();
        qpPropertyManager::Stop();
        stTreeEngineFixture::TearDown();
    }
    std::string Read(const char* path)
    {
        qpVariable* variable = m_Ctrl->FindVariable(path);
        // An unknown path fails the test but does not end it; the null check then lets the
        // function return an empty string.
        EXPECT_NE(variable, nullptr) << path;
        qkString text;
        if (variable != nullptr)
        {
            EXPECT_TRUE(variable->ToString(text)) << path;
        }
        return text.c_str();
    }
    void Write(const char* path, const char* text)
    {
        qpVariable* variable = m_Ctrl->FindVariable(path);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(variable, nullptr) << path;
        EXPECT_TRUE(variable->FromString(qkString(text))) << path;
    }
};

TEST_F(stCtrlPropertiesTest, EachPathReadsAndWritesItsSetting)
{
    EXPECT_EQ(Read("Enable"), "1");
    Write("Enable", "0");
    EXPECT_FALSE(m_Ctrl->IsEnabled());
    Write("GlobalScale", "2.5");
    EXPECT_EQ(m_Ctrl->GetGlobalScale(), 2.5f);
    Write("Wind/Strength", "0.75");
    EXPECT_EQ(m_Ctrl->GetWindStrength(), 0.75f);
    EXPECT_NE(m_Ctrl->FindVariable("Wind/Angle"), nullptr);
    Write("Lod/MinTreeSize", "3");
    EXPECT_EQ(m_Ctrl->GetMinTreeSize(), 3.0f);
    EXPECT_NE(m_Ctrl->FindVariable("Lod/LODBranchAndFronds"), nullptr);
    EXPECT_NE(m_Ctrl->FindVariable("LowDetailBlend"), nullptr);
    Write("Lod/Near", "7");
    Write("Lod/Far", "70");
    // Both distances are checked after both writes, so writing the far one must leave the near one
    // as it was.
    EXPECT_EQ(m_Ctrl->GetLodNear(), 7.0f);
    EXPECT_EQ(m_Ctrl->GetLodFar(), 70.0f);
    // A path that was not published gives null.
    EXPECT_EQ(m_Ctrl->FindVariable("Lod/Nowhere"), nullptr);
}

TEST_F(stCtrlPropertiesTest, TheShadowTechniqueShowsItsNameWithoutThePrefix)
{
    EXPECT_EQ(Read("Shadow/Tech"), "NONE");
    Write("Shadow/Tech", "ACCURATE");
    EXPECT_EQ(m_Ctrl->GetShadowTech(), stEShadowTech_ACCURATE);
    // The value 7 has no technique name, so the setting falls back to showing the number.
    m_Ctrl->SetShadowTech(stEShadowTech(7));
    EXPECT_EQ(Read("Shadow/Tech"), "7");
}

} // namespace
