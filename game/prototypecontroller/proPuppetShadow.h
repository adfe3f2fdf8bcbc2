// proPuppetShadow: the blob shadows of the puppets, drawn in one batch from one dynamic vertex buffer.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class qgTextureDx;
class qgVBDx;
class shdShader;

// The light set-up that runs before the batch is drawn (the environment controller installs it).
using proShadowLightSetup = void (*)();

// Every puppet's shadow is a textured quad on the ground; all quads of a frame go into one locked dynamic
// buffer between BeginFrame and EndFrame and are drawn by Render with one pass and one draw call. Nothing
// happens while the puppet setting "ShadowOn" is off.
class proPuppetShadow
{
public:
    static constexpr uint32_t MIN_CAPACITY = 10000;
    static constexpr uint32_t USAGE = 0x208;
    static constexpr uint32_t FORMAT_MASK = 0x10101;
    static constexpr uint32_t TRIANGLE_LIST = 4;

    proPuppetShadow();
    ~proPuppetShadow();
    proPuppetShadow(const proPuppetShadow&) = delete;
    proPuppetShadow& operator=(const proPuppetShadow&) = delete;

    // Makes room for the vertices: the buffer only ever grows, and holds at least 10000.
    void EnsureCapacity(uint32_t vertices);
    // Locks the whole buffer, throwing its old contents away; the locked memory is then writable.
    void BeginFrame();
    void EndFrame();
    // Draws the quads written since the last draw, and counts them down to 0.
    void Render();

    // The memory locked by BeginFrame (null outside a frame) and the quads written into it.
    void* GetLockedVertices() const { return m_Locked; }
    void SetCount(uint32_t quads) { m_Count = quads; }
    uint32_t GetCount() const { return m_Count; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const boost::shared_ptr<qgVBDx>& GetVertexBuffer() const { return m_VertexBuffer; }
    void SetTexture(const boost::shared_ptr<qgTextureDx>& texture);
    const shdShader* GetShader() const { return m_Shader; }

    static void SetLightSetup(proShadowLightSetup setup);
    // The program's shadow (the puppet module's), or null.
    static proPuppetShadow* Get();

private:
    uint32_t m_Capacity = 0;
    uint32_t m_Count = 0;
    shdShader* m_Shader = nullptr;
    boost::shared_ptr<qgTextureDx> m_Texture;
    boost::shared_ptr<qgVBDx> m_VertexBuffer;
    void* m_Locked = nullptr;
};
