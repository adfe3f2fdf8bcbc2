// envImpostor: the impostor's pictures, its quad and its save block.
#include "envImpostor.h"

#include "envWeatherHooks.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <cstdio>
#include <cstring>

namespace {

// Loads an impostor's pictures, builds the upright quad that shows them and moves its settings
// through the save block. Reading a block ends in LoadTextures, which drops the old quad, loads a
// picture per phase and calls BuildQuad, so the quad follows the new settings. The vertex buffer
// belongs to the engine's buffer control and is given back through ReleaseQuad.
constexpr int32_t s_PicturesQualityLow = 2;

struct QuadVertex
{
    float m_Position[3];
    uint32_t m_Colour;
    float m_UV[2];
};
static_assert(sizeof(QuadVertex) == 24);

bool TransferImpostorWord(qkStreamIO& stream, void* value)
{
    return stream.Serialize32(value) == 1;
}

} // namespace

envImpostor::~envImpostor()
{
    ReleaseQuad();
}

// The name becomes part of a path in LoadTextures, so anything that could lead out of the
// impostors folder is refused. The cast keeps bytes from 0x80 up, negative where char is signed,
// from passing for control characters. An empty name is accepted.
bool envImpostor::IsPlainName(const qkString& name)
{
    const char* text = name.c_str();
    if (std::strstr(text, "..") != nullptr)
        return false;
    for (const char* c = text; *c != 0; ++c)
        if (*c == '/' || *c == '\\' || *c == ':' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return false;
    return true;
}

void envImpostor::ReleaseQuad()
{
    if (m_Vertices)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_Vertices);
    m_Vertices.reset();
    m_QuadBuilt = false;
}

void envImpostor::LoadTextures()
{
    if (m_QuadBuilt)
        ReleaseQuad();
    // At the low quality, or with a refused name, no picture is loaded and the sizes stay as they
    // were, but the quad is still built.
    const bool load = envGetWeatherHooks().m_GetTextureQuality() != s_PicturesQualityLow && IsPlainName(m_TextureBase);
    qgEngineDx* engine = qgEngineDx::Get();
    for (int32_t i = 0; i < PHASES && load; ++i)
    {
        char path[512];
        std::snprintf(path, sizeof(path), "..\\Data\\environment\\impostors\\%s_%d.tga", m_TextureBase.c_str(), i);
        if (engine != nullptr)
            engine->GetTextureCtrl().LoadTexture(m_Textures[i], qkString(path), 1);
        m_Sizes[i][0] = PICTURE_WIDTH;
        m_Sizes[i][1] = PICTURE_HEIGHT;
    }
    BuildQuad();
}

void envImpostor::BuildQuad()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    if (m_Vertices)
        engine->GetVBCtrl().Destroy(m_Vertices);
    m_Vertices = engine->GetVBCtrl().CreateVB(4, pfD3DUSAGE_WRITEONLY, VB_MASK, pfD3DPT_TRIANGLESTRIP);
    if (!m_Vertices)
        return;
    // Half sizes, as the quad is centred on its origin in the XZ plane. Picture 0 alone sets them
    // for all phases.
    const float w = m_Sizes[0][0] * UNITS_PER_PIXEL * 0.5f;
    const float h = m_Sizes[0][1] * UNITS_PER_PIXEL * 0.5f;
    if (auto* v = static_cast<QuadVertex*>(m_Vertices->GetLockedPointer()))
    {
        v[0] = {{-w, 0.0f, -h}, 0xFFFFFF19u, {0.0f, 1.0f}};
        v[1] = {{-w, 0.0f, h}, 0xFFFFFFFFu, {0.0f, 0.0f}};
        v[2] = {{w, 0.0f, -h}, 0xFFFFFFFFu, {1.0f, 1.0f}};
        v[3] = {{w, 0.0f, h}, 0xFFFFFFFFu, {1.0f, 0.0f}};
    }
    m_Vertices->Unlock();
    m_QuadBuilt = true;
}

bool envImpostor::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const uint32_t version = tag.GetVersion();
    // Read aside, and taken only when the whole block is sound.
    uint8_t ring = m_RingMember ? 1 : 0;
    float heightScale = m_HeightScale;
    qkString name(m_Name);
    qkString textureBase(m_TextureBase);
    float values[6] = {m_Position.x, m_Position.y, m_Position.z, m_Yaw, m_Pitch, m_WidthScale};
    bool ok = true;
    // Version 2 added the ring flag and version 1 the height scale, both ahead of the older
    // fields; an older block leaves them at their present values.
    if (version == 2)
        ok = stream.Serialize(&ring, 1, 1) == 1;
    if (ok && version >= 1 && version <= 2)
        ok = TransferImpostorWord(stream, &heightScale);
    if (ok && version <= 2)
    {
        ok = name.Serialize(stream) && textureBase.Serialize(stream);
        for (int32_t i = 0; ok && i < 6; ++i)
            ok = TransferImpostorWord(stream, &values[i]);
    }
    // The tag check stands on the left so that it runs even after a failed field.
    ok = tag.CheckSectionTag() && ok;
    if (!reading || !ok || stream.HasDataError())
        return ok;
    m_RingMember = ring != 0;
    m_HeightScale = heightScale;
    // Names are kept in lower case, whatever the block held.
    name.MakeLower();
    m_Name = name;
    m_TextureBase = textureBase;
    m_Position = P3f(values[0], values[1], values[2]);
    m_Yaw = values[3];
    m_Pitch = values[4];
    m_WidthScale = values[5];
    LoadTextures();
    return true;
}
