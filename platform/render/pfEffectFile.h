// pfEffectFile: the project's effect format read into parameters, techniques, passes and GLSL stage sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A preprocessor definition handed to an effect: a name and its value. A list of them ends with the first
// pair whose name or value is null.
struct pfEffectDefine
{
    const char* Name = nullptr;
    const char* Definition = nullptr;
};

// Opens the files an effect includes: the whole text of a name, kept until Close. A failed open answers
// something other than pfD3D_OK.
class pfEffectInclude
{
public:
    virtual ~pfEffectInclude() = default;
    virtual int32_t Open(const char* name, const void*& data, uint32_t& bytes) = 0;
    virtual void Close(const void* data) = 0;
};

// The kinds of effect parameters: floats (a GLSL float, vec2, vec3, vec4 or mat4 uniform) and textures (a
// sampler2D, sampler2DShadow or samplerCube uniform sampled from the texture stage of its order among the
// textures).
enum class pfEffectParameterType : uint32_t
{
    Float = 1,
    Float2 = 2,
    Float3 = 3,
    Float4 = 4,
    Float4x4 = 16,
    Texture = 0,
};

struct pfEffectParameter
{
    std::string m_Name;
    pfEffectParameterType m_Type = pfEffectParameterType::Float;
    // The values the parameter starts with (as many as the type has floats; none for a texture).
    std::vector<float> m_Default;
    // The texture stage of a texture parameter.
    uint32_t m_Stage = 0;
    // A shadow texture: a depth texture its program samples with comparison (texture(map, vec3(uv, depth))
    // answers 1 where the depth given is at or before the stored one).
    bool m_Compare = false;
    // A cube texture: its program samples a cube texture of the stage by direction (texture(map, vec3)).
    bool m_Cube = false;
};

// A state a pass sets when it begins, by its Direct3D effect name: a render state, or a sampler state of a
// texture stage ("MinFilter[1] = Linear;").
struct pfEffectState
{
    enum Kind : uint32_t
    {
        Render = 0,
        Sampler = 1,
    };
    uint32_t m_Kind = Render;
    uint32_t m_Sampler = 0;
    uint32_t m_State = 0;
    uint32_t m_Value = 0;
};

// One input of a vertex stage: a declaration usage (pfD3DDECLUSAGE_*) and its index.
struct pfEffectInput
{
    uint32_t m_Usage = 0;
    uint32_t m_UsageIndex = 0;
    bool operator==(const pfEffectInput& other) const = default;
};

// A pass: the GLSL code of its vertex and fragment stages, each with the line markers of its origin, the
// states it sets in the order written, and the inputs its vertex stage reads in the order its code first
// names them.
struct pfEffectPass
{
    std::string m_Name;
    std::string m_Vertex;
    std::string m_Fragment;
    std::vector<pfEffectState> m_States;
    std::vector<pfEffectInput> m_Inputs;
};

struct pfEffectTechnique
{
    std::string m_Name;
    std::vector<pfEffectPass> m_Passes;
};

// An effect file of the project's own text format:
//
//     // a comment to the end of the line; /* a block comment */
//     #include "Common.fxh"                  (anywhere: the include handler's text takes the line's place)
//     parameter float4x4 WorldViewProj;       (float, float2, float3, float4, float4x4, texture,
//                                             shadowtexture or cubetexture)
//     parameter float4 Tint = 1 1 1 1;        (a default of as many numbers as the type has floats)
//     parameter float4 Offsets[4];            (an array of floats: its elements are "Offsets[0]" ...)
//     struct Light { float4 Pos; float4 Color; }
//     parameter Light LightArray[8];          (a structure array: "LightArray[3].Pos" ...)
//     shared { GLSL code that every stage of every pass starts with }
//     technique t0 { pass p0 { ZEnable = true; SrcBlend = SrcAlpha; MinFilter[0] = Linear;
//                              vertex { GLSL } fragment { GLSL } } }
//
// Each element of an array and each member of each element of a structure array is a parameter of its own,
// named as GLSL names its uniform; structures hold float types only and arrays take no default. A pass's
// states take the Direct3D effect names of render states and of sampler states (with the sampler's index),
// with a number, true or false, or a value name of the state's kind.
//
// Each stage is GLSL 3.30 with its own main. Every stage starts with "#version 330 core", one "#define NAME
// VALUE" line per definition, the structures, a uniform per parameter and the shared code. The vertex stage
// reads vh_Position (location 0), vh_Normal (1), vh_Color (2), vh_Specular (3), vh_TexCoord0 to vh_TexCoord7
// (4 to 11), vh_Tangent (12), vh_Binormal (13), vh_BlendWeight (14) and vh_BlendIndices (15), each a vec4,
// and writes gl_Position in Direct3D's clip space (depth 0 to 1): the device turns it into GL's. The inputs
// its code names are the stage's input semantics (POSITION, NORMAL, COLOR0, COLOR1, TEXCOORD0-7, TANGENT,
// BINORMAL, BLENDWEIGHT, BLENDINDICES).
// A float4x4 parameter holds a Direct3D matrix (row vectors); GLSL's `M * v` is Direct3D's `v * M`.
// Errors name the file (as given, or the include's name) and the line: "name(line): message".
class pfEffectFile
{
public:
    static constexpr uint32_t MaxIncludeDepth = 16;
    static constexpr uint32_t MaxParameters = 256;
    static constexpr uint32_t MaxTextures = 8;
    static constexpr uint32_t MaxStates = 64;

    // Reads the text; false with the errors (one line each) when it breaks a rule. The include handler may
    // be null: an include then fails.
    bool Parse(const char* data, size_t length, const char* fileName, pfEffectInclude* include, std::string& errors);

    // The whole GLSL source of a stage of a pass, with the definitions (a null list: none).
    std::string BuildStage(const pfEffectPass& pass, bool vertex, const pfEffectDefine* defines) const;
    // The file name of a source number of the line markers ("?" for an unknown one).
    const std::string& GetSourceName(uint32_t index) const;
    // Rewrites a GLSL compiler log's "N:L(C)" and "N(L)" places as "file(L)".
    std::string NameLog(const std::string& log) const;

    const std::vector<pfEffectParameter>& GetParameters() const { return m_Parameters; }
    const std::vector<pfEffectTechnique>& GetTechniques() const { return m_Techniques; }
    uint32_t GetTextureCount() const { return m_TextureCount; }
    // Whether the text is a definition's name: a letter or '_', then letters, digits and '_'.
    static bool IsIdentifier(const char* text);

private:
    struct Line
    {
        uint32_t m_Source = 0;
        uint32_t m_Number = 0;
        std::string m_Text;
    };
    bool Expand(const char* data, size_t length, uint32_t source, pfEffectInclude* include, uint32_t depth,
                std::string& errors);
    bool ParseLines(std::string& errors);

    struct Member
    {
        std::string m_Name;
        uint32_t m_Floats = 0;
    };
    struct Structure
    {
        std::string m_Name;
        std::vector<Member> m_Members;
    };

    std::vector<std::string> m_Sources;
    std::vector<Line> m_Lines;
    std::vector<pfEffectParameter> m_Parameters;
    std::vector<pfEffectTechnique> m_Techniques;
    std::string m_Shared;
    // The structures' GLSL definitions and the uniform declarations, in the order written.
    std::string m_Declarations;
    std::vector<Structure> m_Structures;
    uint32_t m_TextureCount = 0;
};
