// Tests of qkSystemInfo: the memory rounded to 64 MB, the kernel's report read from a file, the display devices
// the render engine answers, the driver version texts and the driver manufacturers of a settings file.
#include "qkSystemInfo.h"
#include "qkINI.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Checks the memory rounding, the driver version parsing, and what a system information object
// gathers from the memory report, the display query and a settings file. The fixture writes a
// small report and points the class at it, so most results do not depend on the machine. Report
// path and display query are static settings that outlive any object, so TearDown resets both.
// Constructing a qkSystemInfo already reads the sources, therefore a test sets them first; Refresh
// reads them again and its result tells which stage failed.
class qkSystemInfoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("qkSystemInfoTest"));
        m_Report = (m_Folder.Path() / "meminfo").string();
        // 1048064 kB divided by 1024 is 1023.5 MB, which rounds to the 1024 the tests expect.
        WriteReport("MemTotal:        1048064 kB\nMemFree:          500000 kB\n");
        qkSystemInfo::SetMemoryReportPath(m_Report.c_str());
    }
    void TearDown() override
    {
        // Null goes back to the kernel's own report, so no later test reads this test's file.
        qkSystemInfo::SetMemoryReportPath(nullptr);
        qkSystemInfo::SetDisplayQuery(nullptr);
    }
    // Opening the file empties it, so each call replaces the whole report. The temporary stream
    // closes at the end of the statement, and the text is on disk before anything reads it.
    void WriteReport(const char* text) const { std::ofstream(m_Report) << text; }

    vhTempFolder m_Folder;
    std::string m_Report;
};

} // namespace

TEST(qkSystemInfoRules, MemoryGoesToTheNearestMultipleOf64WithTiesGoingUp)
{
    const struct
    {
        float m_In, m_Out;
    } rows[] = {{1023.5f, 1024.0f}, {96.0f, 128.0f}, {31.0f, 0.0f}, {32.0f, 64.0f},      {95.9f, 64.0f},
                {448.0f, 448.0f},   {0.0f, 0.0f},    {-5.0f, 0.0f}, {16000.0f, 16000.0f}};
    // 96 lies halfway between 64 and 128 and goes up, while 95.9 goes down to 64. Values below 32,
    // negative ones included, give 0. Multiples of 64 in this range are exact as float, so plain
    // equality will do.
    for (const auto& row : rows)
        EXPECT_EQ(qkSystemInfo::NearestMultipleOf64(row.m_In), row.m_Out) << row.m_In;
}

TEST(qkSystemInfoRules, TheDriverVersionIsMesasOrTheTextsFirstNumber)
{
    const struct
    {
        const char* m_Text;
        float m_Version;
    } rows[] = {{"4.5 (Core Profile) Mesa 23.2.1-1", 23.2f},
                {"3.3.0 NVIDIA 535.104", 3.3f},
                {"null", 0.0f},
                {"", 0.0f},
                {"Mesa", 0.0f},
                {"12", 12.0f}};
    // A number behind "Mesa" wins over the first one in the text: 23.2 and not 4.5. Without that
    // word the first number counts, so 535.104 is passed over for 3.3. Parts after the second are
    // dropped, and a text without a number gives 0.
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(qkSystemInfo::ParseDriverVersion(row.m_Text), row.m_Version) << row.m_Text;
    EXPECT_EQ(qkSystemInfo::ParseDriverVersion(nullptr), 0.0f);
}

TEST_F(qkSystemInfoTest, TheReportGivesTheMemoryAndTheEngineTheFirstDevice)
{
    qkSystemInfo::SetDisplayQuery([](qkDisplayDeviceReport& report) {
        report.m_Count = 2;
        report.m_Description = "llvmpipe (LLVM 15.0.6, 256 bits)";
        report.m_DriverVersion = "4.5 (Core Profile) Mesa 22.3.6";
        report.m_MemoryMB = 256;
        return true;
    });
    qkSystemInfo info;
    // The living object is the one Get returns; once the objects are gone it returns null, as the
    // next test checks.
    EXPECT_EQ(qkSystemInfo::Get(), &info);
    EXPECT_EQ(info.GetPhysicalMemory(), 1024.0f) << "1023.5 MB";
    EXPECT_EQ(info.GetDisplayDeviceCount(), 2u);
    EXPECT_STREQ(info.GetDeviceDescriptionText().c_str(), "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(info.GetDeviceDescription().GetLength(), info.GetDeviceDescriptionText().GetLength());
    EXPECT_FLOAT_EQ(info.GetDriverVersion(), 22.3f);
    EXPECT_EQ(info.GetDisplayMemory(), 256u);
    EXPECT_TRUE(info.GetAgpText().IsEmpty());
}

TEST_F(qkSystemInfoTest, WithoutADeviceOrAReportTheMembersStayZero)
{
    {
        // No display device: the memory is read, the device members stay zero.
        qkSystemInfo::SetDisplayQuery([](qkDisplayDeviceReport&) { return true; });
        qkSystemInfo info;
        EXPECT_EQ(info.GetPhysicalMemory(), 1024.0f);
        EXPECT_EQ(info.GetDisplayDeviceCount(), 0u);
        EXPECT_EQ(info.GetDisplayMemory(), 0u);
        EXPECT_TRUE(info.GetDeviceDescriptionText().IsEmpty());
    }
    {
        // The devices cannot be counted: the memory is kept.
        qkSystemInfo::SetDisplayQuery([](qkDisplayDeviceReport&) { return false; });
        qkSystemInfo info;
        // The memory is read before the devices are counted, so -2 still leaves a valid memory
        // size.
        EXPECT_EQ(info.Refresh(), -2);
        EXPECT_EQ(info.GetPhysicalMemory(), 1024.0f);
        EXPECT_EQ(info.GetDisplayDeviceCount(), 0u);
    }
    {
        // No report of the kernel (or one without its total): nothing at all.
        WriteReport("MemFree: 12 kB\n");
        qkSystemInfo info;
        // The query set above still fails, yet the result is -1: a missing total ends the refresh
        // before the devices are asked.
        EXPECT_EQ(info.Refresh(), -1);
        EXPECT_EQ(info.GetPhysicalMemory(), 0.0f);
        qkSystemInfo::SetMemoryReportPath((m_Folder.Path() / "missing").string().c_str());
        EXPECT_EQ(info.Refresh(), -1);
    }
    EXPECT_EQ(qkSystemInfo::Get(), nullptr);
}

TEST_F(qkSystemInfoTest, TheDriverManufacturersEndAtNullOrAMissingKey)
{
    const std::string path = (m_Folder.Path() / "drivers.ini").string();
    // The keys are read by rising number. The empty NAME2 takes a place in the list, while the
    // word null at NAME4 ends it, so NAME5 is not reached and three entries remain.
    std::ofstream(path) << "[DRIVERS_MANUFACTURERS]\nNAME1=Mesa\nNAME2=\nNAME3=Other\nNAME4=null\nNAME5=Never\n";
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString(path.c_str()), false, false));
    qkSystemInfo info(&ini);
    ASSERT_EQ(info.GetDriverManufacturers().size(), 3u);
    EXPECT_STREQ(info.GetDriverManufacturers()[0].c_str(), "Mesa");
    EXPECT_TRUE(info.GetDriverManufacturers()[1].IsEmpty()) << "an empty value is appended";
    EXPECT_STREQ(info.GetDriverManufacturers()[2].c_str(), "Other");
    // The kernel's own report reads on this machine.
    qkSystemInfo::SetMemoryReportPath(nullptr);
    // The path is looked up at each refresh, so the change takes effect on an object that already
    // exists.
    EXPECT_EQ(info.Refresh(), 0);
    EXPECT_GT(info.GetPhysicalMemory(), 0.0f);
}
