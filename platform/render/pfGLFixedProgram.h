// pfGLFixedProgram: the GL device's GLSL programs for the fixed-function states of buffer draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// What a fixed-function program is made for: the vertex input it has, whether it lights, fogs and clips,
// the two stages' operations, the alpha test. The device keeps one program a key, so that a draw runs no
// code for what its states switch off.
struct pfGLFixedKey
{
    enum : uint32_t
    {
        Pretransformed,
        HasNormal,
        HasDiffuse,
        HasSpecular,
        Lighting,
        Normalize,
        DiffuseSource,
        AmbientSource,
        EmissiveSource,
        Fog,
        Clip,
        TexIndex,                 // two: stage 0 reads set 1 (1) or 0; stage 1 reads set 0 (0) or 1
        Textured = TexIndex + 2,  // two: a texture is bound on the stage (1), a cube texture (2)
        ColourOps = Textured + 2, // six: operation and two arguments of each stage
        AlphaOps = ColourOps + 6, // six
        AlphaTest = AlphaOps + 6, // 0 off, else the comparison function
        SpecularAdd,
        HasTexCoords, // the vertices carry texture coordinates
        Count
    };
    std::array<int32_t, Count> m_Values = {};
    bool operator<(const pfGLFixedKey& other) const { return m_Values < other.m_Values; }
    bool operator==(const pfGLFixedKey& other) const { return m_Values == other.m_Values; }
};

// A program that draws vertex and index buffers as the fixed pipeline would: transformed or
// pre-transformed positions, vertex colours or lights with a material, two texture stages with their colour
// and alpha operations, the texture factor, the alpha test, linear fog and one user clip plane, with the
// choices of its key made constant. Its uniform locations are read once when it is linked.
struct pfGLFixedProgram
{
    static constexpr uint32_t MaxLights = 8;
    // The bytes last sent to a group of the program's uniforms: a group is sent again only when they change.
    template <size_t Bytes> struct Sent
    {
        // Keeps the values and says whether they differ from those sent before (always the first time).
        bool Changed(const void* values)
        {
            if (m_Known && std::memcmp(m_Bytes.data(), values, Bytes) == 0)
                return false;
            std::memcpy(m_Bytes.data(), values, Bytes);
            m_Known = true;
            return true;
        }
        std::array<unsigned char, Bytes> m_Bytes = {};
        bool m_Known = false;
    };
    // The lighting uniforms, as one group.
    struct LightBlock
    {
        float m_Material[16];
        float m_Ambient[4];
        int32_t m_Count;
        int32_t m_Types[MaxLights];
        float m_Diffuse[MaxLights][4];
        float m_Ambients[MaxLights][4];
        float m_Positions[MaxLights][3];
        float m_Directions[MaxLights][3];
        float m_Attenuation[MaxLights][4];
    };

    // Compiles and links for the key; false (and no program) when GL refuses it.
    bool Make(const pfGLFixedKey& key);
    void Destroy();

    uint32_t m_Program = 0;
    int32_t m_World = -1, m_View = -1, m_Projection = -1, m_Screen = -1;
    int32_t m_Material = -1, m_Ambient = -1;
    int32_t m_LightCount = -1, m_LightType = -1, m_LightDiffuse = -1, m_LightAmbient = -1, m_LightPosition = -1;
    int32_t m_LightDirection = -1, m_LightAttenuation = -1;
    int32_t m_FogRange = -1, m_FogColour = -1, m_ClipPlane = -1;
    int32_t m_Sampler0 = -1, m_Sampler1 = -1;
    int32_t m_Factor = -1, m_AlphaRef = -1;
    Sent<8> m_SentScreen;
    Sent<64> m_SentWorld, m_SentView, m_SentProjection;
    Sent<sizeof(LightBlock)> m_SentLights;
    Sent<24> m_SentFog;
    Sent<16> m_SentClipPlane;
    // The texture factor and the alpha reference.
    Sent<20> m_SentFactor;
};
