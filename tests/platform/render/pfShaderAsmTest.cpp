// Tests of the shader assembler and the null device's assembled shaders: every fixture text assembles, each
// fault of a text fails with a message naming its line, and the device keeps, sets and releases shaders and
// their constants.
#include "pfShaderAsm.h"

#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Gives the file's bytes as they are. A file that cannot be opened gives an empty string, which
// Translate refuses as an empty text, so an unreadable fixture fails the test instead of passing
// unseen.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs over whatever files the folder holds, so a new fixture joins the test by itself, but the
// expected count at the end must then grow with it.
TEST(pfShaderAsmTest, EveryFixtureTextAssemblesAsAPixelShader)
{
    const std::filesystem::path folder = std::filesystem::path(VH_FIXTURES_DIR) / "shaderasm";
    uint32_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        SCOPED_TRACE(entry.path().filename().string());
        pfShaderAsm::Result result;
        std::string log;
        ASSERT_TRUE(pfShaderAsm::Translate(ReadFile(entry.path()).c_str(), result, log)) << log;
        EXPECT_TRUE(result.m_Pixel);
        EXPECT_EQ(result.m_Major, 1u);
        // A ps.1.x shader leaves its colour in r0 and has no output register to name, so the
        // translation itself has to copy r0 out, held to the range 0 to 1.
        EXPECT_NE(result.m_Source.find("oColour = clamp(r0, 0.0, 1.0);"), std::string::npos);
        EXPECT_NE(result.m_Samplers & 1u, 0u) << "every fixture samples stage 0";
        ++count;
    }
    // Without this count an empty folder would pass, as the loop would have checked nothing.
    EXPECT_EQ(count, 8u);
}

// Each case pins the totals reported for a short text and one piece of the source made from it.
// The rest of the source is left open, so its layout can change without touching the table.
TEST(pfShaderAsmTest, TheTranslationKeepsWhatEachTextAsks)
{
    struct Case
    {
        const char* m_Text;
        bool m_Pixel;
        // Lines with dcl or def are no instructions: the ps.2.0 text with two dcl and a def gives
        // 2. m_Constants is one past the highest register read, not a number of uses: c3 alone
        // gives 4, m4x4 from c4 reads c4 to c7 and gives 8, while c1 filled by def gives 0. A read
        // through a0.x may reach the whole array, hence 96. m_Samplers has one bit per stage, so
        // s2 alone gives 4.
        uint32_t m_Instructions, m_Constants, m_Samplers;
        // Two of the m4x4 cases look for the matrix's fourth row, which shows that all rows were
        // stepped through: c[a0.x+54] must reach 54 + 3 = 57.
        const char* m_Contains;
    } const cases[] = {
        {"ps.1.1\ntex t0\nmov r0,t0\n", true, 2, 0, 1, "t0 = texture(uSampler0, vTex[0].xy);"},
        {"ps.1.1\ntex t0\ndp3 r0, t0, v0\nmul_x4 r0, r0, c0\n", true, 3, 1, 1, "* 4.0"},
        {"ps.1.1\ntex t0\nmov r0, 1-r0\n", true, 2, 0, 1, "(vec4(1.0) - r0)"},
        {"ps.1.1\ntex t1\nmul_x4_sat r0, r0, c3\n", true, 2, 4, 2, "clamp((r0 * uPSConst[3]) * 4.0, 0.0, 1.0)"},
        {"ps.1.1\ntex t0\nmul r0, r0, r0.aaaa\n", true, 2, 0, 1, "(r0).wwww"},
        {"ps.1.1 // comment\n\n  tex t0 ; the texture\n+mov r0.a, t0_bx2\n", true, 2, 0, 1, "(2.0 * t0 - vec4(1.0))"},
        {"ps.2.0\ndcl t0.xy\ndcl_2d s2\ndef c1, 0.5, 1, -2, 0\ntexld r0, t0, s2\nmul oC0, r0, c1\n", true, 2, 0, 4,
         "const vec4 d1 = vec4(0.5, 1.0, -2.0, 0.0);"},
        {"vs.1.1\ndcl_position v0\ndcl_texcoord1 v3\nm4x4 oPos, v0, c4\nmov oT0, v3\n", false, 2, 8, 0,
         "dot((aPosition), (uVSConst[7]))"},
        {"VS_1_1\ndcl_position v0\nmov oPos, v0\nmov oFog, c2.x\n", false, 2, 3, 0, "oFog = "},
        // The address register: written rounded, read in brackets (any register of the array may be read).
        {"vs.1.1\ndcl_texcoord1 v8\nmov a0.x, v8.x\nm4x4 r1, v0, c[54 + a0.x]\n", false, 2, 96, 0,
         "a0x = int(floor(((aTex[1]).xxxx).x + 0.5));"},
        {"vs.1.1\nmov a0.x, v0.x\nmul r1, c[a0.x], v9.y\n", false, 2, 96, 0, "vhConst(0 + a0x)"},
        {"vs.1.1\nmov a0.x, v0.x\nm4x4 r1, v0, c[a0.x+54]\n", false, 2, 96, 0, "vhConst(57 + a0x)"},
        {"vs.1.1\nmul r3.x, v8.y, c[86].x\n", false, 1, 87, 0, "(uVSConst[86]).xxxx"},
        {"ps.2.0\ndef c0, 1.0, -0.04, 0.0, 0.0\ntexkill r0\nmov oC0, c1\n", true, 2, 2, 0,
         "if (any(lessThan((r0).xyz, vec3(0.0))))"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        pfShaderAsm::Result result;
        std::string log;
        ASSERT_TRUE(pfShaderAsm::Translate(c.m_Text, result, log)) << log;
        EXPECT_EQ(result.m_Pixel, c.m_Pixel);
        EXPECT_EQ(result.m_Instructions, c.m_Instructions);
        EXPECT_EQ(result.m_Constants, c.m_Constants);
        EXPECT_EQ(result.m_Samplers, c.m_Samplers);
        EXPECT_NE(result.m_Source.find(c.m_Contains), std::string::npos) << result.m_Source;
    }
}

TEST(pfShaderAsmTest, AFaultyTextFailsWithItsLineAndWhy)
{
    struct Case
    {
        const char* m_Text;
        // Only this part has to appear in the log, so a case without a line number in it does not
        // check the line.
        const char* m_Message;
    } const cases[] = {
        {"ps.1.1\ntex t0\nfrobnicate r0, t0\n", "line 3: unknown opcode 'frobnicate'"},
        {"", "the text is empty"},
        {"mov r0, t0\n", "line 1: the text does not begin with a version"},
        {"ps.3.0\nmov oC0, c0\n", "version ps.3.0 is not assembled"},
        {"ps.1.1\nmov r0, x7\n", "line 2: unknown register 'x7'"},
        {"ps.1.1\nmov r0, c99\n", "past the registers of its kind"},
        {"ps.1.1\nadd r0, t0\n", "add takes 3 operands"},
        {"ps.1.1\nmov_x3 r0, t0\n", "unknown instruction modifier '_x3'"},
        {"ps.1.1\nmov r0.ax, t0\n", "out of order"},
        {"ps.1.1\nmov r0, t0.q\n", "unknown component"},
        {"ps.1.1\nmov c0, t0\n", "cannot be written"},
        {"ps.1.1\ntexld r0, t0, s0\n", "unknown opcode 'texld'"},
        {"vs.1.1\ndcl_fog v0\n", "unknown input usage '_fog'"},
        {"vs.1.1\nm4x4 oPos, v0, c94\n", "the matrix runs past the constant registers"},
        {"vs.1.1\nmov oC0, v0\n", "no output of this kind"},
        {"ps.2.0\ndef c0, 1, x, 0, 0\n", "def takes four numbers"},
        {"ps.1.1\nmov r0, c[a0.x]\n", "only a vertex shader's sources are read through the address register"},
        {"vs.1.1\nmov r0, a0.x\n", "the address register is written as a0.x"},
        {"vs.1.1\nadd a0.x, v0, v0\n", "only mov writes the address register"},
        {"vs.1.1\nmov r0, c[a0.x + a0.x]\n", "names the address register twice"},
        {"vs.1.1\nmov r0, c[r0.x]\n", "neither a number nor a0.x"},
        {"vs.1.1\nmov r0, v[3]\n", "no constant register in brackets"},
        {"vs.1.1\nmov c[a0.x], v0\n", "only a vertex shader's sources"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        // Result and log are new for each case, so a message left by an earlier text cannot
        // satisfy this one.
        pfShaderAsm::Result result;
        std::string log;
        EXPECT_FALSE(pfShaderAsm::Translate(c.m_Text, result, log));
        EXPECT_NE(log.find(c.m_Message), std::string::npos) << log;
    }
}

TEST(pfShaderAsmTest, TheNullDeviceKeepsSetsAndReleasesAssembledShaders)
{
    const pfNullMachine machine = pfDefaultNullMachine();
    std::unique_ptr<pfDirect3D> system = pfCreateNullDirect3D(machine);
    pfD3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = 4;
    parameters.BackBufferHeight = 4;
    parameters.BackBufferFormat = pfD3DFMT_X8R8G8B8;
    parameters.Windowed = true;
    pfRenderDevice* device = nullptr;
    ASSERT_EQ(
        system->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device),
        pfD3D_OK);
    // Recording has to start before the first shader is made, or the counts at the end would miss
    // calls.
    device->RecordCalls(true);
    pfRenderShader* pixel = nullptr;
    pfRenderShader* vertex = nullptr;
    std::string log;
    ASSERT_EQ(device->CreateShaderFromText("ps.1.1\ntex t0\nmov r0, t0\n", pixel, log), pfD3D_OK);
    ASSERT_EQ(device->CreateShaderFromText("vs.1.1\ndcl_position v0\nmov oPos, v0\n", vertex, log), pfD3D_OK);
    // Starts null and must still be null after the failed call, so a caller never receives a
    // half-made shader.
    pfRenderShader* none = nullptr;
    EXPECT_NE(device->CreateShaderFromText("ps.1.1\nnope\n", none, log), pfD3D_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(log.find("unknown opcode 'nope'"), std::string::npos);
    EXPECT_NE(device->SetPixelShader(vertex), pfD3D_OK) << "a vertex shader is no pixel shader";
    EXPECT_EQ(device->SetPixelShader(pixel), pfD3D_OK);
    EXPECT_EQ(device->SetVertexShader(vertex), pfD3D_OK);
    EXPECT_EQ(device->GetPixelShader(), pixel);
    // Two registers of four floats each: starting at register 3, it takes 1 to 4 and register 4
    // takes 5 to 8, so the last component of register 4 is 8.
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(device->SetShaderConstantF(true, 3, values, 2), pfD3D_OK);
    EXPECT_EQ(device->GetShaderConstantF(true, 4)[3], 8.0f);
    // The first of the two registers is the last valid one and the second lies past the end. The
    // call is refused as a whole, and the first argument (true for pixel, false for vertex)
    // chooses which limit applies.
    EXPECT_NE(device->SetShaderConstantF(true, pfShaderAsm::MaxPixelConstants - 1, values, 2), pfD3D_OK);
    // The limit itself is the first index out of range, and reading there gives null rather than a
    // pointer past the array.
    EXPECT_EQ(device->GetShaderConstantF(false, pfShaderAsm::MaxVertexConstants), nullptr);
    // Releasing the shader that is set must also unset it, or the device would keep a pointer to a
    // released object. The vertex shader has its own slot and stays.
    device->ReleaseShader(pixel);
    EXPECT_EQ(device->GetPixelShader(), nullptr) << "a released shader is set no more";
    EXPECT_EQ(device->GetVertexShader(), vertex);
    device->ReleaseShader(vertex);
    uint32_t made = 0, set = 0, constants = 0;
    for (const pfDeviceCall& call : device->GetCalls())
    {
        // Each comparison adds 0 or 1, so one pass counts all three kinds.
        made += call.m_Kind == pfDeviceCall::CreateShader;
        set += call.m_Kind == pfDeviceCall::SetShader;
        constants += call.m_Kind == pfDeviceCall::ShaderConstant;
    }
    // Refused calls leave no record: the text with "nope", the vertex shader given as a pixel
    // shader and the constants past the end are missing from these counts. Unsetting by release is
    // not counted as a set either.
    EXPECT_EQ(made, 2u);
    EXPECT_EQ(set, 2u);
    EXPECT_EQ(constants, 1u);
    // The device is a plain pointer that the test owns. It goes here, while the system that made
    // it is still alive.
    delete device;
}

} // namespace
