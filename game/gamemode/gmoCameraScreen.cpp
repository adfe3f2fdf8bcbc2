// gmoCameraScreen: the photo mode of the in-game screen, so far its opening and closing.
#include "gmoCameraScreen.h"

#include "gmoFindWidget.h"
#include "gmoInGameScreenModule.h"
#include "gmoPannelManager.h"
#include "qoWidget.h"

gmoCameraScreen::gmoCameraScreen()
{
    s_Instance = this;
}

gmoCameraScreen::~gmoCameraScreen()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

void gmoCameraScreen::Open()
{
    if (qoWidget* root = gmoFindWidget("CAMERASCREEN", "gmoCameraScreen"))
        root->SetVisibleAndEnable(true);
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->HideMainInterface();
    if (qoWidget* toggle = gmoFindWidget("BUT_NP_TOGGLEMAININTERFACE", "gmoCameraScreen"))
        toggle->SetVisibleAndEnable(false);
}

void gmoCameraScreen::Close()
{
    if (qoWidget* root = gmoFindWidget("CAMERASCREEN", "gmoCameraScreen"))
        root->SetVisibleAndEnable(false);
    if (gmoInGameScreenModule* inGame = gmoInGameScreenModule::Get())
        inGame->ShowMainInterface();
    if (qoWidget* toggle = gmoFindWidget("BUT_NP_TOGGLEMAININTERFACE", "gmoCameraScreen"))
        toggle->SetVisibleAndEnable(true);
    if (gmoPannelManager* panels = gmoPannelManager::Get())
        panels->SyncDayTimeButtons();
}

bool gmoCameraScreen::IsOpen() const
{
    const qoWidget* root = gmoFindWidget("CAMERASCREEN", "gmoCameraScreen");
    return root != nullptr && root->IsVisible();
}
