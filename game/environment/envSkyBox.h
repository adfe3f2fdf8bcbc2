// envSkyBox: the sky around the camera: a cube map the day phase's sky is faded into, drawn on a cube at the eye.
#pragma once

#include "qgDeviceListener.h"
#include "qgTextureCtrl.h"
#include "qkBoost.h"

#include <cstdint>
#include <memory>

class envSkyBox;
class qgIBDx;
class qgVBDx;
class shdFXEnvSkyBox;
class shdFXSkyBox;
struct P3f;

// Hears the device's loss and reset for the sky box, whose cube map lives in the default pool.
class envSkyDeviceListener : public qgDeviceListener
{
public:
    explicit envSkyDeviceListener(envSkyBox& sky) : m_Sky(sky) {}
    void OnLostDevice() override;
    void OnResetDevice() override;

private:
    envSkyBox& m_Sky;
};

// The cube map "Cubemap_render_skybox" is a render target, not a file: when the weather module hands the sky
// box a new sky texture (a day effect's cube of six pictures), each refresh blends that sky a little more into
// the six faces (the fade climbs by 0.0005 a millisecond of game time, so a whole fade takes 2 s), and the
// scene draws the cube map on a cube of 64 terrain cells around the eye. While no fade runs a frame costs the
// one cube of 12 triangles.
class envSkyBox
{
public:
    static constexpr const char* CUBE_NAME = "Cubemap_render_skybox";
    static constexpr uint32_t INDEX_COUNT = 36;

    envSkyBox();
    ~envSkyBox();
    envSkyBox(const envSkyBox&) = delete;
    envSkyBox& operator=(const envSkyBox&) = delete;

    // The cube map (256 a side at texture quality Low, else 512), the two effects and the cube's buffers.
    void Init();
    // Slot 1 only: a texture other than the one held starts a fade from 0 towards it.
    void SetTexture(uint32_t slot, const qgTextureCtrl::Texture& texture);
    // Factor 0 or 1 of the render-to-cube shader.
    void SetFactor(uint32_t slot, float value);
    // Before the frame's drawing: nothing without a sky texture; else the fade advances by the last frame's game
    // time and, unless it was done already, the six faces are drawn again.
    void Refresh();
    // The cube map on the cube around the eye (nothing without a sky texture).
    void Render(const P3f& eye);
    // Render at the eye of the camera module's current camera.
    void RenderAtCamera();
    // The cube map leaves the texture manager and is dropped.
    void OnDeviceLost();
    // The cube map made again at 512 whatever the texture quality, the faces due a whole redraw.
    void OnDeviceReset();
    // The next refresh redraws every face (after a situation was read).
    void SetFirstRefresh() { m_FirstRefresh = true; }

    const qgTextureCtrl::Texture& GetTexture() const { return m_SkyTexture; }
    const qgTextureCtrl::Texture& GetCubeMap() const { return m_CubeMap; }
    shdFXEnvSkyBox* GetRenderToCubeShader() const { return m_RenderToCube.get(); }
    shdFXSkyBox* GetSkyShader() const { return m_SkyShader.get(); }
    bool IsFirstRefresh() const { return m_FirstRefresh; }
    float GetFade() const;

private:
    void CreateCubeMap(uint32_t edge);
    void DrawCube() const;
    void RedrawFaces();

    std::unique_ptr<envSkyDeviceListener> m_Listener;
    qgTextureCtrl::Texture m_SkyTexture;
    qgTextureCtrl::Texture m_CubeMap;
    std::unique_ptr<shdFXEnvSkyBox> m_RenderToCube;
    boost::shared_ptr<qgVBDx> m_Vertices;
    std::unique_ptr<qgIBDx> m_Indices;
    uint32_t m_IndexCount = INDEX_COUNT;
    std::unique_ptr<shdFXSkyBox> m_SkyShader;
    bool m_FirstRefresh = true;
};
