// The camera rides: keys taken from the camera and named by the ride's counter, the playback on a given clock,
// and the ride file read back, with its limits on a damaged or hostile file.
#include "cCameraRide.h"
#include "genCameraTestWorld.h"
#include "qkStreamBin.h"
#include "qkStreamIO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

class cCameraRideTest : public genCameraModuleFixture
{
protected:
    // The current camera placed at once at an eye and a look-at point with a field of view.
    void Place(const P3f& eye, const P3f& target, float fov)
    {
        m_Camera->SetPosition(eye, true);
        m_Camera->SetTarget(target, true);
        m_Camera->SetValue(0, fov);
    }
    static std::vector<uint8_t> Bytes(uint32_t counter, const qkVector<cCameraRide>& rides)
    {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(cWriteRides(out, counter, rides));
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    static bool Read(const std::vector<uint8_t>& bytes, uint32_t& counter, qkVector<cCameraRide>& rides)
    {
        qkStreamBin in;
        if (!bytes.empty())
            in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        return cReadRides(in, counter, rides);
    }
    static cCameraRide TwoKeys(const char* name, float x)
    {
        cCameraRide ride;
        ride.m_Name = name;
        ride.m_KeyCounter = 2;
        ride.m_StartTime = 123456;
        ride.m_Duration = 2000;
        for (int i = 0; i < 2; ++i)
        {
            cCameraRideKey key;
            key.m_Name.Sprintf("Cam%d", i);
            key.m_Time = 2000 * i;
            key.m_Position = P3f(x + float(i), 2.0f, 3.0f);
            key.m_Target = P3f(4.0f, 5.0f + float(i), 6.0f);
            key.m_Fov = 0.5f + 0.25f * float(i);
            ride.m_Keys.push_back(key);
        }
        return ride;
    }
};

} // namespace

TEST_F(cCameraRideTest, KeysAreNamedByTheCounterAndTimedASecondApart)
{
    cCameraRide ride;
    Place(P3f(100, 200, 300), P3f(400, 500, 0), 0.9f);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ride.AddKeyFromCamera());
    ASSERT_EQ(ride.m_Keys.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(ride.m_Keys[i].m_Name.c_str(), ("Cam" + std::to_string(i)).c_str());
        EXPECT_EQ(ride.m_Keys[i].m_Time, int64_t(1000 * i));
    }
    EXPECT_FLOAT_EQ(ride.m_Keys[0].m_Position.y, 200.0f);
    EXPECT_FLOAT_EQ(ride.m_Keys[0].m_Target.x, 400.0f);
    EXPECT_FLOAT_EQ(ride.m_Keys[0].m_Fov, 0.9f);
    ride.RemoveKey(1);
    ride.RemoveKey(7);
    ASSERT_TRUE(ride.AddKeyFromCamera());
    ASSERT_EQ(ride.m_Keys.size(), 3u);
    EXPECT_STREQ(ride.m_Keys[1].m_Name.c_str(), "Cam2");
    EXPECT_STREQ(ride.m_Keys[2].m_Name.c_str(), "Cam3");
    EXPECT_EQ(ride.m_Keys[2].m_Time, 3000);

    // A time typed as seconds is cut to whole milliseconds; the sort keeps equal times in their order.
    const struct
    {
        double m_Seconds;
        int64_t m_Milliseconds;
    } times[] = {{2.5, 2500}, {1.9999, 1999}};
    for (const auto& t : times)
        EXPECT_EQ(int64_t(t.m_Seconds * 1000.0), t.m_Milliseconds) << t.m_Seconds;
    ride.m_Keys[0].m_Time = 3000;
    ride.SortKeys();
    EXPECT_STREQ(ride.m_Keys[0].m_Name.c_str(), "Cam2");
    EXPECT_STREQ(ride.m_Keys[1].m_Name.c_str(), "Cam0");
    EXPECT_STREQ(ride.m_Keys[2].m_Name.c_str(), "Cam3");
}

TEST_F(cCameraRideTest, ThePlaybackIsHalfwayAtTheMiddleTimeAndEndsOnTheLastKey)
{
    cCameraRide ride;
    Place(P3f(0, 0, 1000), P3f(0, 1000, 0), 0.5f);
    ASSERT_TRUE(ride.AddKeyFromCamera());
    Place(P3f(2000, 4000, 3000), P3f(2000, 5000, 0), 1.0f);
    ASSERT_TRUE(ride.AddKeyFromCamera());
    ride.m_Keys[1].m_Time = 2000;
    ride.m_StartTime = 50000;
    Place(P3f(9, 9, 9), P3f(8, 8, 8), 0.7f);
    EXPECT_TRUE(ride.Update(51000));
    EXPECT_EQ(ride.m_Duration, 2000);
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().x, 1000.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().y, 2000.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().z, 2000.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetTarget().y, 3000.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetGoalFov(), 0.75f);
    // Before the first key the camera is on the first segment extended backwards.
    EXPECT_TRUE(ride.Update(49000));
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().x, -1000.0f);
    EXPECT_FALSE(ride.Update(52000));
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().x, 2000.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetGoalFov(), 1.0f);
    // One key applies it and ends; no key ends at once.
    ride.RemoveKey(1);
    Place(P3f(9, 9, 9), P3f(8, 8, 8), 0.7f);
    EXPECT_FALSE(ride.Update(50500));
    EXPECT_FLOAT_EQ(m_Camera->GetPosition().x, 0.0f);
    EXPECT_FALSE(cCameraRide().Update(0));
}

TEST_F(cCameraRideTest, TwoRidesOfTwoKeysReadBackEqualAndSaveTheSameBytes)
{
    const qkVector<cCameraRide> rides = {TwoKeys("Ride0", 1.0f), TwoKeys("Ride1", 10.0f)};
    const std::filesystem::path file = m_Folder.Path() / "SaveRide" / "MyRide.dat";
    ASSERT_TRUE(cSaveRideFile(file.string().c_str(), 2, rides));
    uint32_t counter = 9;
    qkVector<cCameraRide> read;
    ASSERT_TRUE(cLoadRideFile(file.string().c_str(), counter, read));
    EXPECT_EQ(counter, 2u);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0] == rides[0]);
    EXPECT_TRUE(read[1] == rides[1]);
    EXPECT_EQ(Bytes(counter, read), Bytes(2, rides));
    // No file: no ride, the counter at 0, so that the first new ride is Ride0.
    ASSERT_TRUE(cLoadRideFile((m_Folder.Path() / "none.dat").string().c_str(), counter, read));
    EXPECT_EQ(counter, 0u);
    EXPECT_TRUE(read.empty());
    // A folder that cannot be made loses the save and says so; the file keeps what it held.
    std::ofstream(m_Folder.Path() / "plain") << "a file";
    EXPECT_FALSE(cSaveRideFile((m_Folder.Path() / "plain" / "MyRide.dat").string().c_str(), 2, rides));
}

TEST_F(cCameraRideTest, AFileOfTheFirstKeyVersionTakesTheDefaultFieldOfView)
{
    // A key record of version 0: header 0x80000000, tag, time, name "K", eye and look-at, end tag.
    std::vector<uint8_t> key = {0x00, 0x00, 0x00, 0x80, 0xBE, 0xBE};
    const int64_t time = 700;
    key.insert(key.end(), reinterpret_cast<const uint8_t*>(&time), reinterpret_cast<const uint8_t*>(&time) + 8);
    key.insert(key.end(), {2, 0, 0, 0, 'K', 0});
    const float values[6] = {1, 2, 3, 4, 5, 6};
    key.insert(key.end(), reinterpret_cast<const uint8_t*>(values), reinterpret_cast<const uint8_t*>(values) + 24);
    key.insert(key.end(), {0xED, 0xED});
    cCameraRide one;
    one.m_Name = "Ride0";
    one.m_Keys.resize(1);
    std::vector<uint8_t> bytes = Bytes(1, {one});
    // The ride's single key record is replaced by the older one.
    const std::vector<uint8_t> current = [&] {
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        cCameraRideKey empty;
        empty.Serialize(out);
        return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }();
    const size_t at = bytes.size() - 2 - current.size();
    bytes.erase(bytes.begin() + long(at), bytes.begin() + long(at + current.size()));
    bytes.insert(bytes.begin() + long(at), key.begin(), key.end());
    uint32_t counter = 0;
    qkVector<cCameraRide> read;
    ASSERT_TRUE(Read(bytes, counter, read));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].m_Keys.size(), 1u);
    EXPECT_STREQ(read[0].m_Keys[0].m_Name.c_str(), "K");
    EXPECT_EQ(read[0].m_Keys[0].m_Time, 700);
    EXPECT_FLOAT_EQ(read[0].m_Keys[0].m_Fov, cCameraRideKey::DEFAULT_FOV);
    EXPECT_FLOAT_EQ(read[0].m_Keys[0].m_Target.z, 6.0f);
}

TEST_F(cCameraRideTest, ADamagedFileKeepsTheRidesReadBeforeTheFirstBadRecord)
{
    const qkVector<cCameraRide> rides = {TwoKeys("Ride0", 1.0f), TwoKeys("Ride1", 10.0f)};
    const std::vector<uint8_t> good = Bytes(2, rides);
    const size_t second = 8 + (good.size() - 8) / 2;
    auto patch = [&](size_t at, const std::vector<uint8_t>& with) {
        std::vector<uint8_t> bytes = good;
        std::copy(with.begin(), with.end(), bytes.begin() + long(at));
        return bytes;
    };
    // The second ride's first key: after its header, tag, counter, two times, name "Ride1" and key count.
    const size_t key = second + 4 + 2 + 4 + 16 + 4 + 6 + 4;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<uint8_t> nanFov(4);
    std::memcpy(nanFov.data(), &nan, 4);
    const struct
    {
        const char* m_What;
        std::vector<uint8_t> m_Bytes;
        size_t m_Kept;
    } cases[] = {
        {"1,001 rides", patch(4, {0xE9, 0x03, 0, 0}), 0},
        {"more rides than bytes", patch(4, {0xFF, 0x00, 0, 0}), 0},
        {"10,001 keys", patch(second + 4 + 2 + 4 + 16 + 4 + 6, {0x11, 0x27, 0, 0}), 1},
        {"a name without its zero", patch(second + 4 + 2 + 4 + 16 + 4 + 5, {'X'}), 1},
        {"a name of 300 bytes", patch(second + 4 + 2 + 4 + 16, {0x2C, 0x01, 0, 0}), 1},
        {"a field of view not a number", patch(key + 6, nanFov), 1},
        {"a bad tag", patch(second + 4, {0x12, 0x34}), 1},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 3), 1},
        {"empty", {}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        uint32_t counter = 0;
        qkVector<cCameraRide> read;
        EXPECT_FALSE(Read(c.m_Bytes, counter, read));
        ASSERT_EQ(read.size(), c.m_Kept);
        if (c.m_Kept == 1)
        {
            EXPECT_TRUE(read[0] == rides[0]);
        }
    }
}
