// qgCubeTextureDx: the engine's cube texture: six square faces built from face images or a DDS cube stream.
#pragma once

#include "qgTextureDx.h"

#include <vector>

class pfRenderCubeTexture;

// A cube texture held like any texture of the manager (a sky box, an environment map). It is created empty,
// read from a DDS cube (the cache's entries), or built from six face images, each turned as the device's
// face order wants it. Cube textures live in the managed pool: loss and reset leave them alone.
class qgCubeTextureDx : public qgTextureDx
{
public:
    explicit qgCubeTextureDx(const char* name) : qgTextureDx(name) {}
    ~qgCubeTextureDx() override;

    // An empty cube of the edge, level count (0: the full chain), usage, format and pool.
    bool Create(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool);
    // A DDS cube stream with the level count (0: the stream's own levels); false, with no cube, when the
    // stream holds no cube.
    bool CreateFromStream(qkStreamIO& stream, uint32_t levels) override;
    // The six face images (order +X, -X, +Y, -Y, +Z, -Z) scaled to edge x edge and turned into their faces;
    // every level filtered from the face. False, with no cube, when a face cannot be read.
    bool CreateFromFaces(const std::vector<qkString>& faces, uint32_t edge, uint32_t levels, uint32_t usage,
                         uint32_t format, uint32_t pool);
    // The whole cube as a DDS cube file appended to the stream (nothing without a cube).
    bool SaveToStream(qkStreamIO& stream) override;
    void Activate(uint32_t stage) override;
    pfRenderTexture* GetD3DTexture() const override { return nullptr; }
    pfRenderCubeTexture* GetD3DCubeTexture() const { return m_Cube; }
    uint32_t GetTextureType() const override { return 2; }
    uint32_t GetLevelCount() const override;
    void Release() override;
    bool IsCube() const { return m_Cube != nullptr; }

    // A face's level as a surface of its size and format, and back; false past the chain or without a cube.
    bool ReadFace(uint32_t face, uint32_t level, qgSurface& surface) const;
    bool WriteFace(uint32_t face, uint32_t level, const qgSurface& surface);
    // Writes destination pixel (row, column) of a face from the square 32-bit source by the face's turn:
    // face 0 transposed, face 1 transposed about the other diagonal, faces 2 and 4 upside down, faces 3 and 5
    // mirrored left to right.
    static void TransformFace(uint32_t face, const qgSurface& source, qgSurface& destination);

private:
    pfRenderCubeTexture* m_Cube = nullptr;
    pfRenderDevice* m_CubeDevice = nullptr;
    pfD3DSURFACE_DESC m_Level0;
};

qkSHARED_DECLARE(qgCubeTextureDx);
