// stShadowSpriteCtrl: the leaf shadows of the FAST technique: one camera-facing sprite a tree, 200 to a draw.
#pragma once

#include "qgVBDeclaration.h"
#include "qkBoost.h"

#include <cstdint>

class qgVBDx;
class shdShader;

// Batches the shadow sprites of trees' foliage into one locked dynamic buffer (2,400 vertices of position and
// texture coordinates, no index buffer) and draws them in one pass, at most 200 sprites a draw call. The
// sprites face the shadow camera, swaying a little about the world's y axis with the tree time.
class stShadowSpriteCtrl
{
public:
    static constexpr uint32_t BufferVertices = 2400;
    static constexpr int32_t SpritesPerDraw = 200;

    stShadowSpriteCtrl();
    virtual ~stShadowSpriteCtrl();
    stShadowSpriteCtrl(const stShadowSpriteCtrl&) = delete;
    stShadowSpriteCtrl& operator=(const stShadowSpriteCtrl&) = delete;

    // A new batch: the buffer locked whole (its contents discarded), the orientation from the inverse view
    // and the sway of the time.
    void Begin();
    // One sprite over the foliage box (min x, y, z, max x, y, z) moved to the tree's position; a full batch is
    // drawn first and a new one begun.
    void AddSprite(const float position[3], const float box[6]);
    void Unlock();
    // Draws the batch, when it holds sprites: identity world, the sprite pass, a triangle list of two
    // triangles a sprite.
    void Flush();

    void SetTime(float seconds) { m_Time = seconds; }
    int32_t GetSpriteCount() const { return m_SpriteCount; }
    const float* GetOrientation() const { return m_Orientation; }
    const boost::shared_ptr<shdShader>& GetShader() const { return m_Shader; }
    const boost::shared_ptr<qgVBDx>& GetVertexBuffer() const { return m_VertexBuffer; }

private:
    boost::shared_ptr<qgVBDx> m_VertexBuffer;
    uint8_t* m_WritePosition = nullptr;
    int32_t m_SpriteCount = 0;
    float m_Orientation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_Time = 0.0f;
    boost::shared_ptr<shdShader> m_Shader;
    qgVBDeclaration m_Declaration;
};
