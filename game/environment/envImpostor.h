// envImpostor: one distant scenery quad with a picture for each day phase.
#pragma once

#include "P3f.h"
#include "qgTextureCtrl.h"
#include "qgVBCtrl.h"
#include "qkString.h"

#include <cstdint>

class qkStreamIO;

// A large quad standing far out around the map, showing one of four pictures (0 dawn .. 3 night) named
// "..\Data\environment\impostors\<texture base>_<phase>.tga". Its name is kept in lower case.
class envImpostor
{
public:
    static constexpr int32_t PHASES = 4;
    static constexpr uint32_t BLOCK_VERSION = 2;
    // The nominal size of a loaded picture, and world units a picture pixel.
    static constexpr float PICTURE_WIDTH = 512.0f, PICTURE_HEIGHT = 256.0f, UNITS_PER_PIXEL = 100.0f;
    // The quad's vertex layout: position, colour, one texture coordinate.
    static constexpr uint32_t FVF = 0x002u | 0x040u | 0x100u;
    // The same layout as the engine's buffers describe it (3-D position, diffuse, one set of two floats).
    static constexpr uint32_t VB_MASK = 0x1u | 0x20u | 0x100u | 0x10000u;

    envImpostor() = default;
    virtual ~envImpostor();
    envImpostor(const envImpostor&) = delete;
    envImpostor& operator=(const envImpostor&) = delete;

    // A texture base name loads pictures only when it is a plain file name: no folder separator, no "..",
    // no ':' and no control character.
    static bool IsPlainName(const qkString& name);

    // Gives the quad back, loads the four pictures (none at the Low texture quality, nor for a name that is
    // not plain) and builds the quad again from phase 0's size.
    void LoadTextures();
    void BuildQuad();
    void ReleaseQuad();
    // The tagged block of version 2 (ring member, height scale, names, position, yaw, pitch, width scale);
    // a read loads the textures. False for a damaged block, which leaves the impostor as it was.
    bool Serialize(qkStreamIO& stream);

    qkString m_Name;
    qkString m_TextureBase;
    P3f m_Position{0.0f, 0.0f, 0.0f};
    float m_Yaw = 0.0f;
    float m_Pitch = 0.0f;
    float m_WidthScale = 1.0f;
    float m_HeightScale = 1.0f;
    bool m_RingMember = false;
    bool m_QuadBuilt = false;
    qgVBCtrl::Ref m_Vertices;
    qgTextureCtrl::Texture m_Textures[PHASES];
    float m_Sizes[PHASES][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
};
