// ovw2ndViewportModule: the second viewport: the world drawn again from its own camera into a frame of the overlay.
#pragma once

#include "qgViewPort.h"
#include "wdModuleBase.h"

#include <cstdint>

class qoWidget;

// A picture-in-picture view of the overlay. Its camera "2ndVP_Camera" circles nothing: it stands south of the
// target at the ground distance and 190000 high, looking at the target, and the view is drawn into the rectangle
// of "WID_2NDVPINSIDE" inside the frame "WID_2NDVIEWPORT" after the overlay's own drawing. The view is shown,
// processed and drawn only while it is active, the in-game interface is not hidden, scripts leave it enabled and
// the screen is at least 1024 x 768; nothing in the game activates it. Its situation block keeps the enabled flag.
class ovw2ndViewportModule : public wdModuleBase
{
public:
    enum : uint32_t
    {
        BLOCK_VERSION = 0,
        MIN_SCREEN_WIDTH = 1024,
        MIN_SCREEN_HEIGHT = 768,
    };
    static constexpr const char* CAMERA_NAME = "2ndVP_Camera";

    explicit ovw2ndViewportModule(wdControllerBase* controller);
    ~ovw2ndViewportModule() override;
    // The module made last, or null.
    static ovw2ndViewportModule* Get();

    const char* GetName() override { return "ovw2ndViewportModule"; }
    // Binds the frame and the viewport; the field of view from [2NDVIEWPORT_PARAM] CameraFOV (degrees, 60).
    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // The post-ignite step: the camera set up.
    void PostIgnite() { InitCamera(); }
    // Gives the camera its field of view, aspect, depth range, eye and target (also after the camera block is
    // read); false without the camera.
    bool InitCamera();
    void Reset() override;
    // Places the camera over the target while the view is shown.
    void Process() override;
    // The enabled flag: a version word (0), then one byte. Another version is refused and changes nothing.
    bool Serialize(qkStreamIO& stream) override;

    // The in-game interface hidden and shown again (the game-mode interface; the target first).
    void Hide();
    void Show();
    void SetTarget(float x, float y, float z);
    // Draws the world from the camera into the viewport (after the overlay's modules).
    void Draw();

    // Whether the view is on: active, not hidden, enabled and the screen large enough.
    bool IsShowing() const;
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    bool IsHidden() const { return m_Hidden; }
    bool IsDrawing() const { return m_Drawing; }
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    const qgViewPort& GetViewport() const { return m_Viewport; }
    const float* GetTarget() const { return m_Target; }
    float GetFov() const { return m_Fov; }
    float GetGroundDistance() const { return m_GroundDistance; }
    qoWidget* GetFrame() const { return m_Frame; }

private:
    bool m_Hidden = true;
    bool m_Active = false;
    bool m_Drawing = false;
    bool m_Enabled = true;
    qoWidget* m_Frame = nullptr;
    qgViewPort m_Viewport;
    float m_Target[3] = {76800.0f, 76800.0f, -79800.0f};
    float m_Fov = 1.0471976f;
    float m_Angle = 0.0f;
    float m_GroundDistance = 100000.0f;
};
