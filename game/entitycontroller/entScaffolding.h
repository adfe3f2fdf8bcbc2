// entScaffolding: one dynamic batch of textured quads of the construction scaffolding, drawn in indexed draws.
#pragma once

#include "P3f.h"
#include "qkSharedRef.h"

#include <cstdint>

class qgIBDx;
class qgTextureDx;
class qgVBDx;
class shdShader;

// Quads of one texture gathered into a dynamic vertex buffer (four vertices each, written under a discard lock)
// over an index buffer filled once; Flush draws them with the render states of the scaffolding in one indexed
// draw per pass. A batch that is full flushes before it takes the next quad, so its fixed buffers serve any
// number of quads. Without a render engine the batch is never created and takes nothing.
class entScaffolding
{
public:
    // A vertex: position and one texture coordinate pair.
    struct Vertex
    {
        P3f m_Position;
        float m_U = 0.0f;
        float m_V = 0.0f;
    };
    static constexpr uint32_t VERTEX_MASK = 0x10101;
    static constexpr uint32_t VERTEX_USAGE = 0x208;
    // Four vertices a quad with 16-bit indices.
    static constexpr uint32_t MAX_CAPACITY = 16384;

    entScaffolding();
    virtual ~entScaffolding();
    entScaffolding(const entScaffolding&) = delete;
    entScaffolding& operator=(const entScaffolding&) = delete;

    // The vertex buffer, the index buffer, the render states and the texture (by its name in the virtual file
    // table); false without an engine or when a buffer cannot be made.
    bool Create(uint32_t capacity, const char* textureName);
    // A quad of edges a and b about its centre; the texture repeats once every tile along each edge.
    void AddQuad(const P3f& centre, const P3f& a, const P3f& b, float tileA, float tileB);
    // Draws the quads written since the last flush.
    void Flush();

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetCount() const { return m_Count; }
    bool IsCreated() const;
    bool IsLocked() const { return m_Write != nullptr; }
    // What the batch drew since it was made: indexed draws and quads.
    uint32_t GetDraws() const { return m_Draws; }
    uint32_t GetDrawnQuads() const { return m_DrawnQuads; }
    const boost::shared_ptr<qgVBDx>& GetVertexBuffer() const { return m_VertexBuffer.Get(); }
    const shdShader* GetRenderStates() const { return m_RenderStates; }
    const qgTextureDx* GetTexture() const;

private:
    void Release();

    uint32_t m_Capacity = 0;
    qkSharedSlot<qgVBDx> m_VertexBuffer;
    qgIBDx* m_IndexBuffer = nullptr;
    shdShader* m_RenderStates = nullptr;
    qkSharedSlot<qgTextureDx> m_Texture;
    uint32_t m_Count = 0;
    Vertex* m_Write = nullptr;
    uint32_t m_Draws = 0;
    uint32_t m_DrawnQuads = 0;
};

extern template class qkSharedSlot<qgVBDx>;
extern template class qkSharedSlot<qgTextureDx>;
