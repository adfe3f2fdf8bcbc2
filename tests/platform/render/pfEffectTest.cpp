// Tests of the effect format and the effects of the null device: what the reader accepts and refuses (with
// the file and line of each fault), includes, definitions, the stages' sources, parameters and passes.
#include "pfEffect.h"
#include "pfDirect3D.h"
#include "pfEffectFile.h"
#include "pfNullDevice.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const s_Plain = R"(// a plain effect
parameter float4x4 WorldViewProj;
parameter float4 Tint = 1 0.5 0.25 1;
parameter texture Diffuse;
parameter texture Second;
technique t0
{
    pass p0
    {
        vertex { void main() { gl_Position = WorldViewProj * vh_Position; } }
        fragment { out vec4 c; void main() { c = Tint * texture(Diffuse, vec2(0.0)); } }
    }
}
technique t1 { pass a { vertex { void main() { gl_Position = vh_Position; } } fragment { out vec4 c; void main() { c = vec4(1.0); } } }
               pass b { vertex { void main() { gl_Position = vh_Position; } } fragment { out vec4 c; void main() { c = vec4(0.0); } } } }
)";

// Include texts by name, counting what is still open.
class MapInclude : public pfEffectInclude
{
public:
    // Hands out the stored string's own memory, so the map entry has to stay unchanged until the
    // reader is done with it. An unknown name leaves data, bytes and the count untouched, so no
    // Close is owed for it.
    int32_t Open(const char* name, const void*& data, uint32_t& bytes) override
    {
        auto found = m_Files.find(name);
        if (found == m_Files.end())
            return pfD3DERR_NOTAVAILABLE;
        data = found->second.data();
        bytes = uint32_t(found->second.size());
        ++m_Open;
        return pfD3D_OK;
    }
    // The pointer is ignored: the count shows whether opens and closes balance, not whether the
    // right text was closed.
    void Close(const void*) override { --m_Open; }
    std::map<std::string, std::string> m_Files;
    // Rises in Open and falls in Close. Zero after a parse means that each text opened was also
    // closed; a negative number would mean one close too many.
    int m_Open = 0;
};

// Makes a small windowed device and passes its ownership to the caller. The result code of
// CreateDevice is not kept; the fixture checks the returned pointer instead.
std::unique_ptr<pfRenderDevice> MakeNullDevice(pfDirect3D& system)
{
    pfD3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = 8;
    parameters.BackBufferHeight = 8;
    parameters.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    parameters.Windowed = true;
    pfRenderDevice* device = nullptr;
    system.CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device);
    return std::unique_ptr<pfRenderDevice>(device);
}

// Reads s_Plain once and checks the parsed tables first, then the GLSL text that BuildStage makes
// out of them for both stages of the same pass.
TEST(pfEffectFile, ReadsParametersTechniquesPassesAndTextureStages)
{
    pfEffectFile file;
    std::string errors;
    ASSERT_TRUE(file.Parse(s_Plain, std::strlen(s_Plain), "Plain.fx", nullptr, errors)) << errors;
    // Stops the test here if the count is off, because the lines below index the list directly.
    // Parameters stand in the order of their declaration: matrix 0, Tint 1, Diffuse 2, Second 3.
    ASSERT_EQ(file.GetParameters().size(), 4u);
    EXPECT_EQ(file.GetParameters()[1].m_Default, (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
    // WorldViewProj is declared without a value, yet has a default of full size, 4 x 4 = 16
    // floats.
    EXPECT_EQ(file.GetParameters()[0].m_Default.size(), 16u);
    // Texture stages are counted over the textures alone: Diffuse is parameter 2 but takes stage
    // 0, and Second is parameter 3 with stage 1.
    EXPECT_EQ(file.GetParameters()[2].m_Stage, 0u);
    EXPECT_EQ(file.GetParameters()[3].m_Stage, 1u);
    EXPECT_EQ(file.GetTextureCount(), 2u);
    ASSERT_EQ(file.GetTechniques().size(), 2u);
    EXPECT_EQ(file.GetTechniques()[1].m_Name, "t1");
    EXPECT_EQ(file.GetTechniques()[1].m_Passes.size(), 2u);
    // The stage's source: version, definitions, inputs, uniforms, then the stage's own code with its origin.
    const pfEffectDefine defines[] = {{"_FOG_D", "1"}, {"SHADOW", nullptr}};
    // The list is passed without a count. Its last entry has a name but a null value, and no entry
    // with a null name follows, so the null value has to end the list; SHADOW must therefore leave
    // no trace in the source.
    const std::string vertex = file.BuildStage(file.GetTechniques()[0].m_Passes[0], true, defines);
    // rfind with position 0 can match only at the start of the text, so this demands that #version
    // comes first, as GLSL requires, with the definition right behind it.
    EXPECT_EQ(vertex.rfind("#version 330 core\n#define _FOG_D 1\n", 0), 0u) << vertex;
    EXPECT_EQ(vertex.find("SHADOW"), std::string::npos);
    EXPECT_NE(vertex.find("layout(location = 0) in vec4 vh_Position;"), std::string::npos);
    EXPECT_NE(vertex.find("uniform mat4 WorldViewProj;"), std::string::npos);
    EXPECT_NE(vertex.find("uniform sampler2D Diffuse;"), std::string::npos);
    EXPECT_NE(vertex.find("#line 10 0\n"), std::string::npos) << vertex;
    // Direct3D clips depth to 0..w and OpenGL to -w..w, so the vertex stage has to remap z as 2z -
    // w: z = 0 becomes -w and z = w becomes w. Without it half of the depth range would go unused.
    EXPECT_NE(vertex.find("gl_Position.z * 2.0 - gl_Position.w"), std::string::npos);
    const std::string fragment = file.BuildStage(file.GetTechniques()[0].m_Passes[0], false, nullptr);
    // The vertex inputs and the wrapper name vh_StageMain must stay out of the fragment source.
    // The semicolon in the search text aims at a declaration.
    EXPECT_EQ(fragment.find("vh_Position;"), std::string::npos);
    EXPECT_EQ(fragment.find("vh_StageMain"), std::string::npos);
}

// Runs a table of faulty texts through the reader, each with a fresh file and a fresh error string
// so that no case can affect the next. A message has the form name(line): text.
TEST(pfEffectFile, EveryFaultIsNamedByFileAndLine)
{
    // A valid technique kept on one line. Put behind a faulty declaration, it makes that
    // declaration the only fault and doesn't disturb the line numbers.
    const char* pass = "pass p { vertex { void main() {} } fragment { void main() {} } }";
    const std::string technique = std::string("technique t { ") + pass + " }";
    struct Case
    {
        // A std::string rather than a char pointer, because one case holds a null character. That
        // case is built with an explicit length of 12: eleven characters of "technique t" and the
        // null itself.
        std::string m_Text;
        const char* m_Error;
    };
    const Case cases[] = {
        {"", "x.fx(1): the effect has no technique"},
        {"parameter float3x3 M;\n" + technique, "x.fx(1): unknown parameter type 'float3x3'"},
        {"\nparameter float a;\nparameter float a;\n" + technique, "x.fx(3): parameter 'a' declared twice"},
        {"parameter float4 v = 1 2;\n" + technique, "x.fx(1): 'v' needs 4 values"},
        {"parameter float v = 1 2;\n" + technique, "x.fx(1): too many values for 'v'"},
        {"parameter float v = 1x;\n" + technique, "x.fx(1): bad number '1x'"},
        {"parameter texture t = 1;\n" + technique, "x.fx(1): a texture parameter takes no value"},
        {"parameter float vh_Position;\n" + technique, "x.fx(1): bad parameter name 'vh_Position'"},
        {"parameter float a\n" + technique, "x.fx(2): expected ';' after parameter 'a'"},
        {"technique t { }", "x.fx(1): technique 't' has no pass"},
        {technique + "\n" + technique, "x.fx(2): technique 't' declared twice"},
        {"technique t { pass p { vertex { void main() {} } } }",
         "x.fx(1): pass 'p' needs a vertex and a fragment stage"},
        {"technique t {\n pass p {\n vertex { void notmain() {} }\n fragment { void main() {} } } }",
         "x.fx(3): the vertex stage of pass 'p' has no main"},
        {"technique t { pass p { vertex { void main() {} } fragment { void main() { }\n\n",
         "x.fx(1): the code block is not closed"},
        {"technique t { pass p { geometry { } } }",
         "x.fx(1): expected a state, 'vertex', 'fragment' or '}' in pass 'p', found 'geometry'"},
        {"/* a comment\n that ends */ banana",
         "x.fx(2): expected 'parameter', 'struct', 'shared' or 'technique', found 'banana'"},
        {"parameter float4 a[0];\n" + technique, "x.fx(1): bad array size '0' of 'a'"},
        {"parameter float4 a[257];\n" + technique, "x.fx(1): bad array size '257' of 'a'"},
        {"parameter float4 a[2 ;\n" + technique, "x.fx(1): expected ']', found ';'"},
        {"parameter float a[2] = 1 2;\n" + technique, "x.fx(1): an array or a structure takes no value ('a')"},
        {"parameter texture t[2];\n" + technique, "x.fx(1): a texture parameter cannot be an array ('t')"},
        {"parameter float4 a[200];\nparameter float4 b[57];\n" + technique, "x.fx(2): more than 256 parameters"},
        {"struct L { texture t; }\n" + technique, "x.fx(1): bad member type 'texture' in structure 'L'"},
        {"struct L { float4 p; float p; }\n" + technique, "x.fx(1): member 'p' declared twice"},
        {"struct L { }\n" + technique, "x.fx(1): structure 'L' has no member"},
        {"struct float4 { float a; }\n" + technique, "x.fx(1): bad structure name 'float4'"},
        {"struct L { float a; }\nstruct L { float b; }\n" + technique, "x.fx(2): structure 'L' declared twice"},
        {"struct L { float a; }\nparameter L l[2] = 1;\n" + technique,
         "x.fx(2): an array or a structure takes no value ('l')"},
        {"technique t { pass p { ZEnable true; } }", "x.fx(1): expected '=' after the state 'ZEnable'"},
        {"technique t { pass p { ZEnable = maybe; } }", "x.fx(1): bad value 'maybe' of the state 'ZEnable'"},
        {"technique t { pass p { SrcBlend = Wrap; } }", "x.fx(1): bad value 'Wrap' of the state 'SrcBlend'"},
        {"technique t { pass p { CullMode = None } }", "x.fx(1): expected ';' after the state 'CullMode'"},
        {"technique t { pass p { MinFilter = Linear; } }",
         "x.fx(1): the sampler state 'MinFilter' needs its sampler's index"},
        {"technique t { pass p { MinFilter[8] = Linear; } }", "x.fx(1): bad sampler index '8'"},
        {"#include \"missing.fxh\"\n", "x.fx(1): cannot open the include \"missing.fxh\""},
        {"#include nothing\n", "x.fx(1): #include needs a quoted name"},
        {std::string("technique t\0", 12), "x.fx(1): a null character"},
    };
    for (const Case& c : cases)
    {
        // Adds the faulty text to the output of a failing check, since the line of the check is
        // the same for all the cases.
        SCOPED_TRACE(c.m_Text);
        pfEffectFile file;
        std::string errors;
        MapInclude include;
        // The include map is empty here, so "missing.fxh" cannot be opened. The length comes from
        // the string's size, which keeps the embedded null in play.
        EXPECT_FALSE(file.Parse(c.m_Text.data(), c.m_Text.size(), "x.fx", &include, errors));
        // Compares the whole string, not a part of it: one fault gives exactly one line with a
        // newline at its end, and no follow-up messages.
        EXPECT_EQ(errors, std::string(c.m_Error) + "\n");
        EXPECT_EQ(include.m_Open, 0);
    }
}

// Follows included text through parsing, stage building and log naming, then through two failures.
// Sources are numbered in the order in which they are entered: the main text is 0, common.fxh 1
// and deeper.fxh 2.
TEST(pfEffectFile, IncludesTakeTheirLinesPlaceAndNameTheirOwnFaults)
{
    MapInclude include;
    include.m_Files["common.fxh"] =
        "shared\n{\n    float Half(float x) { return x * 0.5; }\n}\n#include \"deeper.fxh\"\n";
    include.m_Files["deeper.fxh"] = "\nparameter float Depth;\n";
    include.m_Files["broken.fxh"] = "parameter float;\n";
    // Includes itself, so only a limit on the depth can end the reading.
    include.m_Files["loop.fxh"] = "#include \"loop.fxh\"\n";
    const std::string text = std::string("#include \"common.fxh\"\n") + s_Plain;
    pfEffectFile file;
    std::string errors;
    ASSERT_TRUE(file.Parse(text.data(), text.size(), "Main.fx", &include, errors)) << errors;
    EXPECT_EQ(include.m_Open, 0);
    // The include is the first line of the main text, so its parameter comes before those of
    // s_Plain and takes index 0; WorldViewProj moves on to 1.
    EXPECT_EQ(file.GetParameters()[0].m_Name, "Depth");
    const std::string fragment = file.BuildStage(file.GetTechniques()[0].m_Passes[0], false, nullptr);
    // The shared code keeps its place in the include (source 1, line 3).
    EXPECT_NE(fragment.find("#line 2 1\n"), std::string::npos) << fragment;
    EXPECT_NE(fragment.find("float Half(float x)"), std::string::npos);
    // A compiler's places become the files' names.
    EXPECT_EQ(file.NameLog("1:3(12): error: no such thing\n2(2) : warning x\nplain line\n"),
              "common.fxh(3): error: no such thing\ndeeper.fxh(2): warning x\nplain line\n");

    const std::string broken = "\n#include \"broken.fxh\"\n";
    EXPECT_FALSE(file.Parse(broken.data(), broken.size(), "Main.fx", &include, errors));
    EXPECT_NE(errors.find("broken.fxh(1): bad parameter name ';'"), std::string::npos) << errors;
    // Empties the string so that the next search can't be met by text from the failure before.
    errors.clear();
    const std::string loop = "#include \"loop.fxh\"\n";
    EXPECT_FALSE(file.Parse(loop.data(), loop.size(), "Main.fx", &include, errors));
    EXPECT_NE(errors.find("includes nest deeper than 16"), std::string::npos) << errors;
    // Holds after the failures too: the reader has to close what it opened on its way out,
    // including the whole chain of nested texts that ran into the depth limit.
    EXPECT_EQ(include.m_Open, 0);
}

// An array or a structure array is split into one parameter for each element and member, while the
// generated GLSL keeps it as one array uniform. Both views are checked on the same text.
TEST(pfEffectFile, ArraysAndStructureArraysAreParametersByElement)
{
    const char* const text = R"(struct Light { float4 Pos; float4 Color; float Range; }
parameter Light LightArray[3];
parameter float4 Offsets[2];
parameter float4 Tint = 1 1 1 1;
technique t { pass p {
    vertex { void main() { gl_Position = vh_Position + Offsets[1] + LightArray[2].Pos; } }
    fragment { out vec4 c; void main() { c = Tint * LightArray[0].Color; } } } }
)";
    pfEffectFile file;
    std::string errors;
    ASSERT_TRUE(file.Parse(text, std::strlen(text), "Arrays.fx", nullptr, errors)) << errors;
    // Elements run in the outer order and members in the inner one: 3 lights x 3 members = 9
    // entries, then 2 offsets, then Tint at index 11. Names are spelled as GLSL spells the parts
    // of an array uniform.
    const char* const names[] = {"LightArray[0].Pos", "LightArray[0].Color", "LightArray[0].Range",
                                 "LightArray[1].Pos", "LightArray[1].Color", "LightArray[1].Range",
                                 "LightArray[2].Pos", "LightArray[2].Color", "LightArray[2].Range",
                                 "Offsets[0]",        "Offsets[1]",          "Tint"};
    ASSERT_EQ(file.GetParameters().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(file.GetParameters()[i].m_Name, names[i]) << i;
    // Index 2 is LightArray[0].Range, which keeps its member's type, Float, and so has a default
    // of one value rather than four.
    EXPECT_EQ(file.GetParameters()[2].m_Type, pfEffectParameterType::Float);
    EXPECT_EQ(file.GetParameters()[2].m_Default.size(), 1u);
    EXPECT_EQ(file.GetParameters()[11].m_Default[0], 1.0f);
    const std::string vertex = file.BuildStage(file.GetTechniques()[0].m_Passes[0], true, nullptr);
    // The structure has to be written out in GLSL types, float4 becoming vec4, since the uniform
    // declared with it needs it.
    EXPECT_NE(vertex.find("struct Light\n{\n    vec4 Pos;\n    vec4 Color;\n    float Range;\n};\n"), std::string::npos)
        << vertex;
    EXPECT_NE(vertex.find("uniform Light LightArray[3];\n"), std::string::npos);
    EXPECT_NE(vertex.find("uniform vec4 Offsets[2];\n"), std::string::npos);
    EXPECT_NE(vertex.find("uniform vec4 Tint;\n"), std::string::npos);
}

// State lines in a pass become records of kind, sampler, state number and value. The text mixes
// letter cases, named values, a plain 1, a hexadecimal number and a fraction, to cover the ways a
// value can be written.
TEST(pfEffectFile, PassStatesTakeTheirEffectNamesAndValueNames)
{
    const char* const text = R"(technique t { pass p {
    ZEnable = true; zwriteenable = FALSE; AlphaBlendEnable = 1;
    SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; CullMode = None; ZFunc = LessEqual;
    ColorWriteEnable = 0x7; DepthBias = -0.5; AddressU[1] = Clamp; MinFilter[0] = Linear;
    vertex { void main() { gl_Position = vh_Position; } }
    fragment { out vec4 c; void main() { c = vec4(1.0); } } } }
)";
    pfEffectFile file;
    std::string errors;
    ASSERT_TRUE(file.Parse(text, std::strlen(text), "States.fx", nullptr, errors)) << errors;
    // A fractional value is stored as the bits of the float in a 32-bit word, as Direct3D takes a
    // depth bias; -0.5 is 0xBF000000. memcpy copies the bits, where a cast would convert the
    // number.
    float half = -0.5f;
    uint32_t halfBits = 0;
    std::memcpy(&halfBits, &half, 4);
    // In the order of the text. AddressU[1] = Clamp becomes sampler 1, state 1, value 3; render
    // states have no sampler and carry 0 there. The lower-case zwriteenable = FALSE still gives
    // state 14 with value 0.
    const pfEffectState expected[] = {
        {pfEffectState::Render, 0, 7, 1},          {pfEffectState::Render, 0, 14, 0},
        {pfEffectState::Render, 0, 27, 1},         {pfEffectState::Render, 0, 19, 5},
        {pfEffectState::Render, 0, 20, 6},         {pfEffectState::Render, 0, 22, 1},
        {pfEffectState::Render, 0, 23, 4},         {pfEffectState::Render, 0, 168, 7},
        {pfEffectState::Render, 0, 195, halfBits}, {pfEffectState::Sampler, 1, 1, 3},
        {pfEffectState::Sampler, 0, 6, 2},
    };
    const std::vector<pfEffectState>& states = file.GetTechniques()[0].m_Passes[0].m_States;
    // Has to stop the test on a mismatch, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(states.size(), std::size(expected));
    for (size_t i = 0; i < states.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].m_Kind, expected[i].m_Kind);
        EXPECT_EQ(states[i].m_Sampler, expected[i].m_Sampler);
        EXPECT_EQ(states[i].m_State, expected[i].m_State);
        EXPECT_EQ(states[i].m_Value, expected[i].m_Value);
    }
}

// The reader finds a vertex stage's inputs by the vh_ names its code uses. Each is listed once, at
// its first mention, as a pair of Direct3D usage and usage index.
TEST(pfEffectFile, AVertexStagesInputsAreTheOnesItNamesInOrder)
{
    const char* const text = R"(technique t {
  pass a { vertex { void main() { vec4 t = vh_TexCoord3 + vh_Tangent; gl_Position = vh_Position + t + vh_TexCoord3
                                  + vh_BlendWeight + vh_BlendIndices + vh_Binormal + vh_TexCoord7 + vh_Specular; } }
           fragment { out vec4 c; void main() { c = vec4(1.0); } } }
  pass b { vertex { void main() { gl_Position = vh_Position + vh_Normal + vh_TexCoord0 + vh_Color; } }
           fragment { out vec4 c; void main() { c = vec4(1.0); } } } }
)";
    pfEffectFile file;
    std::string errors;
    ASSERT_TRUE(file.Parse(text, std::strlen(text), "Inputs.fx", nullptr, errors)) << errors;
    // vh_TexCoord3 appears twice in the code but once here, and comes first although vh_Position
    // is the more usual start. vh_Specular is the colour usage with index 1, vh_Color the one with
    // index 0.
    const std::vector<pfEffectInput> a = {{pfD3DDECLUSAGE_TEXCOORD, 3},     {pfD3DDECLUSAGE_TANGENT, 0},
                                          {pfD3DDECLUSAGE_POSITION, 0},     {pfD3DDECLUSAGE_BLENDWEIGHT, 0},
                                          {pfD3DDECLUSAGE_BLENDINDICES, 0}, {pfD3DDECLUSAGE_BINORMAL, 0},
                                          {pfD3DDECLUSAGE_TEXCOORD, 7},     {pfD3DDECLUSAGE_COLOR, 1}};
    const std::vector<pfEffectInput> b = {{pfD3DDECLUSAGE_POSITION, 0},
                                          {pfD3DDECLUSAGE_NORMAL, 0},
                                          {pfD3DDECLUSAGE_TEXCOORD, 0},
                                          {pfD3DDECLUSAGE_COLOR, 0}};
    EXPECT_TRUE(file.GetTechniques()[0].m_Passes[0].m_Inputs == a);
    EXPECT_TRUE(file.GetTechniques()[0].m_Passes[1].m_Inputs == b);
    // Locations belong to the input's name and not to its place in the list: vh_TexCoord7 is the
    // seventh input and gets 11, vh_BlendIndices is the fifth and gets 15.
    const std::string vertex = file.BuildStage(file.GetTechniques()[0].m_Passes[0], true, nullptr);
    EXPECT_NE(vertex.find("layout(location = 11) in vec4 vh_TexCoord7;\n"), std::string::npos);
    EXPECT_NE(vertex.find("layout(location = 15) in vec4 vh_BlendIndices;\n"), std::string::npos);
}

// Records what an effect sends through its state manager.
class RecordingStateManager : public pfEffectStateManager
{
public:
    pfHRESULT SetTransform(uint32_t, const float*) override { return Note("transform"); }
    pfHRESULT SetMaterial(const pfD3DMATERIAL9&) override { return Note("material"); }
    pfHRESULT SetLight(uint32_t, const pfD3DLIGHT9&) override { return Note("light"); }
    pfHRESULT LightEnable(uint32_t, bool) override { return Note("enable"); }
    // Keeps the numbers in the text, such as "rs 27=1", so that one comparison of the list checks
    // calls, arguments and order together.
    pfHRESULT SetRenderState(uint32_t state, uint32_t value) override
    {
        return Note("rs " + std::to_string(state) + "=" + std::to_string(value));
    }
    // Only the stage is kept. The pointer differs from run to run and could not stand in an
    // expected list.
    pfHRESULT SetTexture(uint32_t stage, const void*) override { return Note("tex " + std::to_string(stage)); }
    pfHRESULT SetTextureStageState(uint32_t, uint32_t, uint32_t) override { return Note("tss"); }
    pfHRESULT SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) override
    {
        return Note("ss " + std::to_string(sampler) + " " + std::to_string(state) + "=" + std::to_string(value));
    }
    pfHRESULT SetFVF(uint32_t) override { return Note("fvf"); }
    // Tells setting a program apart from taking it away, which arrives as a null pointer.
    pfHRESULT SetProgram(pfRenderProgram* program) override { return Note(program != nullptr ? "program" : "none"); }
    // Reports success after noting the call, so that the effect carries on as it would with a
    // working device. Nothing is passed on to a device.
    pfHRESULT Note(const std::string& what)
    {
        m_Calls.push_back(what);
        return pfD3D_OK;
    }
    std::vector<std::string> m_Calls;
};

// Gives each test its own machine, system and device. Members are destroyed in reverse order of
// declaration, so the device goes before the system and the system before the machine it was made
// from; the order of the three fields matters.
class pfEffectNullTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_System = pfCreateNullDirect3D(m_Machine);
        m_Device = MakeNullDevice(*m_System);
        ASSERT_TRUE(m_Device);
    }
    // Returns the new effect, or null if none was made; the caller has to Release it. The name
    // given is "Plain.fx" whatever the text, which is why that name appears in the expected
    // messages. Text comes without includes.
    pfEffect* Make(const char* text, const pfEffectDefine* defines = nullptr, std::string* errors = nullptr)
    {
        pfEffect* effect = nullptr;
        pfEffect::Create(*m_Device, text, uint32_t(std::strlen(text)), "Plain.fx", defines, nullptr, 0, effect, errors);
        return effect;
    }
    pfNullMachine m_Machine = pfDefaultNullMachine();
    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
};

// Walks one effect through its whole life: lookups, refused calls, a pass with a change in the
// middle, a second technique, and a release while a pass is still open.
TEST_F(pfEffectNullTest, PassesSetTheirProgramWithTheValuesAndTexturesOfTheParameters)
{
    const pfEffectDefine defines[] = {{"_FOG_D", "1"}, {nullptr, nullptr}};
    pfEffect* effect = Make(s_Plain, defines);
    ASSERT_NE(effect, nullptr);
    auto& device = static_cast<pfNullDevice&>(*m_Device);
    // One program for each pass, 1 of t0 and 2 of t1, and they exist as soon as the effect is
    // created, before any Begin.
    EXPECT_EQ(device.GetProgramCount(), 3u);
    pfEffectHandle t1 = effect->GetTechniqueByName("t1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(effect->GetTechniqueByName("t2"), nullptr);
    // No technique has been chosen yet, so the first one in the text is current.
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechniqueByName("t0"));
    pfEffectHandle tint = effect->GetParameterByName(nullptr, "Tint");
    pfEffectHandle diffuse = effect->GetParameterByName(nullptr, "Diffuse");
    EXPECT_EQ(effect->GetParameterByName(nullptr, "Missing"), nullptr);
    // A texture takes no floats and a float no texture.
    EXPECT_EQ(effect->SetFloat(diffuse, 1.0f), pfD3DERR_INVALIDCALL);
    // The device's address serves only as some pointer that isn't null; the call is refused for
    // the type of the parameter.
    EXPECT_EQ(effect->SetTexture(tint, &device), pfD3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetFloat(nullptr, 1.0f), pfD3DERR_INVALIDCALL);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(effect->SetVector(tint, red), pfD3D_OK);
    // Stands in for a texture. The test only compares its address, so nothing needs to be behind
    // it.
    int marker = 0;
    EXPECT_EQ(effect->SetTexture(diffuse, &marker), pfD3D_OK);

    uint32_t passes = 0;
    // A pass can be begun only between Begin and End.
    EXPECT_EQ(effect->BeginPass(0), pfD3DERR_INVALIDCALL);
    ASSERT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
    EXPECT_EQ(passes, 1u);
    // The technique is fixed from Begin to End. The pass index is checked as well: t0 has one
    // pass, so 1 is out of range.
    EXPECT_EQ(effect->SetTechnique(t1), pfD3DERR_INVALIDCALL);
    EXPECT_EQ(effect->BeginPass(1), pfD3DERR_INVALIDCALL);
    ASSERT_EQ(effect->BeginPass(0), pfD3D_OK);
    pfRenderProgram* program = m_Device->GetProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program, effect->GetProgram(effect->GetCurrentTechnique(), 0));
    // Uniforms share the index of their parameters. Tint is 1 and now holds red in place of its
    // default 1 0.5 0.25 1, so the 0 in the second place shows that the set value arrived.
    EXPECT_EQ(program->GetUniform(1)[0], 1.0f);
    EXPECT_EQ(program->GetUniform(1)[1], 0.0f);
    // Uniform 2 is the texture Diffuse, which has no float values to return.
    EXPECT_EQ(program->GetUniform(2), nullptr);
    EXPECT_EQ(m_Device->GetTexture(0), &marker);
    // A change reaches the program at CommitChanges, not before.
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    effect->SetVector(tint, blue);
    // Still the 0 of the red sent by BeginPass, because SetVector changed only the effect's own
    // value.
    EXPECT_EQ(program->GetUniform(1)[2], 0.0f);
    EXPECT_EQ(effect->CommitChanges(), pfD3D_OK);
    EXPECT_EQ(program->GetUniform(1)[2], 1.0f);
    const auto& desc = static_cast<pfNullProgram*>(program)->GetDesc();
    EXPECT_NE(desc.m_Vertex.find("#define _FOG_D 1"), std::string::npos);
    // Uniform 3 is Second, whose stage of 1 came through from the parser to the program's
    // description.
    EXPECT_EQ(desc.m_Uniforms[3].m_Stage, 1u);
    EXPECT_EQ(effect->EndPass(), pfD3D_OK);
    EXPECT_EQ(effect->End(), pfD3D_OK);
    // Ending the effect leaves no program set, so later drawing doesn't go through this one by
    // accident.
    EXPECT_EQ(m_Device->GetProgram(), nullptr);
    // The same call that was refused between Begin and End now succeeds, and the pass count
    // becomes that of t1.
    EXPECT_EQ(effect->SetTechnique(t1), pfD3D_OK);
    EXPECT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
    EXPECT_EQ(passes, 2u);
    EXPECT_EQ(effect->BeginPass(1), pfD3D_OK);
    // Called with pass 1 still begun and its program set, to check that releasing doesn't depend
    // on EndPass and End.
    effect->Release();
    // The effect's programs go with it, the one set included.
    EXPECT_EQ(device.GetProgramCount(), 0u);
    EXPECT_EQ(m_Device->GetProgram(), nullptr);
}

// Replaces the device's setters by a recorder, so that the order in which BeginPass sends program,
// states and textures can be compared as a list.
TEST_F(pfEffectNullTest, APassSendsItsStatesThroughTheStateManagerAndFindsElementsByName)
{
    const char* const text = R"(struct Light { float4 Pos; float4 Color; }
parameter Light LightArray[2];
parameter texture Map;
technique t { pass p { AlphaBlendEnable = true; MagFilter[0] = Point;
    vertex { void main() { gl_Position = vh_Position + LightArray[1].Pos; } }
    fragment { out vec4 c; void main() { c = LightArray[0].Color * texture(Map, vec2(0.0)); } } } }
)";
    pfEffect* effect = Make(text);
    ASSERT_NE(effect, nullptr);
    RecordingStateManager manager;
    // The recorder is a local object and the effect is given its address, so it must live until
    // the effect has sent its last call.
    effect->SetStateManager(&manager);
    const pfEffectHandle colour = effect->GetParameterByName(nullptr, "LightArray[1].Color");
    ASSERT_NE(colour, nullptr);
    // The array has elements 0 and 1, so element 2 isn't found. The bare array name isn't a
    // parameter either, only its elements' members are.
    EXPECT_EQ(effect->GetParameterByName(nullptr, "LightArray[2].Color"), nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "LightArray"), nullptr);
    // Counted by element and then by member: [0].Pos is 0, [0].Color 1, [1].Pos 2 and [1].Color 3.
    EXPECT_EQ(effect->GetParameter(3), colour) << "handles are the elements' indices in order";
    EXPECT_EQ(effect->GetParameterDesc(colour)->m_Name, "LightArray[1].Color");
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(effect->SetVector(colour, red), pfD3D_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
    ASSERT_EQ(effect->BeginPass(0), pfD3D_OK);
    // The program comes first, then the pass's states in the order of the text, then the texture
    // of stage 0. Map was never given a texture, yet its stage is still sent, so a texture left
    // there by earlier drawing doesn't stay in use.
    const std::vector<std::string> expected = {"program", "rs 27=1", "ss 0 5=1", "tex 0"};
    EXPECT_EQ(manager.m_Calls, expected);
    float values[4] = {};
    EXPECT_EQ(effect->GetFloatArray(colour, values, 4), pfD3D_OK);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(effect->EndPass(), pfD3D_OK);
    EXPECT_EQ(effect->End(), pfD3D_OK);
    EXPECT_EQ(manager.m_Calls.back(), "none");
    EXPECT_EQ(effect->GetPassCount(effect->GetTechnique(0)), 1u);
    EXPECT_EQ(effect->GetPassDesc(effect->GetTechnique(0), 0)->m_States.size(), 2u);
    // The technique has a single pass, and a pass index past the end gives null rather than a
    // neighbour's description.
    EXPECT_EQ(effect->GetPassDesc(effect->GetTechnique(0), 1), nullptr);
    effect->Release();
}

// Creation has to fail as a whole: no effect, a message, and no program left behind on the device.
TEST_F(pfEffectNullTest, BadDefinitionsAndBadTextMakeNoEffect)
{
    std::string errors;
    const pfEffectDefine spaced[] = {{"TWO WORDS", "1"}, {nullptr, nullptr}};
    EXPECT_EQ(Make(s_Plain, spaced, &errors), nullptr);
    EXPECT_EQ(errors, "Plain.fx(0): bad definition 'TWO WORDS'\n");
    // A definition is written into the source as one #define line. A newline in its value would
    // start a line of its own, here an #error directive, so such a value is refused.
    const pfEffectDefine lines[] = {{"A", "1\n#error"}, {nullptr, nullptr}};
    EXPECT_EQ(Make(s_Plain, lines, &errors), nullptr);
    EXPECT_EQ(Make("technique", nullptr, &errors), nullptr);
    // The string still held text from the earlier failures when it was passed in. As the whole of
    // it is compared, Create has to replace the old content and not add to it. The name is empty
    // because the text ends behind the keyword.
    EXPECT_EQ(errors, "Plain.fx(1): bad technique name ''\n");
    EXPECT_EQ(static_cast<pfNullDevice&>(*m_Device).GetProgramCount(), 0u);
    // A program the device does not know of is refused.
    EXPECT_EQ(m_Device->SetProgram(reinterpret_cast<pfRenderProgram*>(&errors)), pfD3DERR_INVALIDCALL);
}

// Destroys the device first and the effect second, the reverse of the usual order. The effect has
// to notice that its device is gone and refuse to begin.
TEST_F(pfEffectNullTest, AnEffectThatOutlivesItsDeviceCallsItNoMore)
{
    pfEffect* effect = Make(s_Plain);
    ASSERT_NE(effect, nullptr);
    // The machine's control counts the programs its devices hold; they go with their device.
    EXPECT_EQ(m_Machine.m_Control->m_LivePrograms, 3u);
    // Destroys the device while the effect still refers to its three programs; the count must fall
    // to 0 without the effect's help.
    m_Device.reset();
    EXPECT_EQ(m_Machine.m_Control->m_LivePrograms, 0u);
    EXPECT_FALSE(effect->HasDevice());
    uint32_t passes = 0;
    EXPECT_EQ(effect->Begin(&passes, 0), pfD3DERR_INVALIDCALL);
    // The effect object is still owned by the test and has to be released, which must work without
    // a device.
    effect->Release();
}

} // namespace

namespace {

// The GL device compiles the effects' stages into programs and draws with them.
class pfEffectGLTest : public ::testing::Test
{
protected:
    // Without an OpenGL 3.3 core context the tests are skipped, not failed. Both a skip and a
    // failed ASSERT in SetUp keep the test body from running, so the bodies can use m_Device
    // unchecked.
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        pfD3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = 16;
        p.BackBufferHeight = 16;
        p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        p.Windowed = true;
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(
            m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device),
            pfD3D_OK);
        m_Device.reset(device);
    }
    // Reads one pixel of the back buffer as 0xRRGGBB. A failed read also gives 0, the same as
    // black, so a check for black only says something next to a check for a colour.
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        if (back == nullptr || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
            return 0;
        // Pitch counts bytes and a pixel takes four, so the division turns the row's offset into
        // pixels. With a pitch of 64 the pixel (8, 8) is at 8 * 64 / 4 + 8 = 136. The padding at
        // the end of a row, if there is any, is covered by using Pitch and not the width.
        const uint32_t value = static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x];
        back->UnlockRect();
        // The top byte of X8R8G8B8 carries no colour and may hold anything, so it is masked off
        // before comparing.
        return value & 0x00FFFFFFu;
    }
    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
};

// Draws a quad with an effect and reads the pixels back, which covers the way from a parameter's
// value to the screen. The default is blue and the value set is green, so a value that didn't
// arrive would show as the wrong colour.
TEST_F(pfEffectGLTest, APassDrawsWithItsProgramAndTheParametersValues)
{
    const char* const text = "parameter float4 Colour = 0 0 1 1;\n"
                             "technique t { pass p {\n"
                             "    vertex { void main() { gl_Position = vec4(vh_Position.xyz, 1.0); } }\n"
                             "    fragment { out vec4 c; void main() { c = Colour; } } } }\n";
    pfEffect* effect = nullptr;
    std::string errors;
    ASSERT_EQ(pfEffect::Create(*m_Device, text, uint32_t(std::strlen(text)), "Colour.fx", nullptr, nullptr, 0, effect,
                               &errors),
              pfD3D_OK)
        << errors;
    // A quad over the middle half of the target, in clip space.
    const float quad[12] = {-0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    pfRenderBuffer* buffer = nullptr;
    // Four positions of three floats, 48 bytes in all, which gives the stride of 12 used when the
    // buffer is set.
    ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof(quad), 0, pfD3DFVF_XYZ, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, data, 0), pfD3D_OK);
    std::memcpy(data, quad, sizeof(quad));
    buffer->Unlock();

    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    // The effect's pass sets no states of its own, so the culling is turned off here; otherwise
    // the winding of the strip would decide whether anything appears.
    m_Device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    // The colour writes (state 168), which the device starts with none of, as the engine sets them.
    m_Device->SetRenderState(168, 0xF);
    m_Device->SetFVF(pfD3DFVF_XYZ);
    m_Device->SetStreamSource(0, buffer, 0, 12);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(effect->SetFloatArray(effect->GetParameterByName(nullptr, "Colour"), green, 4), pfD3D_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
    ASSERT_EQ(effect->BeginPass(0), pfD3D_OK);
    // A strip needs two vertices more than it has triangles, so two triangles use exactly the four
    // in the buffer.
    EXPECT_EQ(m_Device->DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2), pfD3D_OK);
    EXPECT_EQ(effect->EndPass(), pfD3D_OK);
    EXPECT_EQ(effect->End(), pfD3D_OK);
    m_Device->EndScene();
    // Clip space -0.5 to 0.5 on 16 pixels covers pixels 4 to 11: (-0.5 + 1) / 2 * 16 = 4 and (0.5
    // + 1) / 2 * 16 = 12. So 8 lies inside and shows green, while 1 and 14 lie outside and keep
    // the black of the clear.
    EXPECT_EQ(Pixel(8, 8), 0x00FF00u);
    EXPECT_EQ(Pixel(1, 1), 0x000000u);
    EXPECT_EQ(Pixel(14, 14), 0x000000u);

    // The buffer is taken off the stream before it is released, so the device isn't left with a
    // stream that points to it.
    m_Device->SetStreamSource(0, nullptr, 0, 0);
    m_Device->ReleaseBuffer(buffer);
    effect->Release();
}

// Checks that values set by element name land in the right member of the right element. Culling
// and colour writes come from the pass itself this time, so BeginPass has to apply them or the
// target stays black.
TEST_F(pfEffectGLTest, AStructureArraysMembersReachTheirUniforms)
{
    const char* const text =
        "struct Light { float4 Pos; float4 Color; }\n"
        "parameter Light LightArray[3];\n"
        "technique t { pass p { CullMode = None; ColorWriteEnable = 0xF;\n"
        "    vertex { void main() { gl_Position = vec4(vh_Position.xyz, 1.0); } }\n"
        "    fragment { out vec4 c; void main() { c = LightArray[2].Color + LightArray[1].Color; } "
        "} } }\n";
    pfEffect* effect = nullptr;
    std::string errors;
    ASSERT_EQ(pfEffect::Create(*m_Device, text, uint32_t(std::strlen(text)), "Lights.fx", nullptr, nullptr, 0, effect,
                               &errors),
              pfD3D_OK)
        << errors;
    const float quad[12] = {-1.0f, -1.0f, 0.5f, 1.0f, -1.0f, 0.5f, -1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.5f};
    pfRenderBuffer* buffer = nullptr;
    ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof(quad), 0, pfD3DFVF_XYZ, pfD3DPOOL_MANAGED, buffer), pfD3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, data, 0), pfD3D_OK);
    std::memcpy(data, quad, sizeof(quad));
    buffer->Unlock();
    m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_Device->BeginScene();
    m_Device->SetFVF(pfD3DFVF_XYZ);
    m_Device->SetStreamSource(0, buffer, 0, 12);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(effect->SetVector(effect->GetParameterByName(nullptr, "LightArray[2].Color"), red), pfD3D_OK);
    EXPECT_EQ(effect->SetVector(effect->GetParameterByName(nullptr, "LightArray[1].Color"), blue), pfD3D_OK);
    // The shader doesn't read element 0. Its green is there to give away a wrong index: the right
    // sum is red from element 2 plus blue from element 1, and any green in the pixel would mean
    // that another element was read.
    EXPECT_EQ(effect->SetVector(effect->GetParameterByName(nullptr, "LightArray[0].Color"), green), pfD3D_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), pfD3D_OK);
    ASSERT_EQ(effect->BeginPass(0), pfD3D_OK);
    EXPECT_EQ(m_Device->DrawPrimitive(pfD3DPT_TRIANGLESTRIP, 0, 2), pfD3D_OK);
    EXPECT_EQ(effect->EndPass(), pfD3D_OK);
    EXPECT_EQ(effect->End(), pfD3D_OK);
    m_Device->EndScene();
    // Red and blue add up to 0xFF00FF. The quad fills the whole target, so the middle pixel is
    // surely covered.
    EXPECT_EQ(Pixel(8, 8), 0xFF00FFu);
    m_Device->SetStreamSource(0, nullptr, 0, 0);
    m_Device->ReleaseBuffer(buffer);
    effect->Release();
}

TEST_F(pfEffectGLTest, ACompileFaultIsToldAtTheLineOfTheEffect)
{
    const char* const text = "technique t { pass p {\n"
                             "    vertex { void main() { gl_Position = vh_Position; } }\n"
                             "    fragment {\n"
                             "        out vec4 c;\n"
                             "        void main() { c = undeclared; }\n"
                             "    } } }\n";
    pfEffect* effect = nullptr;
    std::string errors;
    EXPECT_NE(
        pfEffect::Create(*m_Device, text, uint32_t(std::strlen(text)), "Bad.fx", nullptr, nullptr, 0, effect, &errors),
        pfD3D_OK);
    EXPECT_EQ(effect, nullptr);
    // Only the place is searched for, since the wording of the message belongs to the OpenGL
    // driver and differs between them.
    EXPECT_NE(errors.find("Bad.fx(5)"), std::string::npos) << errors;
}

} // namespace
