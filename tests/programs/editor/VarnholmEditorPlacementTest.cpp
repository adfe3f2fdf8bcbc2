// The built editor on a copy of the sample data, headless: the sample house chosen in the building palette and
// clicked onto the sample map stands there complete in the map that Save Map writes.
#include "qkFileZipDir.h"
#include "qkStreamBin.h"
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the built editor through a chosen house, a map click and a save, then checks the saved
// entity record byte by byte. The fixture gives the test its own copy of program and data in a
// temporary folder, and steers the editor through environment variables that are recorded before
// the run and put back after it. Entry unpacks one entry of a situation archive and Records finds
// offsets in those bytes, so the test can compare the new house with one the sample map already
// holds.
class VarnholmEditorPlacement : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmEditorPlacementTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM_EDITOR, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        // A variable that a test sets must be in this list, or its value outlives the test in this
        // process. The flag keeps a variable that was unset apart from one set to an empty text.
        for (const char* name : {"VH_WINDOW", "VH_DESKTOP", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_EDITOR_CONTROL",
                                 "VH_EDITOR_MOUSE", "VH_EDITOR_FRAME_MS", "VH_EDITOR_COMMAND", "VH_FILEDIALOG",
                                 "VH_SCREENSHOT", "DISPLAY", "WAYLAND_DISPLAY"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("VH_SCREENSHOT");
    }
    // This runs even when an assertion in SetUp stops it early; then only the variables recorded
    // so far are put back.
    void TearDown() override
    {
        for (const Kept& kept : m_Kept)
        {
            if (kept.m_Set)
                setenv(kept.m_Name, kept.m_Value.c_str(), 1);
            else
                unsetenv(kept.m_Name);
        }
        m_Temp.Remove();
    }
    // The bytes of a situation's entry.
    static std::vector<uint8_t> Entry(const fs::path& situation, const char* name)
    {
        qkFileZipDir archive;
        qkStreamBin stream;
        // An archive or entry that does not open gives an empty vector, the same result as an
        // entry without bytes.
        if (!archive.OpenZip(situation.string().c_str(), "rb") || !archive.OpenEntry(name, stream))
            return {};
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, 0);
        std::vector<uint8_t> bytes(stream.GetLength());
        if (!bytes.empty())
            stream.Read(bytes.data(), 1, uint32_t(bytes.size()));
        return bytes;
    }
    // The entity records of a prototype: where each one's state follows its prototype's name (a length with the
    // closing zero, then the bytes).
    static std::vector<size_t> Records(const std::vector<uint8_t>& bytes, const std::string& prototype)
    {
        // For "house01" the pattern is 8, 0, 0, 0, the seven letters and a zero, 12 bytes in all.
        // Only the lowest length byte is filled, so a name may have at most 254 characters.
        std::vector<uint8_t> name(4, 0);
        name[0] = uint8_t(prototype.size() + 1);
        name.insert(name.end(), prototype.begin(), prototype.end());
        name.push_back(0);
        std::vector<size_t> places;
        // The 6 extra bytes keep the state and the two flags after it inside the buffer, so
        // callers may read them unchecked.
        for (size_t i = 0; i + name.size() + 6 <= bytes.size(); ++i)
            if (std::memcmp(bytes.data() + i, name.data(), name.size()) == 0)
                places.push_back(i + name.size());
        return places;
    }

    struct Kept
    {
        const char* m_Name;
        bool m_Set;
        std::string m_Value;
    };
    vhTempFolder m_Temp;
    fs::path m_Root;
    std::vector<Kept> m_Kept;
};

TEST_F(VarnholmEditorPlacement, AHouseChosenInTheBuildingPaletteAndClickedOntoTheMapStandsComplete)
{
    const fs::path sample = m_Root / "DATA" / "maps" / "sample.vhs";
    // With no such record beforehand, the single one found later must come from the click.
    ASSERT_TRUE(Records(Entry(sample, "entcontroller.situation"), "house01").empty());
    const fs::path saved = m_Root / "bin" / "SAVE" / "placed.vhs";
    setenv("VH_QUIT_AFTER", "40", 1);
    setenv("VH_EDITOR_FRAME_MS", "100", 1);
    setenv("VH_EDITOR_CONTROL", "10,133,1005,house01", 1);
    // The steps depend on their order: the house is chosen at 10, clicked at 22 and 23, saved at
    // 34, all before the quit at 40.
    setenv("VH_EDITOR_MOUSE", "20,move,200,300;22,down,200,300;23,up,200,300", 1);
    setenv("VH_EDITOR_COMMAND", "34,32791", 1);
    setenv("VH_FILEDIALOG", saved.string().c_str(), 1);
    const vhRunResult run =
        vhRunProgram({(m_Root / "bin" / "VarnholmEditor").string(), "-situation", "../DATA/maps/sample.vhs", "-ingame"},
                     m_Root, m_Root);
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("VH_EDITOR_CONTROL: no control"), std::string::npos) << run.m_Errors;
    ASSERT_TRUE(fs::exists(saved)) << run.m_Output << run.m_Errors;
    const std::vector<uint8_t> entities = Entry(saved, "entcontroller.situation");
    const std::vector<size_t> records = Records(entities, "house01");
    ASSERT_EQ(records.size(), 1u) << run.m_Output << run.m_Errors;
    // The record's state, then its in-world and ghost bytes: standing, in the world, no ghost, as the sample's
    // finished houses are.
    uint32_t state = 0;
    // Copied because the record may start at an offset not aligned for a uint32_t.
    std::memcpy(&state, entities.data() + records[0], 4);
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(entities[records[0] + 4], 1u);
    EXPECT_EQ(entities[records[0] + 5], 0u);
    const std::vector<uint8_t> before = Entry(sample, "entcontroller.situation");
    // This matches the whole name, not a prefix: "house0" has length 7 with its zero, "house01"
    // has 8.
    const std::vector<size_t> houses = Records(before, "house0");
    ASSERT_FALSE(houses.empty());
    EXPECT_EQ(std::vector<uint8_t>(before.begin() + houses[0], before.begin() + houses[0] + 6),
              std::vector<uint8_t>(entities.begin() + records[0], entities.begin() + records[0] + 6));
}

} // namespace
