// gmoCameraScreen: the photo mode of the in-game screen, so far its opening and closing.
#pragma once

// Photo mode: with one of the three picture cameras current the lower interface gives way to "CAMERASCREEN".
// So far it opens and closes its root and the main interface's toggle; its buttons come with photo mode.
class gmoCameraScreen
{
public:
    gmoCameraScreen();
    virtual ~gmoCameraScreen();
    gmoCameraScreen(const gmoCameraScreen&) = delete;
    gmoCameraScreen& operator=(const gmoCameraScreen&) = delete;

    static gmoCameraScreen* Get() { return s_Instance; }

    // "CAMERASCREEN" shown and enabled, the main interface and its toggle hidden.
    void Open();
    // "CAMERASCREEN" hidden and disabled, the main interface and its toggle shown, the day-time buttons synced.
    void Close();
    // The root is visible.
    bool IsOpen() const;

    // Set by a situation's load: the next frame of the controller opens or closes photo mode by the camera type.
    bool m_RefreshPending = false;

    // The camera types that open photo mode: SevenDollar, PostalCard and ThirdPerson.
    static bool IsPictureCamera(int type) { return type == 5 || type == 6 || type == 8; }

private:
    static inline gmoCameraScreen* s_Instance = nullptr;
};
