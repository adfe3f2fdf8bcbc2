// Tests of the game-mode routine that hides the map display 4: another display, none, and no map manager.
#include "HideMap4IfShown.h"

#include "qkINI.h"
#include "simMapManagerModule.h"

#include <gtest/gtest.h>

TEST(HideMap4IfShown, AnotherShownMapStaysShownAndNoManagerIsNoFault)
{
    HideMap4IfShown();
    simMapManagerModule maps(nullptr);
    qkINI ini;
    ini.Parse(qkString("[MAP_DEFAULT]\n[POLLUTION]\nID=3\n"), true);
    maps.LoadMaps(ini, "RUDSimMap.ini");
    maps.ShowMapById(3);
    ASSERT_TRUE(maps.IsDisplayOn());
    ASSERT_FALSE(maps.IsMapShown(4));
    HideMap4IfShown();
    EXPECT_TRUE(maps.IsDisplayOn()) << "display 0 is shown, not 4";
    EXPECT_TRUE(maps.IsTerrainMapDisplayOn());
    maps.HideMap();
    HideMap4IfShown();
    EXPECT_FALSE(maps.IsDisplayOn());
}
