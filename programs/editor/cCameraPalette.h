// cCameraPalette: the "Camera Palette": the twelve camera types' parameter sets, Free and FPS, the camera's
// position text and the camera rides.
#pragma once

#include "CPaletteBase.h"
#include "cCameraRide.h"
#include "qkVector.h"
#include "qpIntersector.h"
#include "qxtpPropertyGrid.h"

#include <cstdint>
#include <functional>
#include <string>

class genCameraModule;
class pfDesktopCheckBox;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopListView;
class pfDesktopPushButton;

// Everything the palette changes lives in the camera module: the selected type's parameter set (edited in the
// grid, saved to and loaded from its XML file), the Free and FPS sets, the current camera. The palette keeps the
// rides, which it loads at its start and writes to the ride file after every edit, and plays one on the idle pass.
class cCameraPalette final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 131;
    enum : int32_t
    {
        ID_GRID = 1002,
        ID_TYPE = 1003,
        ID_SAVE_XML = 1037,
        ID_LOAD_XML = 1038,
        ID_FOLLOW = 1039,
        ID_DEL_CAM = 1090,
        ID_FREE = 1100,
        ID_FPS = 1102,
        ID_POSITION = 1166,
        ID_TARGET = 1167,
        ID_REFRESH = 1168,
        ID_NEW_RIDE = 1196,
        ID_DEL_RIDE = 1197,
        ID_PLAY_RIDE = 1198,
        ID_ADD_CAM = 1199,
        ID_KEYS = 1200,
        ID_RIDES = 1201,
        ID_MODIFY = 1202,
        ID_TIME = 1203,
    };
    // The ride file the palette reads and writes.
    static constexpr const char* s_RideFile = "../SaveRide/MyRide.dat";

    // The real time in milliseconds the rides play on (by default the game clock's real time).
    using Clock = std::function<int64_t()>;

    // The controls, the grid in place of control 1002; then the rides read from the ride file (tests give their
    // file and clock first through the other constructor).
    explicit cCameraPalette(pfDesktopWindow* parent);
    cCameraPalette(pfDesktopWindow* parent, std::string rideFile, Clock clock);
    ~cCameraPalette() override;

    // The type list filled with the twelve types in value order, the current camera type selected and shown.
    int32_t OnActivate() override;
    // The selected type's parameter set into the grid.
    void ShowProperties() override;
    // The idle pass: the type list again when followed or reloaded, Free and FPS in step with the camera, the
    // playing ride's step.
    void Refresh() override;

    // The controls' handlers.
    void OnSelectType(int32_t selection);
    void OnFree(bool checked);
    void OnFps(bool checked);
    bool OnSaveXml();
    bool OnLoadXml();
    void OnRefreshPosition();
    void OnNewRide();
    void OnDelRide();
    void OnPlayRide();
    void OnSelectRide();
    void OnRideEdited();
    void OnSelectKey(int32_t key);
    void OnAddCam();
    void OnModify();
    void OnDelCam();

    int32_t GetSelectedType() const { return m_Type; }
    bool IsFollowing() const { return m_Follow; }
    int32_t GetPlayingRide() const { return m_Playing; }
    uint32_t GetRideCounter() const { return m_RideCounter; }
    const qkVector<cCameraRide>& GetRides() const { return m_Rides; }

    pfDesktopComboBox& GetTypeList() { return *m_Types; }
    pfDesktopCheckBox& GetFollowBox() { return *m_FollowBox; }
    pfDesktopCheckBox& GetFreeBox() { return *m_Free; }
    pfDesktopCheckBox& GetFpsBox() { return *m_Fps; }
    pfDesktopEditBox& GetPositionText() { return *m_Position; }
    pfDesktopEditBox& GetTargetText() { return *m_Target; }
    pfDesktopComboBox& GetRideList() { return *m_RideList; }
    pfDesktopListView& GetKeyList() { return *m_Keys; }
    pfDesktopEditBox& GetTimeText() { return *m_Time; }
    qxtpPropertyGrid& GetGrid() { return m_Grid; }

private:
    static genCameraModule* Camera();
    void MakeControls();
    void RefillTypes();
    void FillRides();
    void FillKeys();
    // The ride selected in the combo, or null.
    cCameraRide* SelectedRide();
    int32_t SelectedKey() const;
    void SaveRides();

    std::string m_RideFile;
    Clock m_Clock;
    qxtpPropertyGrid m_Grid;
    qpIntersector m_Shown;
    int32_t m_Type = -1;
    bool m_Follow = false;
    bool m_Reload = false;
    int32_t m_Playing = -1;
    uint32_t m_RideCounter = 0;
    qkVector<cCameraRide> m_Rides;

    pfDesktopComboBox* m_Types = nullptr;
    pfDesktopCheckBox* m_FollowBox = nullptr;
    pfDesktopCheckBox* m_Free = nullptr;
    pfDesktopCheckBox* m_Fps = nullptr;
    pfDesktopEditBox* m_Position = nullptr;
    pfDesktopEditBox* m_Target = nullptr;
    pfDesktopComboBox* m_RideList = nullptr;
    pfDesktopListView* m_Keys = nullptr;
    pfDesktopEditBox* m_Time = nullptr;
};
