// Tests of the machine benchmark: the machine identity check, the results file written and read back, the run
// skipped by the setting, LoadOrRun's reruns, and the benchmark sphere's shape.
#include "qkBenchmark.h"
#include "qgGPUBenchmarkShader.h"
#include "qkFileSystem.h"
#include "qpPropertyManager.h"
#include "vhKeptSetting.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Gives each test a started property manager, a folder of its own, the path of a results file that
// does not exist yet, and a setting that skips the measure, so that no test depends on the speed
// of the machine.
class qkBenchmarkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion here ends SetUp and skips the test body, but TearDown still runs, so
        // Stop is called even when Start gave null.
        m_Manager = qpPropertyManager::Start(true);
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("qkBenchmarkTest"));
        m_Path = (m_Folder.Path() / "BenchmarkResults.xml").string();
        // The last argument replaces a value already in the environment. The zero scores expected
        // of LoadOrRun rest on this.
        setenv("VH_BENCHMARK", "skip", 1);
    }
    void TearDown() override { qpPropertyManager::Stop(); }
    // A benchmark that says this machine is the one it measured.
    static qkBenchmark ThisMachine()
    {
        // Only the three identity fields are filled in. Tests start from this match and alter one
        // field, so a changed verdict can be put down to that field.
        qkBenchmark b;
        b.m_CpuName = qkBenchmark::CurrentCpuName();
        b.m_CpuFrequency = qkBenchmark::CurrentFrequency();
        b.m_GpuAdapter = qkBenchmark::CurrentAdapter();
        return b;
    }
    std::string ReadResults() const
    {
        // A file that cannot be opened gives an empty string, not a failure.
        std::ifstream in(m_Path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    vhKeptSetting m_Setting{"VH_BENCHMARK"};
    qpPropertyManager* m_Manager = nullptr;
    vhTempFolder m_Folder;
    std::string m_Path;
};

} // namespace

TEST_F(qkBenchmarkTest, TheMachineChangesWithItsVendorItsFrequencyBeyondATenthOrItsAdapter)
{
    const struct
    {
        const char* m_What;
        // Added to the current frequency. The rows use 0.05 and 0.2, well to either side of a
        // tenth, so float rounding cannot decide the result.
        float m_FrequencyOffset;
        int32_t m_Name; // 0 the same, 1 upper case, 2 another, 3 empty
        bool m_OtherAdapter;
        // The expected verdict. For the empty vendor it is worked out at run time: where the
        // current CPU name is itself empty, the two are equal and nothing has changed.
        bool m_Changed;
    } rows[] = {
        {"the same machine", 0.0f, 0, false, false},
        {"a frequency off by 0.05", 0.05f, 0, false, false},
        {"a frequency off by -0.05", -0.05f, 0, false, false},
        {"a frequency off by 0.2", 0.2f, 0, false, true},
        {"the vendor in other case", 0.0f, 1, false, false},
        {"another vendor", 0.0f, 2, false, true},
        {"no stored vendor", 0.0f, 3, false, !qkBenchmark::CurrentCpuName().IsEmpty()},
        {"another adapter", 0.0f, 0, true, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        qkBenchmark b = ThisMachine();
        b.m_CpuFrequency += row.m_FrequencyOffset;
        std::string name = b.m_CpuName.c_str();
        // The cast to unsigned char matters, as toupper is undefined for negative char values.
        if (row.m_Name == 1)
            for (char& c : name)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        else if (row.m_Name == 2)
            name = "SomeOtherCPU";
        else if (row.m_Name == 3)
            name.clear();
        b.m_CpuName = name.c_str();
        if (row.m_OtherAdapter)
            b.m_GpuAdapter = "Another adapter";
        EXPECT_EQ(b.HasMachineChanged(), row.m_Changed);
    }
}

TEST_F(qkBenchmarkTest, TheResultsAreWrittenAndReadBackAndAMissingOrBrokenFileDoesNotLoad)
{
    qkBenchmark b = ThisMachine();
    // The four scores all differ, so two fields swapped in writing or reading would show.
    b.m_CpuScore = 4321;
    b.m_ScoreVS = 87;
    b.m_ScorePS11 = 3;
    b.m_ScorePS20 = 4;
    ASSERT_TRUE(b.Save(m_Path.c_str()));
    EXPECT_NE(ReadResults().find("4321"), std::string::npos);
    qkBenchmark read;
    ASSERT_TRUE(read.Load(m_Path.c_str()));
    EXPECT_EQ(read.m_CpuScore, 4321u);
    EXPECT_EQ(read.m_ScoreVS, 87u);
    EXPECT_EQ(read.m_ScorePS11, 3u);
    EXPECT_EQ(read.m_ScorePS20, 4u);
    EXPECT_STREQ(read.m_CpuName.c_str(), b.m_CpuName.c_str());
    EXPECT_FLOAT_EQ(read.m_CpuFrequency, b.m_CpuFrequency);
    // The frequency has been through the file here, and must still lie within the tolerance.
    EXPECT_FALSE(read.HasMachineChanged());

    // The 7 is a marker that both failing loads below must leave alone.
    qkBenchmark untouched;
    untouched.m_CpuScore = 7;
    EXPECT_FALSE(untouched.Load((m_Folder.Path() / "missing.xml").string().c_str()));
    // The unnamed stream truncates the good results and closes at the end of this statement, so
    // the broken text is on disk before Load opens it.
    std::ofstream(m_Path) << "<not xml";
    EXPECT_FALSE(untouched.Load(m_Path.c_str()));
    EXPECT_EQ(untouched.m_CpuScore, 7u) << "a file that does not read changes nothing";
}

TEST_F(qkBenchmarkTest, LoadOrRunMeasuresAtFirstAndAgainOnlyWhenTheMachineChanged)
{
    qkBenchmark first;
    bool ran = false;
    ASSERT_TRUE(first.LoadOrRun(m_Path.c_str(), true, ran));
    EXPECT_TRUE(ran) << "no results file yet";
    EXPECT_TRUE(qkFileExists(qkString(m_Path.c_str()), false));
    // The setting skipped the measure: the identity is recorded with zero scores.
    EXPECT_EQ(first.m_CpuScore, 0u);
    EXPECT_EQ(first.m_ScoreVS, 0u);
    EXPECT_STREQ(first.m_CpuName.c_str(), qkBenchmark::CurrentCpuName().c_str());

    qkBenchmark second;
    // The flag still holds true from the first call, so the check below shows that LoadOrRun
    // clears it as well as sets it.
    ASSERT_TRUE(second.LoadOrRun(m_Path.c_str(), true, ran));
    EXPECT_FALSE(ran) << "the same machine";

    // A results file of another adapter is measured again and written over.
    qkBenchmark other = ThisMachine();
    // The CPU name and frequency still match, so the adapter alone must cause the rerun.
    other.m_GpuAdapter = "Old adapter";
    other.m_CpuScore = 99;
    ASSERT_TRUE(other.Save(m_Path.c_str()));
    qkBenchmark third;
    ASSERT_TRUE(third.LoadOrRun(m_Path.c_str(), true, ran));
    EXPECT_TRUE(ran);
    EXPECT_EQ(third.m_GpuAdapter.IsEmpty(), qkBenchmark::CurrentAdapter().IsEmpty());
    EXPECT_EQ(ReadResults().find("Old adapter"), std::string::npos);
}

TEST(qgGPUBenchmarkShaderShape, TheSphereHas128SlicesAnd255StacksOfRadius045)
{
    std::vector<float> positions, normals;
    std::vector<uint16_t> indices;
    // Each end is a fan of 128 triangles, and the 253 bands between the 254 rings have 256 each:
    // 256 + 253 x 256 = 65024.
    qgGPUBenchmarkShader::BuildSphere(0.45f, 128, 255, positions, normals, indices);
    EXPECT_EQ(positions.size() / 3, 32514u) << "two poles and 254 rings of 128";
    EXPECT_EQ(indices.size() / 3, 65024u) << "2 x 128 x 254 faces";
    // The starting values lie on either side of 0.45, so the first good vertex replaces both, and
    // checking the two extremes then bounds every radius.
    float largest = 0.0f, smallest = 1.0f;
    for (size_t i = 0; i < positions.size(); i += 3)
    {
        const float r = std::sqrt(positions[i] * positions[i] + positions[i + 1] * positions[i + 1] +
                                  positions[i + 2] * positions[i + 2]);
        largest = std::max(largest, r);
        smallest = std::min(smallest, r);
    }
    EXPECT_NEAR(largest, 0.45f, 1e-5f);
    EXPECT_NEAR(smallest, 0.45f, 1e-5f);
    // ASSERT stops at the first bad index instead of reporting up to 195072 of them. The highest
    // valid one is 32513, which fits in 16 bits.
    for (uint16_t index : indices)
        ASSERT_LT(index, 32514u);
    // No degenerate face.
    for (size_t f = 0; f < indices.size(); f += 3)
        ASSERT_TRUE(indices[f] != indices[f + 1] && indices[f + 1] != indices[f + 2] && indices[f] != indices[f + 2]);
}
