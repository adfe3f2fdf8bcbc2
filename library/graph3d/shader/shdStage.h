// shdStage: one texture stage of a pass: its texture (or movie frames) and coordinate transform.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "shdUVTransform.h"

#include <cstdint>

class qgTextureDx;

// A texture stage binds one texture with the way its coordinates are made: mode 8 takes the mesh's own
// coordinates through the UV transform, mode 1 a sphere map and mode 7 the camera-space reflection vector.
// An animated texture keeps its frames and shows frame 0.
class shdStage
{
public:
    using Texture = boost::shared_ptr<qgTextureDx>;
    enum : uint32_t
    {
        MODE_SPHEREMAP = 1,
        MODE_REFLECTION = 7,
        MODE_PLAIN = 8,
    };

    virtual ~shdStage() = default;

    void SetName(const qkString& name) { m_Name = name; }
    const qkString& GetName() const { return m_Name; }
    // The shared texture of the file from the engine's texture controller (the previous one is dropped first).
    void SetTexture(const qkString& fileName);
    // The same for a cube texture, asked in DXT1.
    void SetCubeTexture(const qkString& fileName);
    void SetTexture(const Texture& texture) { m_Texture = texture; }
    const Texture& GetTexture() const { return m_Texture; }
    // One frame per list entry, each a colour image with its alpha image (names in the folder); a single
    // name stands for every frame. The texture becomes frame 0.
    void SetMovie(const qkString& folder, const qkVString& colourNames, const qkVString& alphaNames);
    void SetMovie(const qkString& folder, const qkVString& colourNames, const qkString& alphaName);
    void SetMovie(const qkString& folder, const qkString& colourName, const qkVString& alphaNames);
    const qkVector<Texture>& GetFrames() const { return m_Frames; }
    void SetMode(uint32_t mode) { m_Mode = mode; }
    uint32_t GetMode() const { return m_Mode; }
    shdUVTransform& GetUVTransform() { return m_UVTransform; }
    const shdUVTransform& GetUVTransform() const { return m_UVTransform; }

    // Name, texture, frames, mode and the UV transform.
    void Copy(const shdStage& other);
    // The texture on stage i (none: the stage's texture is cleared), then the stage's texture transform.
    void Activate(uint32_t stage) const;
    // Name, texture holders, whether the UV transform moves anything, frame count: one line each.
    void Dump(qkString& out) const;

    // The sphere map's transform: (u, v) becomes (0.5 u + 0.5, 0.5 - 0.5 v).
    static void GetSphereMapMatrix(float* matrix16);

private:
    void SetFrames(const qkString& folder, const qkVString& colourNames, const qkVString& alphaNames);

    qkString m_Name;
    uint32_t m_Mode = MODE_PLAIN;
    shdUVTransform m_UVTransform;
    Texture m_Texture;
    qkVector<Texture> m_Frames;
};
