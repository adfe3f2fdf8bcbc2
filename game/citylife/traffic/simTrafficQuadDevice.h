// simTrafficQuadDevice: the traffic's flat quads drawn on the render device.
#pragma once

#include "qkSharedRef.h"

#include <cstdint>

class qgIBDx;
class qgTextureDx;
class qgVBDx;
class shdShader;

// The quads of the traffic's batches (car icons, people, markers, ground marks, the actors' shadows), four
// vertices each (position, one texture coordinate pair) written into a dynamic vertex buffer under a discard lock
// and drawn over an index buffer of 16-bit indices filled once, with the texture of the traffic's quads. A
// batch's flush draws at most the capacity it was made with. Without a started render engine nothing is made and
// nothing drawn.
class simTrafficQuadDevice
{
public:
    // The vertex as the batches hold it: position and texture coordinates.
    struct Vertex
    {
        float m_Position[3];
        float m_U;
        float m_V;
    };
    static constexpr uint32_t VERTEX_MASK = 0x10101;
    static constexpr uint32_t VERTEX_USAGE = 0x208;
    static constexpr uint32_t MAX_CAPACITY = 16384;

    simTrafficQuadDevice() = default;
    ~simTrafficQuadDevice();
    simTrafficQuadDevice(const simTrafficQuadDevice&) = delete;
    simTrafficQuadDevice& operator=(const simTrafficQuadDevice&) = delete;

    // The buffers for that many quads, the two state sets (depth writes on and off) and the texture by its name in
    // the virtual file table; false without a started engine or when a buffer cannot be made.
    bool Create(uint32_t capacity, const char* textureName);
    bool IsCreated() const;
    // Draws the first count quads of the vertices (count at most the capacity); false when nothing was drawn.
    bool Draw(const void* vertices, uint32_t count, bool depthWrite);

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetDraws() const { return m_Draws; }
    const qgTextureDx* GetTexture() const;

private:
    void Release();

    uint32_t m_Capacity = 0;
    uint32_t m_Draws = 0;
    qkSharedSlot<qgVBDx> m_VertexBuffer;
    qgIBDx* m_IndexBuffer = nullptr;
    shdShader* m_States[2] = {nullptr, nullptr};
    qkSharedSlot<qgTextureDx> m_Texture;
};
