// gmoChoiceRegionModule: the region choice screen of the campaign, and the unlock rule of regions and maps.
#pragma once

#include "gmoScreenModule.h"

#include <cstdint>

// The unlock level of the current profile: its best medal plus one (0 none, 1 bronze, 2 silver, 3 gold); 0
// without a player manager.
int32_t gmoGetUnlockLevel();
// An item of that difficulty (clamped to 0 to 3) is unlocked when the unlock level is at least the difficulty.
bool gmoIsUnlocked(int32_t difficulty);

// The region choice screen (game state 16): the five regions of the campaign, each with its button, play widget
// and lock (shown while the profile's unlock level is below the region's difficulty; the lock still leads to the
// region's map choice screen, where the maps are locked one by one), the profile's name, and the load, return,
// exit, tutorial and sandbox buttons.
class gmoChoiceRegionModule : public gmoScreenModule
{
public:
    static constexpr int32_t STATE_REGION = 16;

    explicit gmoChoiceRegionModule(wdControllerBase* controller);
    ~gmoChoiceRegionModule() override;

    // The one screen, or null.
    static gmoChoiceRegionModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoChoiceRegionModule"; }
    bool InitScreen() override;
    // The root shown, the fourteen widgets enabled, the profile's name written, its saves listed again and
    // each region's lock shown exactly while the region is locked.
    void Show() override;
    // The five region buttons, their play widgets, the profile's name, load, return and exit together.
    void SetButtonsEnabled(bool on);

private:
    static inline gmoChoiceRegionModule* s_Instance = nullptr;
};
