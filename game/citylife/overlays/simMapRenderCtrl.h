// simMapRenderCtrl: the render control of the simulation maps, owned by the map manager.
#pragma once

#include "qgEngineDx.h"

#include <cstdint>
#include <memory>

class qgTextureDx;
class qgVBDx;
class shdFXMapRender;
class shdFXMapRenderQuad;

// Holds the two map effects ("SimMapRender.fx" for the discs, "SimMapRenderQuad.fx" for the layer laid over the
// view, each found through the virtual table) and the quad's vertex buffer: four clip-space corners with their
// texture coordinates, drawn as a strip. It listens to the device: a loss releases the buffer, a reset makes it
// again. Without a started engine it runs without drawing.
class simMapRenderCtrl : public qgDeviceListener
{
public:
    simMapRenderCtrl();
    ~simMapRenderCtrl() override;
    simMapRenderCtrl(const simMapRenderCtrl&) = delete;
    simMapRenderCtrl& operator=(const simMapRenderCtrl&) = delete;

    // Loads the effects, makes the quad and listens to the engine's device; true even when an effect is
    // missing (the control runs and draws nothing).
    bool Init();
    // Stops listening and releases the effects and the buffer.
    void Shutdown();
    bool IsRunning() const { return m_Running; }

    // Lays the texture over the view: the quad effect's one pass over the strip of two triangles; false when
    // the control does not run, without a texture, an effect or the buffer.
    bool DrawLayer(qgTextureDx* texture);

    void OnLostDevice() override;
    void OnResetDevice() override;

    shdFXMapRender* GetMapEffect() const { return m_MapEffect.get(); }
    shdFXMapRenderQuad* GetQuadEffect() const { return m_QuadEffect.get(); }
    qgVBDx* GetQuadBuffer() const { return m_Quad.get(); }
    uint32_t GetDrawCount() const { return m_Draws; }

    // One corner of the quad: its clip-space position and texture coordinate.
    struct QuadVertex
    {
        float x, y, z, w;
        float u, v;
    };
    static const QuadVertex QUAD[4];

private:
    bool MakeQuad();

    std::unique_ptr<shdFXMapRender> m_MapEffect;
    std::unique_ptr<shdFXMapRenderQuad> m_QuadEffect;
    std::unique_ptr<qgVBDx> m_Quad;
    bool m_Running = false;
    bool m_Listening = false;
    uint32_t m_Draws = 0;
};
