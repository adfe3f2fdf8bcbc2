// Tests of the per-object drawing options: their defaults, their properties in the grid's order, the opacity's
// range and the shader record the settings own.
#include "shdLocalShaderSettings.h"

#include "qkMem.h"
#include "qkString.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpVariable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class shdLocalShaderSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The manager must run and know the value types before a test builds its settings, since
        // their properties are read and written as text through it.
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
    }
    void TearDown() override { qpPropertyManager::Stop(); }
};

std::string ValueText(qpVariable& variable)
{
    qkString text;
    variable.ToString(text);
    return text.c_str();
}

// A record that counts its deletions.
class CountedRecord : public shdLocalShaderRecord
{
public:
    // The record keeps a reference to the counter, so the counter must outlive it; the test
    // declares it outside the scope of the settings.
    explicit CountedRecord(int& deleted) : m_Deleted(deleted) {}
    ~CountedRecord() override { ++m_Deleted; }

private:
    int& m_Deleted;
};

} // namespace

TEST_F(shdLocalShaderSettingsTest, AFreshObjectIsNeitherGrayedNorHighlightedAndOpaque)
{
    shdLocalShaderSettings settings;
    EXPECT_FALSE(settings.m_Grayed);
    EXPECT_FALSE(settings.m_Highlight);
    EXPECT_EQ(settings.m_HighlightColor.m_Value, 0xFF000000u);
    EXPECT_EQ(settings.m_Opacity, 1.0f);
    EXPECT_EQ(settings.GetShaderRecord(), nullptr);
}

TEST_F(shdLocalShaderSettingsTest, PropertiesInTheGridsOrderAndTheOpacitysRange)
{
    shdLocalShaderSettings settings;
    std::vector<std::string> names;
    qpIterator it = settings.GetIterator();
    // The walk covers the top level alone, and IsValid is asked first so that an empty set of
    // properties gives no names.
    for (bool valid = it.IsValid(); valid; valid = it.MoveToNextSibling())
        names.push_back(it.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Grayed", "Highlight", "Highlight Color", "Opacity"}));

    struct Case
    {
        const char* m_Path;
        const char* m_Written;
        const char* m_Read;
    };
    // The cases run in order on one object. Opacity is set to 0.5 first, so the refused 1.5 and -1
    // must both read back 0.5: a value out of range is dropped, not clamped to 1 or 0.
    const Case cases[] = {
        {"Grayed", "1", "1"},      {"Highlight", "1", "1"},   {"Highlight Color", "10,20,30,40", "10,20,30,40"},
        {"Opacity", "0.5", "0.5"}, {"Opacity", "1.5", "0.5"}, {"Opacity", "-1", "0.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Path) + " = " + c.m_Written);
        qpVariable* variable = settings.FindVariable(c.m_Path);
        ASSERT_NE(variable, nullptr);
        // A write is expected to succeed exactly when the text reads back as written, so the two
        // refused opacities must return false.
        EXPECT_EQ(variable->FromString(qkString(c.m_Written)), std::string(c.m_Written) == c.m_Read);
        EXPECT_EQ(ValueText(*variable), c.m_Read);
    }
    EXPECT_TRUE(settings.m_Grayed && settings.m_Highlight);
    EXPECT_EQ(settings.m_HighlightColor, qgColor(10, 20, 30, 40));
    EXPECT_EQ(settings.m_Opacity, 0.5f);
    EXPECT_EQ(settings.FindVariable("Alpha"), nullptr);
}

TEST_F(shdLocalShaderSettingsTest, TheShaderRecordIsDeletedOnceWithTheSettings)
{
    int deleted = 0;
    {
        shdLocalShaderSettings settings;
        settings.SetShaderRecord(qkNEW(0, CountedRecord, deleted));
        // Setting the record already held must not delete it, or the settings would be left with a
        // dangling pointer.
        settings.SetShaderRecord(settings.GetShaderRecord());
        EXPECT_EQ(deleted, 0);
        settings.SetShaderRecord(qkNEW(0, CountedRecord, deleted));
        EXPECT_EQ(deleted, 1) << "a new record replaces the old one";
    }
    // The end of the scope deletes the second record: one deletion by replacement and one by the
    // destructor make 2.
    EXPECT_EQ(deleted, 2);
}
