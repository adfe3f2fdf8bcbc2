// Tests of the built importer, headless: one instance at a time, a Crateforge pack imported, a hostile one refused.
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeRepro.h"
#include "CustomizeTemplateFile.h"
#include "pfFileLock.h"
#include "plPlotloaderFolders.h"
#include "qkStreamBin.h"
#include "qkString.h"
#include "vhKeptSetting.h"
#include "vhProgramCopy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Runs the real program as a child process and steers it through environment variables. With the
// desktop and the message boxes headless, the texts of its dialogs and boxes are looked for in the
// run's error output.
class PlotloaderProgramTest : public plPlotloaderFolders
{
protected:
    void SetUp() override
    {
        plPlotloaderFolders::SetUp();
        // The program is copied into the fixture's own folder because it finds its data relative
        // to where it stands; started from there it works on m_Data and not on the shared sample
        // data.
        ASSERT_TRUE(vhCopyProgram(VH_PLOTLOADER, m_Bin));
        m_Runtime = m_Root / "run";
        std::filesystem::create_directories(m_Runtime);
        // The importer keeps its instance lock in this folder. A private one keeps an importer
        // that is already running on the machine from ending the test's runs early.
        setenv("XDG_RUNTIME_DIR", m_Runtime.c_str(), 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        // Removes any answer inherited from the caller's environment; Run sets the one that a test
        // wants.
        unsetenv("VH_FILEDIALOG");
    }

    // The pack's path becomes the answer to the file dialog, so a run goes from choosing the file
    // to the result without input. The setting is made just before the start, because the child
    // takes its environment at that moment.
    vhRunResult Run(const std::string& pack)
    {
        setenv("VH_FILEDIALOG", pack.c_str(), 1);
        return vhRunProgram({(m_Bin / "Plotloader").string()}, m_Root, m_Root);
    }

    // As members, these four are constructed before SetUp runs, so they are in place before the
    // first variable is changed.
    vhKeptSetting m_KeptRuntime{"XDG_RUNTIME_DIR"};
    vhKeptSetting m_KeptDesktop{"VH_DESKTOP"};
    vhKeptSetting m_KeptBox{"VH_MESSAGEBOX"};
    vhKeptSetting m_KeptDialog{"VH_FILEDIALOG"};
    std::filesystem::path m_Runtime;
};

TEST_F(PlotloaderProgramTest, ImportsAnEmptyPackMadeByCrateforge)
{
    const std::filesystem::path pack = MakePack("empty", "empty.pkb");
    // Taken after the pack is made, so that only what the run itself changes can make a
    // difference.
    const std::string before = TreeText(m_Data);
    const vhRunResult run = Run(pack.string());
    EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("Choose a building pack"), std::string::npos) << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("Import complete"), std::string::npos) << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("The building pack has been installed."), std::string::npos) << run.m_Errors;
    // The window shows a box with this caption when it is created without its settings, so its
    // absence shows that the copied program found its files.
    EXPECT_EQ(run.m_Errors.find("FormatErrorMessage"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(TreeText(m_Data), before);
}

// Follows one pack all the way: imported by the program, listed by a second program, then loaded
// through the game's own class. The copy keeps files that the fixture has already laid down;
// without skip_existing it would throw at the first of them.
TEST_F(PlotloaderProgramTest, InstallsTheSamplePackMadeByCrateforgeForTheGame)
{
    // The importer's data folder is a copy of the whole sample data, which holds every list the pack extends.
    std::filesystem::copy(VH_DATA_DIR, m_Data,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    const std::filesystem::path pack = MakePack("samplepack", "samplepack.pkb");
    const vhRunResult run = Run(pack.string());
    EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("The building pack has been installed."), std::string::npos) << run.m_Errors;
    EXPECT_TRUE(std::filesystem::exists(m_Data / "DESIGN" / "Building" / "sample" / "SampleMill.xml"));

    // The game's prototypes include the pack's building, and its construction tree offers it.
    const vhRunResult listed = vhRunProgram({VH_PROTOLIST, m_Data.string()}, m_Root, m_Root);
    EXPECT_EQ(listed.m_Exit, 0) << listed.m_Errors;
    // The space after the name ends it, so a longer name that begins the same way does not match.
    // The listing has the name in lower case, unlike the tree file below.
    EXPECT_NE(listed.m_Output.find("building samplemill "), std::string::npos) << listed.m_Output;
    std::ifstream treeFile(m_Data / "interface" / "tree_root.ini");
    const std::string tree((std::istreambuf_iterator<char>(treeFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(tree.find("PROTOTYPE5 = SampleMill"), std::string::npos) << tree;

    // The game's start reads the merged custom-graphics file from the disk (its "..\data" from the program
    // folder, the working folder here): the bundled templates and the pack's.
    CustomizeGraphicsSuperClass graphics;
    graphics.Load();
    const CustomizeRepro* mill = graphics.FindGraphic(qkString("SampleMill"));
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->GetSlotCount(), 2u);
    // Read from the source data and not from m_Data, whose copy the import has already extended.
    // This gives the number of templates before the merge.
    std::ifstream bundledFile(std::filesystem::path(VH_DATA_DIR) / "customGraphicsTemplate.cg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(bundledFile)), std::istreambuf_iterator<char>());
    qkStreamBin stream;
    stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    CustomizeTemplateFile::Templates bundled(100);
    ASSERT_TRUE(CustomizeTemplateFile::Read(stream, bundled));
    // The pack adds one graphic and the merge loses none: with N bundled templates the loaded
    // count has to be N + 1.
    EXPECT_EQ(graphics.GetGraphicCount(), bundled.GetCount() + 1);
}

TEST_F(PlotloaderProgramTest, RefusesHostileAndBrokenPacksUnwritten)
{
    const struct
    {
        // Names both the fixture folder and the pack built from it: "climb" gives "climb.pkb".
        const char* m_Fixture;
        const char* m_Text;
    } cases[] = {
        {"climb", "names a file outside the game's data folder"},
        {"notype", "names a file outside the game's data folder"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Fixture);
        const std::filesystem::path pack = MakePack(row.m_Fixture, std::string(row.m_Fixture) + ".pkb");
        const std::string before = TreeText(m_Data);
        const vhRunResult run = Run(pack.string());
        // A refused import still ends with exit code 0, so the outcome can be told only from the
        // texts and from the unchanged tree.
        EXPECT_EQ(run.m_Exit, 0);
        EXPECT_NE(run.m_Errors.find("Import error"), std::string::npos) << run.m_Errors;
        EXPECT_NE(run.m_Errors.find(row.m_Text), std::string::npos) << run.m_Errors;
        EXPECT_EQ(TreeText(m_Data), before);
    }
    // The tree comparison covers the data folder only, so a file written outside it needs a check
    // of its own.
    EXPECT_FALSE(std::filesystem::exists(m_Root / "x"));
    // This file is copied as it stands instead of being built by MakePack, because it must fail at
    // opening, a step before the checks on the names inside a pack.
    std::filesystem::copy_file(std::filesystem::path(VH_FIXTURES_DIR) / "packs" / "notapack.pkb",
                               m_Downloads / "notapack.pkb");
    const vhRunResult broken = Run((m_Downloads / "notapack.pkb").string());
    EXPECT_NE(broken.m_Errors.find("The building pack cannot be opened."), std::string::npos) << broken.m_Errors;
}

TEST_F(PlotloaderProgramTest, ASecondStartEndsAtOnce)
{
    // The name has to match the importer's own lock file exactly; otherwise the run below would
    // not notice the lock and would import.
    const std::filesystem::path lockName = m_Runtime / "Quellbrook Plotloader.lock";
    // The file is created empty and closed first, so that TryLock has a file to take.
    const int descriptor = open(lockName.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    const std::filesystem::path pack = MakePack("empty", "empty.pkb");
    {
        // The test itself plays the first instance. The lock lasts until the end of this block,
        // and the start after it depends on that release.
        pfFileLock running;
        ASSERT_TRUE(running.TryLock(lockName.c_str()));
        const vhRunResult second = Run(pack.string());
        // Ending because another instance runs is no error: the code is 0, and neither the file
        // dialog nor a result appears.
        EXPECT_EQ(second.m_Exit, 0);
        EXPECT_EQ(second.m_Errors.find("Choose a building pack"), std::string::npos) << second.m_Errors;
        EXPECT_EQ(second.m_Errors.find("Import complete"), std::string::npos) << second.m_Errors;
    }
    // Once the first has ended, the next start runs.
    const vhRunResult next = Run(pack.string());
    EXPECT_NE(next.m_Errors.find("Import complete"), std::string::npos) << next.m_Errors;
}

} // namespace
