// Tests of the performance view's six setting objects: their kinds, defaults and properties, the legend's
// read-only colours, and their registration.
#include "shdPerfViewBatchSize.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewWireframe.h"

#include "qkString.h"
#include "qpFlags.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test runs between its own Start and Stop of the property manager, so the registry that the
// last test counts through Get() is the one started here.
class shdPerfViewSettingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A null manager ends SetUp before RegisterValueTypes is called on it. GoogleTest then
        // skips the test body but still runs TearDown, so Stop is called in that case too.
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }
};

// Gives the variable's value as a std::string, so that EXPECT_EQ against a C string compares the
// characters and not the addresses. The copy is made before the local qkString goes out of scope.
std::string Text(qpVariable& variable)
{
    qkString text;
    variable.ToString(text);
    return text.c_str();
}

} // namespace

// The kinds run from 7 to 12 with no number used twice. A context looks its attributes up by kind,
// so a changed number here also affects the shader that reads the settings.
TEST_F(shdPerfViewSettingTest, EachObjectIsTheAttributeOfItsKindWithItsDefaults)
{
    EXPECT_EQ(shdPerfViewEnable().GetKind(), 7);
    EXPECT_EQ(shdPerfViewBatchSize().GetKind(), 8);
    // The starting count is a constructor argument. It is checked below with both 1 and 4, so a
    // constructor that stored a constant would fail one of the two.
    EXPECT_EQ(shdPerfViewDrawCount(1).GetKind(), 9);
    EXPECT_EQ(shdPerfViewOptimalSize().GetKind(), 10);
    EXPECT_EQ(shdPerfViewDeltaTexture().GetKind(), 11);
    EXPECT_EQ(shdPerfViewWireframe().GetKind(), 12);
    EXPECT_FALSE(shdPerfViewEnable().m_Enabled);
    EXPECT_EQ(shdPerfViewBatchSize().m_MaxBatchSize, 0);
    const shdPerfViewDrawCount count(1);
    EXPECT_FALSE(count.m_Mode);
    EXPECT_EQ(count.m_Count, 1);
    EXPECT_EQ(shdPerfViewDrawCount(4).m_Count, 4);
    const shdPerfViewWireframe wire;
    EXPECT_FALSE(wire.m_Enabled || wire.m_Filled || wire.m_DoubleSided);
    // The top byte of the packed value is alpha, so both defaults are opaque: white for the wires
    // and black for the back.
    EXPECT_EQ(wire.m_WireColour.m_Value, 0xFFFFFFFFu);
    EXPECT_EQ(wire.m_BackColour.m_Value, 0xFF000000u);
}

// The variables are views of the objects' own fields: the loop writes through them as text, and
// the checks after it read the fields directly. The objects therefore have to outlive the table.
TEST_F(shdPerfViewSettingTest, PropertiesShowTheSwitchesAndTheLegendReadOnly)
{
    shdPerfViewEnable enable;
    shdPerfViewBatchSize batch;
    shdPerfViewDrawCount count(1);
    shdPerfViewOptimalSize optimal;
    shdPerfViewDeltaTexture delta;
    shdPerfViewWireframe wire;
    struct Case
    {
        // Only a label for the failure trace. The legend rows shorten it, and the full path used
        // for the lookup stands in the variable column.
        const char* path;
        qpVariable* variable;
        const char* value;   // the default's text
        // Also decides which branch the loop takes and whether the read-only flag is expected.
        const char* written; // a text written, null for a read-only entry
        const char* help;
    };
    // All lookups happen while the table is built, before any write. Colours are written as red,
    // green, blue, alpha, so orange 0xFFFF8000 reads "255,128,0,255".
    const Case cases[] = {
        {"Perfview/Enable", enable.FindVariable("Perfview/Enable"), "0", "1", ""},
        {"Perfview/Max Batch Size", batch.FindVariable("Perfview/Max Batch Size"), "0", "12", ""},
        {"Perfview/DrawPrim Count", count.FindVariable("Perfview/DrawPrim Count"), "0", "1", ""},
        {"Green 1 call", count.FindVariable("Perfview/DrawPrim Count/Green 1 call"), "0,255,0,255", nullptr, ""},
        {"Yellow 2 calls", count.FindVariable("Perfview/DrawPrim Count/Yellow 2 calls"), "255,255,0,255", nullptr, ""},
        {"Orange 3 calls", count.FindVariable("Perfview/DrawPrim Count/Orange 3 calls"), "255,128,0,255", nullptr, ""},
        {"Red 4 calls", count.FindVariable("Perfview/DrawPrim Count/Red 4 calls"), "255,0,0,255", nullptr, ""},
        {"Pink 5 calls", count.FindVariable("Perfview/DrawPrim Count/Pink 5 calls"), "255,0,128,255", nullptr, ""},
        {"Purple 6(+)", count.FindVariable("Perfview/DrawPrim Count/Purple 6(+) calls"), "255,0,255,255", nullptr, ""},
        {"Perfview/Optimal Size", optimal.FindVariable("Perfview/Optimal Size"), "0", "1", ""},
        {"Purple 1024", optimal.FindVariable("Perfview/Optimal Size/Purple - 1024x1024"), "255,0,255,255", nullptr,
         "1024x1024"},
        {"Red 512", optimal.FindVariable("Perfview/Optimal Size/Red - 512x512"), "255,0,0,255", nullptr, "512x512"},
        {"Orange 256", optimal.FindVariable("Perfview/Optimal Size/Orange - 256x256"), "255,128,0,255", nullptr,
         "256x256"},
        {"Yellow 128", optimal.FindVariable("Perfview/Optimal Size/Yellow - 128x128"), "255,255,0,255", nullptr,
         "128x128"},
        {"Green 64", optimal.FindVariable("Perfview/Optimal Size/Green - 64x64"), "0,255,0,255", nullptr, "64x64"},
        {"Blue 32", optimal.FindVariable("Perfview/Optimal Size/Blue - 32x32"), "0,0,255,255", nullptr, "32x32"},
        {"Perfview/Delta Texture", delta.FindVariable("Perfview/Delta Texture"), "0", "1", ""},
        {"Blue bigger", delta.FindVariable("Perfview/Delta Texture/Blue - Bigger!"), "0,0,255,255", nullptr, ""},
        {"Green ok", delta.FindVariable("Perfview/Delta Texture/Green - Ok"), "0,255,0,255", nullptr, ""},
        {"Yellow 2x", delta.FindVariable("Perfview/Delta Texture/Yellow - 2x"), "255,255,0,255", nullptr, ""},
        {"Orange 4x", delta.FindVariable("Perfview/Delta Texture/Orange - 4x"), "255,128,0,255", nullptr, ""},
        {"Red 8x", delta.FindVariable("Perfview/Delta Texture/Red - 8x"), "255,0,0,255", nullptr, ""},
        {"Perfview/Wireframe", wire.FindVariable("Perfview/Wireframe"), "0", "1", ""},
        {"Filled", wire.FindVariable("Perfview/Wireframe/Filled"), "0", "1", ""},
        {"Double Sided", wire.FindVariable("Perfview/Wireframe/Double Sided"), "0", "1", ""},
        {"Wire Color", wire.FindVariable("Perfview/Wireframe/Wire Color"), "255,255,255,255", "10,20,30,40", ""},
        {"Back Color", wire.FindVariable("Perfview/Wireframe/Back Color"), "0,0,0,255", "1,2,3,4", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // A path that is not found gives null. The assertion ends the whole test there, because
        // the following lines dereference the pointer.
        ASSERT_NE(c.variable, nullptr);
        EXPECT_EQ(Text(*c.variable), c.value);
        EXPECT_EQ((c.variable->GetFlags() & qpEFlag_READONLY) != 0, c.written == nullptr);
        if (c.written == nullptr)
        {
            // A legend colour refuses the write and keeps its default.
            EXPECT_FALSE(c.variable->FromString(qkString("1,2,3,4")));
            EXPECT_EQ(Text(*c.variable), c.value);
        }
        else
        {
            // Each written text differs from its default, so a write that reported success but
            // changed nothing would fail the next check.
            EXPECT_TRUE(c.variable->FromString(qkString(c.written)));
            EXPECT_EQ(Text(*c.variable), c.written);
        }
    }
    // The writes reached the fields the override shader reads.
    EXPECT_TRUE(enable.m_Enabled);
    // The text "12" has arrived as the integer 12.
    EXPECT_EQ(batch.m_MaxBatchSize, 12);
    EXPECT_TRUE(count.m_Mode && optimal.m_Mode && delta.m_Mode);
    EXPECT_TRUE(wire.m_Enabled && wire.m_Filled && wire.m_DoubleSided);
    // The text "10,20,30,40" and the four constructor arguments name the channels in the same
    // order.
    EXPECT_EQ(wire.m_WireColour, qgColor(10, 20, 30, 40));
    // The refused write of "1,2,3,4" left the field alone, and "0,255,0,255" is 0xFF00FF00 when
    // packed.
    EXPECT_EQ(count.m_Green.m_Value, 0xFF00FF00u);
    // The count is not a property.
    EXPECT_EQ(count.FindVariable("Perfview/DrawPrim Count/Count"), nullptr);
}

// The help text belongs to the property in the class's set, so it is reached without creating a
// shdPerfViewOptimalSize object.
TEST_F(shdPerfViewSettingTest, HelpTextsNameTheOptimalSizes)
{
    qpPropertySet<shdPerfViewOptimalSize>* set = shdPerfViewOptimalSize::GetPropertySet();
    ASSERT_NE(set, nullptr);
    qpProperty* property = set->FindProperty("Perfview/Optimal Size/Red - 512x512");
    ASSERT_NE(property, nullptr);
    // The description is a pointer that may be null, so it is checked before its text is read.
    ASSERT_NE(property->GetDescription(), nullptr);
    EXPECT_STREQ(property->GetDescription()->c_str(), "512x512");
}

// Registering must be repeatable: a second call may not add the sets again.
TEST_F(shdPerfViewSettingTest, RegistrationPutsTheSixSetsInTheRegistryOnce)
{
    shdRegisterPerfViewPropertySets();
    // Taken after the first call, so classes that other code has put in the registry do not
    // matter; only growth caused by the second call would show.
    const size_t count = qpPropertyManager::Get()->GetClasses().size();
    shdRegisterPerfViewPropertySets();
    EXPECT_EQ(qpPropertyManager::Get()->GetClasses().size(), count);
    size_t found = 0;
    for (qpBasePropertySet* set : qpPropertyManager::Get()->GetClasses())
        for (qpBasePropertySet* ours : std::initializer_list<qpBasePropertySet*>{
                 // Sets are matched by address, not by name. One entered twice would be counted
                 // twice and, with the other five present, give 7 instead of 6.
                 shdPerfViewEnable::GetPropertySet(), shdPerfViewBatchSize::GetPropertySet(),
                 shdPerfViewDrawCount::GetPropertySet(), shdPerfViewOptimalSize::GetPropertySet(),
                 shdPerfViewDeltaTexture::GetPropertySet(), shdPerfViewWireframe::GetPropertySet()})
            found += set == ours ? 1 : 0;
    EXPECT_EQ(found, 6u);
}
