// The sample data's twelve camera parameter files: what SaveParams writes of the table below, whose altitudes
// rise along both zoom chains, and each read back with nothing refused.
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "qkErrorManager.h"
#include "qpPropertyManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Root for both directions: a regenerating run copies into its system subfolder, and the read-back
// loads from there.
const std::filesystem::path kData = VH_DATA_DIR;

// Static because the handler is a plain function with no object behind it. SetUp clears it, so one
// test's count doesn't reach the next.
uint32_t s_SampleReports = 0;

// Counts instead of failing on the spot, so a load that reports several values runs on and the
// test checks one total at its end.
bool CountReport(const qkErrorInfo&)
{
    ++s_SampleReports;
    return true;
}

// How each type places and moves its camera. The eye rises from the first-person view to the map view along
// the zoom chain (FirstPerson, Up, Street, Neighbour, Game, HighGame, Mappy) and its alternate (FirstPerson,
// ThirdPerson, PostalCard, SevenDollar, Mappy); Free and FPS are the editor's.
struct SampleSet
{
    E_GCM_CameraParam m_Type;
    float m_Altitude;
    float m_RotationDist;
    float m_Pitch;
    float m_Fov;
    float m_NearPlane;
    float m_FarPlane;
    float m_StrafeSpeed;
    float m_RotateSpeed;
    // Both flags are 0 only in the Mappy row, whose two speeds are 0 as well.
    uint8_t m_CanStrafe;
    uint8_t m_CanRotate;
    float m_TreeLod; // the High block's; Medium and Low see trees at 0.7 and 0.4 of it
};

// The rows stand in the order of the enum, because the altitude test uses a type as the index. A
// new type needs its row at its own value, not simply at the end.
const SampleSet kSets[] = {
    {GCM_CAMERA_STREET, 600.0f, 1200.0f, 0.45f, 1.0471976f, 20.0f, 30000.0f, 600.0f, 0.5f, 1, 1, 30.0f},
    {GCM_CAMERA_NEIGHBOUR, 1500.0f, 2400.0f, 0.6f, 1.0471976f, 50.0f, 60000.0f, 800.0f, 0.4f, 1, 1, 40.0f},
    {GCM_CAMERA_GAME, 5000.0f, 3000.0f, 0.7853982f, 1.0471976f, 100.0f, 110000.0f, 1000.0f, 0.25f, 1, 1, 50.0f},
    {GCM_CAMERA_MAPPY, 60000.0f, 20000.0f, 1.2f, 0.9f, 1000.0f, 400000.0f, 0.0f, 0.0f, 0, 0, 200.0f},
    {GCM_CAMERA_FIRST_PERSON, 180.0f, 400.0f, 0.1f, 1.0471976f, 10.0f, 20000.0f, 300.0f, 0.8f, 1, 1, 20.0f},
    {GCM_CAMERA_SEVEN_DOLLAR, 20000.0f, 9000.0f, 1.0f, 1.0471976f, 300.0f, 200000.0f, 3000.0f, 0.2f, 1, 1, 120.0f},
    {GCM_CAMERA_POSTAL_CARD, 2500.0f, 3500.0f, 0.5f, 1.0471976f, 50.0f, 80000.0f, 900.0f, 0.3f, 1, 1, 45.0f},
    {GCM_CAMERA_FREE, 5000.0f, 3000.0f, 0.7853982f, 1.0471976f, 100.0f, 110000.0f, 2000.0f, 0.5f, 1, 1, 50.0f},
    {GCM_CAMERA_THIRD_PERSON, 300.0f, 600.0f, 0.3f, 1.0471976f, 10.0f, 25000.0f, 400.0f, 0.6f, 1, 1, 25.0f},
    {GCM_CAMERA_HIGH_GAME, 12000.0f, 6000.0f, 0.95f, 1.0471976f, 200.0f, 160000.0f, 2000.0f, 0.2f, 1, 1, 90.0f},
    {GCM_CAMERA_UP, 350.0f, 700.0f, 0.35f, 1.0471976f, 10.0f, 25000.0f, 400.0f, 0.6f, 1, 1, 25.0f},
    {GCM_CAMERA_FPS, 180.0f, 400.0f, 0.0f, 1.2f, 10.0f, 40000.0f, 600.0f, 0.8f, 1, 1, 30.0f},
};

// Binary mode keeps line endings as they are on disk, so the comparison is byte for byte. A file
// that can't be opened gives an empty string, so an absent stored file shows as a mismatch with
// the written text.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class genCameraSampleParams : public testing::Test
{
protected:
    // The property manager runs and knows its value types before a test builds a camera module.
    // The handler is swapped last, so the count starts only after this preparation.
    void SetUp() override
    {
        s_SampleReports = 0;
        m_Manager = qpPropertyManager::Start(true);
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->RegisterValueTypes();
        m_PreviousHandler = qkErrorManager::Get()->SetDefaultHandler(CountReport);
    }
    void TearDown() override
    {
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousHandler);
        // The folder is set through a static call and belongs to no single module, so it is
        // cleared here rather than left pointing at this test's folder.
        genCameraModule::SetParamsFolder(nullptr);
        qpPropertyManager::Stop();
    }

    qpPropertyManager* m_Manager = nullptr;
    qkErrorHandler m_PreviousHandler = nullptr;
};

} // namespace

TEST_F(genCameraSampleParams, TheAltitudesRiseAlongBothZoomChains)
{
    const E_GCM_CameraParam main[] = {GCM_CAMERA_FIRST_PERSON, GCM_CAMERA_UP,   GCM_CAMERA_STREET,
                                      GCM_CAMERA_NEIGHBOUR,    GCM_CAMERA_GAME, GCM_CAMERA_HIGH_GAME,
                                      GCM_CAMERA_MAPPY};
    const E_GCM_CameraParam alternate[] = {GCM_CAMERA_FIRST_PERSON, GCM_CAMERA_THIRD_PERSON, GCM_CAMERA_POSTAL_CARD,
                                           GCM_CAMERA_SEVEN_DOLLAR, GCM_CAMERA_MAPPY};
    // Starting at 1 compares each step with the one before it: 180, 350, 600, 1500, 5000, 12000,
    // 60000 on the main chain and 180, 300, 2500, 20000, 60000 on the alternate. The comparison is
    // strict, so two equal altitudes fail too.
    for (const auto& chain : {std::vector<E_GCM_CameraParam>(std::begin(main), std::end(main)),
                              std::vector<E_GCM_CameraParam>(std::begin(alternate), std::end(alternate))})
        for (size_t i = 1; i < chain.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_LT(kSets[chain[i - 1]].m_Altitude, kSets[chain[i]].m_Altitude);
        }
    // Guards the indexing above: a row out of place would make the chains compare the wrong
    // altitudes.
    for (int32_t type = 0; type < GCM_CAMERA_COUNT; ++type)
        EXPECT_EQ(kSets[type].m_Type, type);
}

// Works in two passes. One module is filled from the table, saved to a temporary folder and
// compared with the stored files; a second module then loads the stored files and is compared with
// the table.
TEST_F(genCameraSampleParams, TheTwelveFilesAreWhatSaveParamsWritesOfTheTable)
{
    // VH_WRITE_SAMPLE_DATA=1 writes the files into the data folder itself, after a change of the table or of
    // the writer.
    const bool regenerate = std::getenv("VH_WRITE_SAMPLE_DATA") != nullptr;
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("genCameraSampleParams"));
    const std::string written = folder.Path().string() + "/";
    genCameraModule::SetParamsFolder(written.c_str());
    // LoadAllParams is never called on this module, so its files come from the table and the
    // records' own starting values, not from what is already stored.
    genCameraModule cameras(nullptr);
    for (const SampleSet& sample : kSets)
    {
        SCOPED_TRACE(genCameraParams::GetTypeName(sample.m_Type));
        // Must stay a reference: SaveParams is given only the type and writes the module's own
        // record.
        genCameraParams& set = cameras.GetCameraRecord(sample.m_Type);
        set.m_Altitude = sample.m_Altitude;
        set.m_RotationDist = sample.m_RotationDist;
        set.m_Pitch = sample.m_Pitch;
        set.m_Fov = sample.m_Fov;
        set.m_NearPlane = sample.m_NearPlane;
        set.m_FarPlane = sample.m_FarPlane;
        set.m_StrafeSpeed = sample.m_StrafeSpeed;
        set.m_RotateSpeed = sample.m_RotateSpeed;
        set.m_CanStrafe = sample.m_CanStrafe;
        set.m_CanRotate = sample.m_CanRotate;
        set.m_High.m_TreeLODDistance = sample.m_TreeLod;
        // For the Street row, 30 gives about 21 here and 12 for Low. The read-back repeats this
        // float product, so a changed factor has to change there too.
        set.m_Medium.m_TreeLODDistance = sample.m_TreeLod * 0.7f;
        set.m_Low.m_TreeLODDistance = sample.m_TreeLod * 0.4f;
        set.m_Low.m_SpeedTreeShadow = 0;
        set.m_Low.m_MobilierShadow = 0;
        set.m_Low.m_LandscapeReflection = 0;
        // A failed save ends the test here, before a regenerating run could copy anything for this
        // type.
        ASSERT_TRUE(cameras.SaveParams(sample.m_Type));
        // Has to match the file name SaveParams chooses, since both the copy and the comparison
        // look the file up by it.
        const std::string name = std::string("camera_") + genCameraParams::GetTypeName(sample.m_Type) + ".xml";
        const std::filesystem::path stored = kData / "system" / name;
        // The copy comes before the comparison, so a regenerating run compares against the fresh
        // file. Without overwrite_existing, copy_file fails on a file that is already there.
        if (regenerate)
            std::filesystem::copy_file(folder.Path() / name, stored, std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(ReadBytes(folder.Path() / name), ReadBytes(stored));
    }
    // The data folder's files read back into the same sets, with nothing refused.
    genCameraModule::SetParamsFolder((kData / "system").string().append("/").c_str());
    // A second module, so the values checked below can't be left over from the records filled
    // above.
    genCameraModule sample(nullptr);
    sample.LoadAllParams();
    for (const SampleSet& set : kSets)
    {
        SCOPED_TRACE(genCameraParams::GetTypeName(set.m_Type));
        const genCameraParams& read = sample.GetCameraRecord(set.m_Type);
        EXPECT_EQ(read.GetType(), set.m_Type);
        // Exact float equality: the text in the file must carry enough digits to give back the
        // same value, as for a pitch of 0.7853982.
        EXPECT_EQ(read.GetAltitude(), set.m_Altitude);
        EXPECT_EQ(read.GetPitch(), set.m_Pitch);
        EXPECT_EQ(read.m_FarPlane, set.m_FarPlane);
        EXPECT_EQ(read.m_Medium.GetTreeLODDistance(), set.m_TreeLod * 0.7f);
    }
    // The handler has been in place since SetUp, so this covers the saves of the first pass as
    // well as the load.
    EXPECT_EQ(s_SampleReports, 0u);
}
