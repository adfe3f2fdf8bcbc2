// pfGLFixedProgram: the GL device's GLSL programs for the fixed-function states of buffer draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// What a fixed-function program is made for: the vertex input it has, whether it lights, fogs and clips,
// the eight stages' coordinate sets, textures and operations, the alpha test. The device keeps one program a key, so
// that a draw runs no code for what its states switch off.
struct pfGLFixedKey
{
    // The texture stages the programs take, as many as the device tracks.
    static constexpr uint32_t Stages = 8;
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
        TexIndex,                          // eight: the coordinate set each stage reads
        Textured = TexIndex + Stages,      // eight: a texture is bound on the stage (1), a cube texture (2)
        ColourOps = Textured + Stages,     // 24: operation and two arguments of each stage
        AlphaOps = ColourOps + 3 * Stages, // 24
        AlphaTest = AlphaOps + 3 * Stages, // 0 off, else the comparison function
        SpecularAdd,
        HasTexCoords,                         // the vertices carry texture coordinates
        TexGen,                               // eight: generated coordinates (the index's high word: 1 to 4), or 0
        TexTransform = TexGen + Stages,       // eight: the transform flags (count, 256 projected), 0 none
        VertexShader = TexTransform + Stages, // the assembled vertex stage in place of the program's own, or 0
        PixelShader,                          // the assembled pixel stage in place of the program's own, or 0
        SpecularSource,                       // the specular colour's source while lighting (as the other three)
        Specular,                             // lighting computes a specular highlight (local viewer)
        ColourArg0,                           // eight: the third argument of each stage's colour operation
        AlphaArg0 = ColourArg0 + Stages,      // eight: the same of its alpha operation
        Count = AlphaArg0 + Stages
    };
    std::array<int32_t, Count> m_Values = {};
    bool operator<(const pfGLFixedKey& other) const { return m_Values < other.m_Values; }
    bool operator==(const pfGLFixedKey& other) const { return m_Values == other.m_Values; }
};

// A program that draws vertex and index buffers as the fixed pipeline would: transformed or
// pre-transformed positions, vertex colours or lights (diffuse and specular) with a material, eight texture stages with
// their coordinates (a set, or generated in view space: normal, position, reflection, sphere map), their texture
// transforms (16 + stage), their colour and alpha operations, the texture factor, the alpha test, linear fog and one
// user clip plane, with the choices of its key made constant. Its uniform locations are read once when it is linked.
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
        float m_Power;
        float m_Ambient[4];
        int32_t m_Count;
        int32_t m_Types[MaxLights];
        float m_Diffuse[MaxLights][4];
        float m_Ambients[MaxLights][4];
        float m_Speculars[MaxLights][4];
        float m_Positions[MaxLights][3];
        float m_Directions[MaxLights][3];
        float m_Attenuation[MaxLights][4];
        float m_Spots[MaxLights][3]; // the cosines of half the inner and outer angles, the falloff
    };

    // Compiles and links for the key, an assembled shader's GLSL text standing for either stage when given;
    // false (and no program) when GL refuses it.
    bool Make(const pfGLFixedKey& key, const char* vertexSource = nullptr, const char* fragmentSource = nullptr);
    void Destroy();

    uint32_t m_Program = 0;
    int32_t m_World = -1, m_View = -1, m_Projection = -1, m_Screen = -1;
    int32_t m_Material = -1, m_Power = -1, m_Ambient = -1, m_LightSpecular = -1;
    int32_t m_LightCount = -1, m_LightType = -1, m_LightDiffuse = -1, m_LightAmbient = -1, m_LightPosition = -1;
    int32_t m_LightDirection = -1, m_LightAttenuation = -1, m_LightSpot = -1;
    int32_t m_FogRange = -1, m_FogColour = -1, m_ClipPlane = -1;
    int32_t m_Samplers[pfGLFixedKey::Stages] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_Factor = -1, m_AlphaRef = -1;
    Sent<8> m_SentScreen;
    Sent<64> m_SentWorld, m_SentView, m_SentProjection;
    Sent<sizeof(LightBlock)> m_SentLights;
    Sent<24> m_SentFog;
    Sent<16> m_SentClipPlane;
    // The texture transforms of the stages that have one.
    int32_t m_TexMatrix = -1;
    Sent<64 * pfGLFixedKey::Stages> m_SentTexMatrices;
    // An assembled stage's constant registers and the fog switch of an assembled pixel stage.
    int32_t m_VertexConstants = -1, m_PixelConstants = -1, m_FogOn = -1;
    Sent<16 * 96> m_SentVertexConstants;
    Sent<16 * 32> m_SentPixelConstants;
    // The texture factor and the alpha reference.
    Sent<20> m_SentFactor;
};
