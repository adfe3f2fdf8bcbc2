// Tests of the profiler's display counts: the trees, buildings and puppets of a small world that a camera's view
// volume shows, hidden entities left out, and the counts reaching the frame-rate block.
#include "../../entitycontroller/entTestSupport.h"
#include "genModuleProfiler.h"
#include "proPuppetIA.h"
#include "proPuppetManager.h"
#include "qgCamera.h"
#include "qkString.h"
#include "qmFrustum.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class genModuleProfilerCountsTest : public entWorldTest
{
protected:
    // A camera at (0, 0, 100) looking along +y, 90 degrees wide, from 1 to 5000 units.
    static qmFrustum ViewVolume()
    {
        qgCamera camera;
        camera.m_Eye = P3f(0.0f, 0.0f, 100.0f);
        camera.m_Target = P3f(0.0f, 1000.0f, 100.0f);
        camera.m_Up = P3f(0.0f, 0.0f, 1.0f);
        camera.SetProjection(1.5707964f, 1.0f, 1.0f, 5000.0f);
        camera.UpdateMatrices();
        qmFrustum volume;
        camera.GetFrustum(volume);
        return volume;
    }
    proPuppetIA* Puppet(float x, float y, float z)
    {
        proPuppetIA* puppet = m_Puppets.CreatePuppet(nullptr, false);
        puppet->SetPosition(x, y, z);
        return puppet;
    }

    proPuppetManager m_Puppets;
};

} // namespace

TEST_F(genModuleProfilerCountsTest, TenTreesFourInTheViewVolume)
{
    // Four ahead of the camera; six behind it, each farther behind than a tree's sphere reaches.
    for (int32_t i = 0; i < 4; ++i)
        Make(entCLASS_TREE, "rock", 0, 0.0f, 1000.0f + 1000.0f * float(i));
    for (int32_t i = 0; i < 6; ++i)
        Make(entCLASS_TREE, "rock", 0, 500.0f * float(i), -3000.0f - 1000.0f * float(i));
    const qmFrustum volume = ViewVolume();
    const genModuleProfiler::DisplayCounts counts = genModuleProfiler::CountDisplayed(&volume);
    EXPECT_EQ(counts.m_Trees, 10u);
    EXPECT_EQ(counts.m_TreesShown, 4u);
    EXPECT_EQ(counts.m_Buildings, 0u);

    // The block shows them, through a counter that reads the same world.
    static qmFrustum s_Volume;
    s_Volume = volume;
    genModuleProfiler::SetDisplayCounter([] { return genModuleProfiler::CountDisplayed(&s_Volume); });
    genModuleProfiler profiler(nullptr);
    qkString text;
    profiler.BuildFrameRateInfo(text);
    genModuleProfiler::SetDisplayCounter(nullptr);
    EXPECT_NE(std::string(text.c_str()).find("Displayed trees : 4/10\n"), std::string::npos) << text.c_str();
}

TEST_F(genModuleProfilerCountsTest, HiddenBuildingsAndFarPuppetsAreNotShown)
{
    Make(entCLASS_STANDING, "house", 0, 0.0f, 2000.0f);
    Make(entCLASS_STANDING, "house2", 0, -300.0f, 1500.0f)->HideGraphics();
    Make(entCLASS_STANDING, "house3", 0, 0.0f, -9000.0f);
    // Puppets have a smaller sphere: one ahead, one just behind the eye, one past the far face.
    Puppet(0.0f, 500.0f, 100.0f);
    Puppet(0.0f, -1000.0f, 100.0f);
    Puppet(0.0f, 6000.0f, 100.0f);
    const qmFrustum volume = ViewVolume();
    const struct
    {
        const char* m_Name;
        const qmFrustum* m_Volume;
        uint32_t m_BuildingsShown, m_PuppetsShown;
    } rows[] = {{"in the camera's view", &volume, 1, 1}, {"without a view volume", nullptr, 0, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        const genModuleProfiler::DisplayCounts counts = genModuleProfiler::CountDisplayed(row.m_Volume);
        EXPECT_EQ(counts.m_Buildings, 3u);
        EXPECT_EQ(counts.m_BuildingsShown, row.m_BuildingsShown);
        EXPECT_EQ(counts.m_Puppets, 3u);
        EXPECT_EQ(counts.m_PuppetsShown, row.m_PuppetsShown);
        EXPECT_EQ(counts.m_Trees, 0u);
    }
}
