// qgRenderTargetDx: a texture that the engine renders into in place of the back buffer.
#pragma once

#include "qgEngineDx.h"
#include "qkSharedRef.h"
#include "qkString.h"

#include <cstdint>

class qgRenderTextureDx;
class qgTextureDx;

extern template class qkSharedSlot<qgRenderTextureDx>;

// A render target of the engine: a render-target texture of its own size (in the display's format, with a
// depth surface of the engine's depth type) that the drawing goes to between Begin and End, with the
// viewport covering it. The texture is made at the first Begin of a started engine and again after a size
// change or a device reset. The target keeps what the callers did with it (how often it was begun and
// ended, its ready mark), so that they and the tests can read it back.
class qgRenderTargetDx
{
public:
    qgRenderTargetDx(qgEngineDx& engine, const char* name);
    ~qgRenderTargetDx();
    qgRenderTargetDx(const qgRenderTargetDx&) = delete;
    qgRenderTargetDx& operator=(const qgRenderTargetDx&) = delete;

    const qkString& GetName() const { return m_Name; }
    // The size and the colour (alpha in the top byte) that Begin clears the target to.
    void SetUp(uint32_t width, uint32_t height, uint32_t clearColour);
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetClearColour() const { return m_ClearColour; }

    // Draws into the target from now on, the viewport covering it, the target cleared to its colour; false,
    // with nothing done, while it is already begun.
    bool Begin();
    // Back to the render target and the viewport that Begin found; nothing while it is not begun.
    void End();
    bool IsBegun() const { return m_Begun; }
    // The mark of a target that has been made ready (the shadow target is made ready once).
    void MarkReady() { m_Ready = true; }
    bool IsReady() const { return m_Ready; }
    // The texture the target renders into, as the shaders that read it take it (the device texture once
    // made, the target itself before).
    const void* GetTexture() const;
    qgRenderTextureDx* GetRenderTexture() const;
    // The texture with a count of its own, for a holder that keeps it past the target's next remaking (a size
    // change or a device loss lets the target's texture go); empty until the device texture is made.
    void GetSharedTexture(boost::shared_ptr<qgTextureDx>& result) const;
    // The target's depth is a depth texture the shaders sample (asked before the first Begin); the texture
    // once made, else null.
    void SetDepthAsTexture(bool on) { m_DepthAsTexture = on; }
    const void* GetDepthTexture() const;
    // The device goes or is lost: the texture of the default pool is let go (made again at the next Begin).
    void ReleaseTexture();

    uint32_t GetBeginCount() const { return m_Begins; }
    uint32_t GetEndCount() const { return m_Ends; }

private:
    qgEngineDx& m_Engine;
    qkString m_Name;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_ClearColour = 0;
    bool m_Begun = false;
    bool m_Ready = false;
    uint32_t m_Begins = 0;
    uint32_t m_Ends = 0;
    qgRenderTargetDx* m_Previous = nullptr;
    qgViewPortDx m_PreviousViewPort;
    qkSharedSlot<qgRenderTextureDx> m_Texture;
    bool m_Rendering = false;
    bool m_DepthAsTexture = false;
};
