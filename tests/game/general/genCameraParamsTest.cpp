// Tests of the camera parameter sets: their defaults, the files written and read back, a file holding only
// some keys, the values refused with their keys told, the steering copy, and the options block by level.
#include "genCameraParams.h"
#include "genCameraModule.h"
#include "pfMessageBox.h"
#include "qkErrorManager.h"
#include "qpPropertyManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Reports;

bool Catch(const qkErrorInfo& info)
{
    s_Reports.emplace_back(info.m_Message);
    return true;
}

class genCameraParamsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Reports.clear();
        m_Manager = qpPropertyManager::Start(true);
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("genCameraParamsTest"));
        m_FolderText = m_Folder.Path().string() + "/";
        genCameraModule::SetParamsFolder(m_FolderText.c_str());
        m_PreviousHandler = qkErrorManager::Get()->SetDefaultHandler(Catch);
    }
    void TearDown() override
    {
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousHandler);
        genCameraModule::SetParamsFolder(nullptr);
        qpPropertyManager::Stop();
    }
    void Write(int32_t type, const std::string& body) const
    {
        std::ofstream(genCameraModule::GetParamsPath(type).c_str(), std::ios::binary) << "<?xml version=\"1.0\"?>\n"
                                                                                      << body;
    }
    std::string Read(int32_t type) const
    {
        std::ifstream file(genCameraModule::GetParamsPath(type).c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    qpPropertyManager* m_Manager = nullptr;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    qkErrorHandler m_PreviousHandler = nullptr;
    genCameraModule m_Cameras{nullptr};
};

TEST_F(genCameraParamsTest, EachTypeHasItsOwnFileNameAndStartsFromTheDefaults)
{
    const char* const names[] = {"Street",     "Neighbour", "Game",        "Mappy",    "FirstPerson", "SevenDollar",
                                 "PostalCard", "Free",      "ThirdPerson", "HighGame", "Up",          "FPS"};
    for (int32_t type = 0; type < GCM_CAMERA_COUNT; ++type)
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(genCameraModule::GetParamsPath(type).c_str(), m_FolderText + "camera_" + names[type] + ".xml");
        const genCameraParams& set = m_Cameras.GetCameraRecord(E_GCM_CameraParam(type));
        EXPECT_EQ(set.GetType(), type);
        EXPECT_FLOAT_EQ(set.GetFov(), 1.0471976f);
        EXPECT_FLOAT_EQ(set.m_FarPlane, 110000.0f);
        EXPECT_FLOAT_EQ(set.GetPitch(), 0.7853982f);
        EXPECT_FLOAT_EQ(set.m_Low.GetTreeLODDistance(), 50.0f);
    }
    // Outside the twelve the Game set answers.
    EXPECT_EQ(&m_Cameras.GetCameraRecord(E_GCM_CameraParam(12)), &m_Cameras.GetCameraRecord(GCM_CAMERA_GAME));
    EXPECT_EQ(&m_Cameras.GetCameraRecord(E_GCM_CameraParam(-1)), &m_Cameras.GetCameraRecord(GCM_CAMERA_GAME));
    // Without files every set keeps its defaults, and nothing is told.
    m_Cameras.LoadAllParams();
    EXPECT_TRUE(s_Reports.empty());
    EXPECT_FALSE(m_Cameras.GetCameraRecord(GCM_CAMERA_GAME).IsChanged());
}

TEST_F(genCameraParamsTest, AFileWithOnlyFovLeavesEveryOtherFieldAtItsDefault)
{
    Write(GCM_CAMERA_GAME, "<Fov>0.5</Fov>\n");
    ASSERT_TRUE(m_Cameras.LoadParams(GCM_CAMERA_GAME));
    const genCameraParams& set = m_Cameras.GetCameraRecord(GCM_CAMERA_GAME);
    const genCameraParams defaults;
    EXPECT_FLOAT_EQ(set.GetFov(), 0.5f);
    EXPECT_TRUE(set.IsChanged());
    EXPECT_EQ(set.GetType(), GCM_CAMERA_GAME);
    EXPECT_EQ(set.m_NearPlane, defaults.m_NearPlane);
    EXPECT_EQ(set.GetAltitude(), defaults.GetAltitude());
    EXPECT_EQ(set.GetRotationDist(), defaults.GetRotationDist());
    EXPECT_EQ(set.m_CanStrafe, 1);
    EXPECT_EQ(set.m_RoadDecalZFarBias, defaults.m_RoadDecalZFarBias);
    EXPECT_EQ(set.m_Medium.m_BuildingShadow, 1);
    EXPECT_TRUE(s_Reports.empty());
}

TEST_F(genCameraParamsTest, ASavedSetReadsBackWholeWithItsTypeByNameAndItsThreeOptionBlocks)
{
    genCameraParams& set = m_Cameras.GetCameraRecord(GCM_CAMERA_SEVEN_DOLLAR);
    set.SetFov(0.9f);
    set.SetAltitude(12000.0f);
    set.SetRotationDist(4500.0f);
    set.SetPitch(-0.5f);
    set.m_InvertRotation = 1;
    set.m_TreeDisplayHFace = 0;
    set.m_RoadDecalZNearBias = 0.25f;
    set.m_BuildingCulturalAlarm = 1;
    set.m_High.m_TreeLODDistance = 80.0f;
    set.m_Medium.m_MobilierShadow = 0;
    set.m_Low.m_BuildingReflection = 0;
    ASSERT_TRUE(m_Cameras.SaveParams(GCM_CAMERA_SEVEN_DOLLAR));
    const std::string text = Read(GCM_CAMERA_SEVEN_DOLLAR);
    EXPECT_NE(text.find("SevenDollar"), std::string::npos) << text;
    EXPECT_NE(text.find("GraphOptions"), std::string::npos) << text;

    genCameraModule other(nullptr);
    ASSERT_TRUE(other.LoadParams(GCM_CAMERA_SEVEN_DOLLAR));
    const genCameraParams& back = other.GetCameraRecord(GCM_CAMERA_SEVEN_DOLLAR);
    EXPECT_EQ(back.GetType(), GCM_CAMERA_SEVEN_DOLLAR);
    EXPECT_EQ(back.GetFov(), 0.9f);
    EXPECT_EQ(back.GetAltitude(), 12000.0f);
    EXPECT_EQ(back.GetRotationDist(), 4500.0f);
    EXPECT_EQ(back.GetPitch(), -0.5f);
    EXPECT_EQ(back.m_InvertRotation, 1);
    EXPECT_EQ(back.m_TreeDisplayHFace, 0);
    EXPECT_EQ(back.m_RoadDecalZNearBias, 0.25f);
    EXPECT_EQ(back.m_BuildingCulturalAlarm, 1);
    EXPECT_EQ(back.m_High.m_TreeLODDistance, 80.0f);
    EXPECT_EQ(back.m_Medium.m_MobilierShadow, 0);
    EXPECT_EQ(back.m_Medium.m_BuildingShadow, 1);
    EXPECT_EQ(back.m_Low.m_BuildingReflection, 0);
    EXPECT_TRUE(s_Reports.empty());
}

// Values the camera's motion cannot live with are refused one by one, each told with its file and key; the
// set keeps what it held, and the sound values of the same file are taken.
TEST_F(genCameraParamsTest, UnsoundValuesAreRefusedAndToldAndTheDefaultsKept)
{
    struct Case
    {
        int32_t m_Type;
        const char* m_Xml;
        const char* m_Key; // null: taken
    };
    const Case cases[] = {
        {GCM_CAMERA_GAME, "<Fov>0</Fov>", "Fov"},
        {GCM_CAMERA_GAME, "<Fov>3.14</Fov>", "Fov"},
        {GCM_CAMERA_GAME, "<Fov>3.13</Fov>", nullptr},
        {GCM_CAMERA_GAME, "<Pitch>1.6</Pitch>", "Pitch"},
        {GCM_CAMERA_GAME, "<Pitch>-1.5607964</Pitch>", nullptr},
        {GCM_CAMERA_GAME, "<Pitch>0</Pitch>", nullptr},
        {GCM_CAMERA_MAPPY, "<Pitch>0</Pitch>", "Pitch"},
        {GCM_CAMERA_GAME, "<Rotation_Dist>-5</Rotation_Dist>", "Rotation_Dist"},
        {GCM_CAMERA_GAME, "<Inertie_Factor>0</Inertie_Factor>", "Inertie_Factor"},
        {GCM_CAMERA_GAME, "<Near_Plane>nan</Near_Plane>", "Near_Plane"},
        {GCM_CAMERA_GAME, "<Far_Plane>inf</Far_Plane>", "Far_Plane"},
        {GCM_CAMERA_GAME, "<Altitude>1e39</Altitude>", "Altitude"},
        {GCM_CAMERA_GAME, "<Type>12</Type>", "Type"},
        {GCM_CAMERA_GAME, "<Type>Mappy</Type>", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Xml);
        std::remove(genCameraModule::GetParamsPath(c.m_Type).c_str());
        m_Cameras.LoadAllParams();
        s_Reports.clear();
        const genCameraParams before = m_Cameras.GetCameraRecord(E_GCM_CameraParam(c.m_Type));
        Write(c.m_Type, std::string(c.m_Xml) + "<Helico_Scale>5</Helico_Scale>");
        EXPECT_TRUE(m_Cameras.LoadParams(c.m_Type));
        const genCameraParams& after = m_Cameras.GetCameraRecord(E_GCM_CameraParam(c.m_Type));
        EXPECT_EQ(after.m_HelicoScale, 5.0f);
        if (c.m_Key == nullptr)
        {
            EXPECT_TRUE(s_Reports.empty());
            continue;
        }
        ASSERT_EQ(s_Reports.size(), 1u) << s_Reports[0] << " / " << s_Reports.back();
        EXPECT_NE(s_Reports[0].find(std::string(c.m_Key) + " "), std::string::npos) << s_Reports[0];
        EXPECT_NE(s_Reports[0].find(genCameraModule::GetParamsPath(c.m_Type).c_str()), std::string::npos);
        EXPECT_EQ(after.GetType(), before.GetType());
        EXPECT_EQ(after.GetFov(), before.GetFov());
        EXPECT_EQ(after.GetPitch(), before.GetPitch());
        EXPECT_EQ(after.GetRotationDist(), before.GetRotationDist());
        EXPECT_EQ(after.GetInertiaFactor(), before.GetInertiaFactor());
        EXPECT_EQ(after.m_NearPlane, before.m_NearPlane);
        EXPECT_EQ(after.m_FarPlane, before.m_FarPlane);
        EXPECT_EQ(after.GetAltitude(), before.GetAltitude());
    }
}

TEST_F(genCameraParamsTest, AFileThatDoesNotParseIsToldAndLeavesTheSet)
{
    m_Cameras.GetCameraRecord(GCM_CAMERA_UP).SetFov(0.7f);
    Write(GCM_CAMERA_UP, "<Fov>0.2</Fov><Pitch");
    EXPECT_FALSE(m_Cameras.LoadParams(GCM_CAMERA_UP));
    EXPECT_EQ(m_Cameras.GetCameraRecord(GCM_CAMERA_UP).GetFov(), 0.7f);
    EXPECT_FALSE(s_Reports.empty());
}

TEST_F(genCameraParamsTest, AFileThatCannotBeWrittenIsToldInAWarningBox)
{
    genCameraModule::SetParamsFolder((m_FolderText + "missing/folder/").c_str());
    const pfMessageBoxAnswer previous = pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ok);
    EXPECT_FALSE(m_Cameras.SaveParams(GCM_CAMERA_GAME));
    pfSetMessageBoxAnswer(previous);
}

TEST(genCameraParamsCopyTest, TheSteeringCopyKeepsItsOwnHFaceFlagChangedFlagAndOptionBlocks)
{
    genCameraParams source;
    source.SetType(GCM_CAMERA_STREET);
    source.SetAltitude(150.0f);
    source.m_TreeDisplayHFace = 0;
    source.m_BuildingCulturalAlarm = 1;
    source.m_High.m_TreeLODDistance = 10.0f;
    genCameraParams copy;
    copy.SetChanged(false);
    copy.CopySteering(source);
    EXPECT_EQ(copy.GetType(), GCM_CAMERA_STREET);
    EXPECT_EQ(copy.GetAltitude(), 150.0f);
    EXPECT_EQ(copy.m_BuildingCulturalAlarm, 1);
    EXPECT_EQ(copy.m_TreeDisplayHFace, 1);
    EXPECT_FALSE(copy.IsChanged());
    EXPECT_EQ(copy.m_High.m_TreeLODDistance, 50.0f);
}

int32_t s_Level = 0;

TEST(genCameraParamsCopyTest, TheOptionsBlockFollowsTheLevelOfDetailAndTheSwitchesTheGraphicsOptions)
{
    genCameraParams set;
    genCameraParams::SetLodLevelReader([] { return s_Level; });
    const struct
    {
        int32_t m_Level;
        const genCameraOptionGraph* m_Block;
    } cases[] = {{0, &set.m_High}, {1, &set.m_Medium}, {2, &set.m_Low}, {7, &set.m_Low}, {-1, &set.m_Low}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Level);
        s_Level = c.m_Level;
        EXPECT_EQ(&set.GetGraphOptions(), c.m_Block);
    }
    genCameraParams::SetLodLevelReader(nullptr);
    EXPECT_EQ(&set.GetGraphOptions(), &set.m_High);

    genCameraOptionGraph options;
    EXPECT_TRUE(options.UseBuildingShadow());
    genCameraOptionGraph::SetShadowLevelReader([] { return 1; });
    EXPECT_FALSE(options.UseBuildingShadow());
    EXPECT_FALSE(options.UseSpeedTreeShadow());
    EXPECT_TRUE(options.UseLandscapeReflection());
    genCameraOptionGraph::SetShadowLevelReader(nullptr);
    genCameraOptionGraph::SetWaterLevelReader([] { return 2; });
    EXPECT_TRUE(options.UseMobilierShadow());
    EXPECT_FALSE(options.UseBuildingReflection());
    genCameraOptionGraph::SetWaterLevelReader(nullptr);
    options.m_BuildingShadow = 0;
    EXPECT_FALSE(options.UseBuildingShadow());
}

} // namespace
