// The tree vertex programs on the GL device against the processor: each of the two texts is evaluated
// instruction by instruction here, on 100 random vertices with random wind, light, fog and leaf constants, and
// each vertex drawn alone as a point must land on the pixel of the evaluated position with the evaluated colour
// times the evaluated fog factor (the fog colour is black). The same evaluation checks the trees' light model,
// with which the billboards are baked, against the programs' colour.
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfRenderTypes.h"
#include "stCtrl.h"
#include "stTreeLight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Vec4 = std::array<float, 4>;

// A processor evaluation of the vs.1.1 instructions the tree programs use.
class TreeProgramEvaluator
{
public:
    // Constants c0 to c95, inputs v0 to v15 and temporaries r0 to r11. All start at zero, and the
    // caller fills the constants and inputs before Run.
    Vec4 m_Const[96] = {};
    Vec4 m_Input[16] = {};
    Vec4 m_Temp[12] = {};
    // An output the program never writes keeps these values: position at the origin with w 1,
    // colour white.
    Vec4 m_Pos = {0, 0, 0, 1}, m_D0 = {1, 1, 1, 1}, m_T[8] = {};
    float m_Fog = 1.0f;
    int m_A0 = 0;

    // Splits each line into an opcode and its operands, so "mad r0.xyz, v0, c90, r1" becomes "mad"
    // with four operands, and executes them in order. Blank lines and declarations are skipped,
    // since the caller places the inputs by register number. It stops with false at the first
    // opcode Execute does not know.
    bool Run(const char* text)
    {
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, line); // the version
        while (std::getline(lines, line))
        {
            std::string opcode;
            std::istringstream words(line);
            words >> opcode;
            if (opcode.empty() || opcode.compare(0, 3, "dcl") == 0)
                continue;
            std::string rest, part;
            std::getline(words, rest);
            std::vector<std::string> ops;
            // Spaces are dropped, so an index written "c[a0.x + 4]" reaches Find as "c[a0.x+4]",
            // whose terms can be split at the plus.
            for (char c : rest)
                if (c == ',')
                    ops.push_back(part), part.clear();
                else if (c != ' ')
                    part += c;
            // No comma follows the last operand, so it is added after the loop.
            ops.push_back(part);
            if (!Execute(opcode, ops))
                return false;
        }
        return true;
    }

private:
    // The register an operand names (without negation and swizzle), and its swizzle or mask.
    Vec4* Find(std::string name, std::string& swizzle, bool& negate, int& matrixBase)
    {
        // The sign is removed first, because the tests below look at the first letter of the name
        // to tell the register file.
        negate = !name.empty() && name[0] == '-';
        if (negate)
            name.erase(0, 1);
        swizzle.clear();
        matrixBase = -1;
        if (name[0] == 'c' && name[1] == '[')
        {
            const size_t close = name.find(']');
            // For "c[a0.x+4].xyz" this is "a0.x+4": with 8 in the address register the index is
            // 12, and the swizzle starts two characters after the bracket.
            const std::string inside = name.substr(2, close - 2);
            int index = 0;
            std::string term;
            std::istringstream terms(inside);
            while (std::getline(terms, term, '+'))
                index += term == "a0.x" ? m_A0 : std::stoi(term);
            if (close + 1 < name.size())
                swizzle = name.substr(close + 2);
            matrixBase = index;
            // An index computed outside c0 to c95 reads as zero instead of reaching beyond the
            // array.
            return index >= 0 && index < 96 ? &m_Const[index] : &m_Zero;
        }
        const size_t dot = name.find('.');
        if (dot != std::string::npos)
            swizzle = name.substr(dot + 1), name.erase(dot);
        if (name == "oPos")
            return &m_Pos;
        if (name == "oD0")
            return &m_D0;
        // Fog and address have registers of their own here, so that Execute can recognise them as
        // targets by their address.
        if (name == "oFog")
            return &m_FogRegister;
        if (name.compare(0, 2, "oT") == 0)
            return &m_T[std::stoi(name.substr(2))];
        if (name == "a0")
            return &m_AddressRegister;
        const int n = std::stoi(name.substr(1));
        if (name[0] == 'r')
            return &m_Temp[n];
        if (name[0] == 'v')
            return &m_Input[n];
        // The index goes back to the caller as well, so that a matrix instruction can step on to
        // the registers that follow.
        matrixBase = n;
        return &m_Const[n];
    }
    // Returns a copy of the operand with its swizzle and sign applied. A row other than 0 takes
    // the constant that many registers after the named one, which is how m4x4 gets its second to
    // fourth rows.
    Vec4 Read(const std::string& name, int row = 0)
    {
        std::string swizzle;
        bool negate = false;
        int base = -1;
        const Vec4* r = Find(name, swizzle, negate, base);
        if (row != 0)
            r = base + row < 96 ? &m_Const[base + row] : &m_Zero;
        Vec4 v = *r;
        if (!swizzle.empty())
        {
            // A short swizzle repeats its last letter, so ".x" reads as "xxxx" and ".xy" as
            // "xyyy".
            while (swizzle.size() < 4)
                swizzle += swizzle.back();
            // Reads from the register and not from the copy, since with ".yxzw" the copy's x is
            // already overwritten when y needs it.
            for (int i = 0; i < 4; ++i)
                v[i] = (*r)[std::string("xyzw").find(swizzle[i])];
        }
        if (negate)
            for (float& f : v)
                f = -f;
        return v;
    }
    // Computes all four components from copies of the sources, then stores those the mask names.
    // An instruction may therefore use its target as a source, as in "mul r0, r0, c1". The first
    // operand is the target, and at least one source must follow it.
    bool Execute(const std::string& op, const std::vector<std::string>& ops)
    {
        Vec4 out{};
        const Vec4 a = Read(ops[1]);
        // Absent operands become zero vectors; the instructions that take fewer sources do not
        // look at them.
        const Vec4 b = ops.size() > 2 ? Read(ops[2]) : Vec4{};
        const Vec4 c = ops.size() > 3 ? Read(ops[3]) : Vec4{};
        for (int i = 0; i < 4; ++i)
        {
            // The scalar results, dp3 and rsq, are the same in each component, so the mask alone
            // decides where they land. rsq takes the source's w, which after a one-letter swizzle
            // is the component named.
            if (op == "mov")
                out[i] = a[i];
            else if (op == "add")
                out[i] = a[i] + b[i];
            else if (op == "sub")
                out[i] = a[i] - b[i];
            else if (op == "mul")
                out[i] = a[i] * b[i];
            else if (op == "mad")
                out[i] = a[i] * b[i] + c[i];
            else if (op == "max")
                out[i] = std::max(a[i], b[i]);
            else if (op == "dp3")
                out[i] = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
            else if (op == "rsq")
                out[i] = 1.0f / std::sqrt(std::fabs(a[3]));
            else if (op == "m4x4")
            {
                // Row i is the constant i registers after the named one: with c0, x comes from c0
                // and w from c3. Matrices are therefore stored transposed, one row to a register.
                const Vec4 row = Read(ops[2], i);
                out[i] = a[0] * row[0] + a[1] * row[1] + a[2] * row[2] + a[3] * row[3];
            }
            else
                return false;
        }
        std::string mask;
        bool negate = false;
        int base = -1;
        Vec4* target = Find(ops[0], mask, negate, base);
        if (target == &m_AddressRegister)
        {
            // Rounded to the nearest integer, so an offset that arrives as 11.9999 still addresses
            // 12.
            m_A0 = int(std::floor(out[0] + 0.5f));
            return true;
        }
        if (target == &m_FogRegister)
        {
            // Fog is a single number, taken from the first component whatever the mask says.
            m_Fog = out[0];
            return true;
        }
        if (mask.empty())
            mask = "xyzw";
        for (char m : mask)
        {
            // Components outside the mask keep their earlier values, so a program can build up a
            // register over several instructions.
            const size_t i = std::string("xyzw").find(m);
            (*target)[i] = out[i];
        }
        return true;
    }

    Vec4 m_Zero = {};
    Vec4 m_FogRegister = {};
    Vec4 m_AddressRegister = {};
};

// The 48-byte tree vertex.
struct TreeVertex
{
    // The members lie at offsets 0, 12, 24, 32 and 40 without padding, and the vertex declaration
    // in the test repeats these offsets, so the two must change together.
    float m_Position[3], m_Normal[3], m_Tex0[2], m_Tex1[2], m_Tex2[2];
};

constexpr uint32_t Side = 64;

// The parameter picks the program under test: false for branches, true for leaves. Each test gets
// its own device with a square back buffer of Side pixels.
class stTreeProgramsGLTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        std::string why;
        m_System = pfCreateGLDirect3D(&why);
        if (!m_System)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
        pfD3DPRESENT_PARAMETERS p;
        p.BackBufferWidth = Side;
        p.BackBufferHeight = Side;
        p.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        p.Windowed = true;
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(
            m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, p, device),
            pfD3D_OK);
        // The fixture owns the device from here on; a failed creation has already ended SetUp.
        m_Device.reset(device);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there is no device.
        if (!m_Device)
            return;
        // The stream, shader and declaration are unbound first, so that nothing is released while
        // the device still has it bound.
        m_Device->SetStreamSource(0, nullptr, 0, 0);
        m_Device->SetVertexShader(nullptr);
        m_Device->SetVertexDeclaration(nullptr);
        if (m_Buffer != nullptr)
            m_Device->ReleaseBuffer(m_Buffer);
        if (m_Declaration != nullptr)
            m_Device->ReleaseVertexDeclaration(m_Declaration);
        if (m_Shader != nullptr)
            m_Device->ReleaseShader(m_Shader);
    }
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        pfRenderSurface* back = m_Device->GetBackBuffer(0, 0);
        pfD3DLOCKED_RECT locked;
        if (back == nullptr || back->LockRect(locked, nullptr, pfD3DLOCK_READONLY) != pfD3D_OK)
            return 0xDEADBEEF;
        // Pitch is in bytes and may exceed the width of a row, so the row offset is y times Pitch,
        // divided by 4 for 32-bit pixels.
        const uint32_t pixel = static_cast<const uint32_t*>(locked.pBits)[size_t(y) * uint32_t(locked.Pitch) / 4 + x];
        back->UnlockRect();
        return pixel & 0xFFFFFFu;
    }

    // Declared before the device, so that it is destroyed after it. The raw pointers below belong
    // to the device and are given back in TearDown.
    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
    pfRenderBuffer* m_Buffer = nullptr;
    pfRenderVertexDeclaration* m_Declaration = nullptr;
    pfRenderShader* m_Shader = nullptr;
};

} // namespace

TEST_P(stTreeProgramsGLTest, TheProgramsDrawWhatTheProcessorEvaluates)
{
    const bool leaves = GetParam();
    const char* text = leaves ? stCtrl::LeafVertexProgram : stCtrl::BranchVertexProgram;
    std::string log;
    ASSERT_EQ(m_Device->CreateShaderFromText(text, m_Shader, log), pfD3D_OK) << log;
    // Position, normal and the three texture coordinates are what the evaluator receives as v0,
    // v3, v7, v8 and v9. The last entry, with stream 255 and type 17, ends the list.
    const pfD3DVERTEXELEMENT9 elements[] = {
        {0, 0, pfD3DDECLTYPE_FLOAT3, 0, pfD3DDECLUSAGE_POSITION, 0},
        {0, 12, pfD3DDECLTYPE_FLOAT3, 0, pfD3DDECLUSAGE_NORMAL, 0},
        {0, 24, pfD3DDECLTYPE_FLOAT2, 0, pfD3DDECLUSAGE_TEXCOORD, 0},
        {0, 32, pfD3DDECLTYPE_FLOAT2, 0, pfD3DDECLUSAGE_TEXCOORD, 1},
        {0, 40, pfD3DDECLTYPE_FLOAT2, 0, pfD3DDECLUSAGE_TEXCOORD, 2},
        {255, 0, 17, 0, 0, 0},
    };
    ASSERT_EQ(m_Device->CreateVertexDeclaration(elements, m_Declaration), pfD3D_OK);
    // Room for a single vertex, rewritten for each draw.
    ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof(TreeVertex), pfD3DUSAGE_DYNAMIC | pfD3DUSAGE_WRITEONLY, 0,
                                           pfD3DPOOL_DEFAULT, m_Buffer),
              pfD3D_OK);
    // With neither depth test nor culling, the point's position alone decides whether its pixel is
    // written.
    m_Device->SetRenderState(pfD3DRS_ZENABLE, 0);
    m_Device->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    m_Device->SetRenderState(137, 0);         // no fixed-function lighting
    m_Device->SetRenderState(168, 0xF);       // every colour channel written
    m_Device->SetRenderState(28, 1);          // fog on
    m_Device->SetRenderState(34, 0xFF000000); // black fog
    m_Device->SetTextureStageState(0, pfD3DTSS_COLOROP, pfD3DTOP_SELECTARG1);
    m_Device->SetTextureStageState(0, 2, 0); // COLORARG1 = DIFFUSE
    m_Device->SetVertexShader(m_Shader);
    m_Device->SetVertexDeclaration(m_Declaration);
    m_Device->SetStreamSource(0, m_Buffer, 0, sizeof(TreeVertex));

    // Fixed seeds repeat the same vertices on each run with the same standard library. Adding,
    // removing or reordering a draw changes all the values after it.
    std::mt19937 random(leaves ? 114u : 141u);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    uint32_t checked = 0;
    for (uint32_t n = 0; n < 100; ++n)
    {
        SCOPED_TRACE(n);
        // A new evaluator for each vertex, so that no temporary, address or output is carried
        // over.
        TreeProgramEvaluator e;
        // View × projection (transposed): world x and y over [-12.5, 12.5] onto the target, depth in the middle.
        e.m_Const[0] = {0.08f, 0, 0, 0};
        e.m_Const[1] = {0, 0.08f, 0, 0};
        e.m_Const[2] = {0, 0, 0.001f, 0.5f};
        // This row makes w 1 for a position whose own w is 1, so the division by w changes
        // nothing.
        e.m_Const[3] = {0, 0, 0, 1};
        // Leaf corners, four registers a cluster from c4.
        for (uint32_t r = 4; r < 36; ++r)
            e.m_Const[r] = {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), 0};
        e.m_Const[52] = {uniform(-3, 3), uniform(-3, 3), uniform(0, 2), 0};
        // Four wind matrices near the identity, translation in their last column.
        for (uint32_t m = 0; m < 4; ++m)
            for (uint32_t r = 0; r < 4; ++r)
            {
                Vec4 row = {0, 0, 0, 0};
                row[r] = 1.0f;
                // Only the first three rows are disturbed; the fourth stays 0, 0, 0, 1, so a
                // transformed point keeps its w.
                if (r < 3)
                {
                    for (float& f : row)
                        f += uniform(-0.1f, 0.1f);
                    // Replaces the small noise just added to this column with a translation of up
                    // to half a unit.
                    row[3] = uniform(-0.5f, 0.5f);
                }
                // The matrices fill c54 to c69: the last row of the last one is 54 + 12 + 3 = 69,
                // just below c70.
                e.m_Const[54 + 4 * m + r] = row;
            }
        const float lx = uniform(-1, 1), ly = uniform(-1, 1), lz = uniform(0.2f, 1);
        // Never zero, because z is at least 0.2, so the divisions below are defined.
        const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
        e.m_Const[70] = {uniform(0, 1), 0, 0, 0};
        e.m_Const[71] = {lx / ll, ly / ll, lz / ll, 0};
        e.m_Const[72] = {uniform(0.1f, 0.5f), uniform(0.1f, 0.5f), uniform(0.1f, 0.5f), 1};
        e.m_Const[73] = {uniform(0.2f, 0.5f), uniform(0.2f, 0.5f), uniform(0.2f, 0.5f), 1};
        e.m_Const[74] = {uniform(0.5f, 1), uniform(0.5f, 1), uniform(0.5f, 1), 1};
        e.m_Const[85] = {uniform(0, 5), 1.0f / uniform(10, 40), 0, 1};
        e.m_Const[86] = {1, 1, 1, 1};
        e.m_Const[89] = {uniform(-10, 10), uniform(-10, 10), uniform(0, 10), 1};
        const float scale = uniform(0.5f, 1.5f);
        e.m_Const[90] = {scale, scale, scale, 1};
        TreeVertex v;
        for (int a = 0; a < 3; ++a)
            v.m_Position[a] = uniform(-4, 4);
        const float nx = uniform(-1, 1), ny = uniform(-1, 1), nz = uniform(-1, 1);
        // The lower bound keeps the division defined should all three components come out near
        // zero.
        const float nl = std::max(1e-3f, std::sqrt(nx * nx + ny * ny + nz * nz));
        v.m_Normal[0] = nx / nl, v.m_Normal[1] = ny / nl, v.m_Normal[2] = nz / nl;
        v.m_Tex0[0] = uniform(0, 1), v.m_Tex0[1] = uniform(0, 1);
        // 0, 4, 8 or 12, the offset of one of the four wind matrices from c54.
        v.m_Tex1[0] = float(4 * (random() % 4)), v.m_Tex1[1] = uniform(0, 1);
        // 4 to 35, exactly the registers filled with leaf corners above.
        v.m_Tex2[0] = float(4 + random() % 32), v.m_Tex2[1] = uniform(0.5f, 1.5f);
        e.m_Input[0] = {v.m_Position[0], v.m_Position[1], v.m_Position[2], 1};
        e.m_Input[3] = {v.m_Normal[0], v.m_Normal[1], v.m_Normal[2], 0};
        // Direct3D fills a two-component input up with z 0 and w 1, so the evaluator is given the
        // same.
        e.m_Input[7] = {v.m_Tex0[0], v.m_Tex0[1], 0, 1};
        e.m_Input[8] = {v.m_Tex1[0], v.m_Tex1[1], 0, 1};
        e.m_Input[9] = {v.m_Tex2[0], v.m_Tex2[1], 0, 1};
        ASSERT_TRUE(e.Run(text));

        // The pixel the point covers: Direct3D's viewport mapping of the evaluated position.
        const float sx = (e.m_Pos[0] / e.m_Pos[3] + 1.0f) * 0.5f * float(Side);
        // The y axis turns over, since rows count downwards: an evaluated y of 0.5 lands at (1 -
        // 0.5) * 0.5 * 64 = 16, an x of 0.5 at 48.
        const float sy = (1.0f - e.m_Pos[1] / e.m_Pos[3]) * 0.5f * float(Side);
        // The fractions show how near the point is to a pixel's edge. At 20.95 a small rounding
        // difference on the device could move it into pixel 21, so anything within a tenth of an
        // edge is left out.
        const float fx = sx - std::floor(sx), fy = sy - std::floor(sy);
        if (sx < 1 || sy < 1 || sx >= Side - 1 || sy >= Side - 1 || fx < 0.1f || fx > 0.9f || fy < 0.1f || fy > 0.9f)
            continue; // off the target or too near a pixel's edge to tell its pixel
        ++checked;
        // All the registers are sent, including those left at zero, so device and evaluator work
        // from the same constants.
        for (uint32_t r = 0; r < 96; ++r)
            m_Device->SetShaderConstantF(false, r, e.m_Const[r].data(), 1);
        void* data = nullptr;
        // The discard lock lets the device go on using the contents of an earlier draw; what was
        // in the buffer is lost, so the whole vertex is copied.
        ASSERT_EQ(m_Buffer->Lock(0, 0, data, pfD3DLOCK_DISCARD), pfD3D_OK);
        std::memcpy(data, &v, sizeof(v));
        m_Buffer->Unlock();
        // Cleared for each vertex, so that an earlier point cannot be taken for this one.
        m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        m_Device->BeginScene();
        ASSERT_EQ(m_Device->DrawPrimitive(pfD3DPT_POINTLIST, 0, 1), pfD3D_OK);
        m_Device->EndScene();
        // The evaluated factor can leave the range 0 to 1, while the device blends with a clamped
        // one.
        const float fog = std::clamp(e.m_Fog, 0.0f, 1.0f);
        uint32_t expected = 0;
        // Red is shifted in first and ends in the highest byte, as in the pixel read back. A
        // colour of 0.5 at fog 0.5 gives 63.75, rounded to 64.
        for (int i = 0; i < 3; ++i)
            expected = expected << 8 | uint32_t(std::lround(std::clamp(e.m_D0[i], 0.0f, 1.0f) * fog * 255.0f));
        const uint32_t got = Pixel(uint32_t(sx), uint32_t(sy));
        bool near = true;
        // Each channel may differ by 2, for rounding on the device. The conversion to int keeps a
        // negative difference from wrapping round.
        for (uint32_t shift = 0; shift < 24; shift += 8)
            near = near && std::abs(int(got >> shift & 0xFF) - int(expected >> shift & 0xFF)) <= 2;
        EXPECT_TRUE(near) << std::hex << "0x" << got << " not 0x" << expected << " at " << std::dec << sx << ", " << sy;
    }
    // Skipped vertices prove nothing, so the test fails when fewer than 30 of the 100 were
    // compared.
    EXPECT_GE(checked, 30u) << "enough vertices land on the target";
}

INSTANTIATE_TEST_SUITE_P(BranchesAndLeaves, stTreeProgramsGLTest, testing::Values(false, true));

// The light model the billboard bake uses is the programs' own: for lights and normals of every kind (towards,
// away from and across the light, a multiplier that saturates), the colour both programs compute from
// stTreeLight's constants is stTreeLight::VertexColour, and Shade is twice it.
TEST(stTreeLightTest, TheProgramsLightAsTheTreeLightSays)
{
    struct Case
    {
        const char* m_Name;
        float m_Direction[3];
        float m_Diffuse[3];
        float m_Ambient[3];
        float m_Multiplier;
        float m_Normal[3];
    } const cases[] = {
        {"the controller's default, lit", {0.707f, 0.0f, 0.707f}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, 1.0f, {0.6f, 0, 0.8f}},
        {"facing away", {0.707f, 0.0f, 0.707f}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, 1.0f, {-0.6f, 0, -0.8f}},
        {"across the light", {0, 0, 1}, {1, 0.9f, 0.8f}, {0.3f, 0.2f, 0.4f}, 1.2f, {1, 0, 0}},
        {"a day", {0.3f, -0.4f, 0.866f}, {0.94f, 0.92f, 0.85f}, {0.55f, 0.55f, 0.59f}, 1.2f, {0, -0.6f, 0.8f}},
        {"saturated", {0, 0, 1}, {1, 1, 1}, {1, 1, 1}, 4.0f, {0, 0, 1}},
        {"dark", {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 1.0f, {0, 0, -1}},
    };
    // Three different values, so that exchanged channels would show.
    const float material[3] = {0.5f, 0.72f, 0.35f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        stTreeLight light;
        for (int i = 0; i < 3; ++i)
        {
            light.m_Direction[i] = c.m_Direction[i];
            light.m_Diffuse[i] = c.m_Diffuse[i];
            light.m_Ambient[i] = c.m_Ambient[i];
        }
        light.m_Multiplier = c.m_Multiplier;
        float expected[3], shaded[3];
        light.VertexColour(material, c.m_Normal, expected);
        light.Shade(material, c.m_Normal, shaded);
        // Both programs get the same light, material and normal, and must agree with the one
        // expected colour.
        for (const char* text : {stCtrl::BranchVertexProgram, stCtrl::LeafVertexProgram})
        {
            TreeProgramEvaluator e;
            // The wind matrices become identities, so the normal is not turned before it is lit.
            // The diagonal is enough, as the constants start at zero.
            for (uint32_t m = 0; m < 4; ++m)
                for (uint32_t r = 0; r < 4; ++r)
                    e.m_Const[54 + 4 * m + r][r] = 1.0f;
            // Fills c71 to c73 through the light itself, so its packing of the constants is tested
            // along with the formula.
            light.VertexConstants(e.m_Const[71].data(), e.m_Const[72].data(), e.m_Const[73].data());
            e.m_Const[74] = {material[0], material[1], material[2], 1};
            e.m_Const[85] = {0, 0, 0, 1};
            e.m_Const[90] = {1, 1, 1, 1};
            e.m_Input[0] = {1, 2, 3, 1};
            e.m_Input[3] = {c.m_Normal[0], c.m_Normal[1], c.m_Normal[2], 0};
            // Points the leaf program at c4, which is zero here; the position does not matter, as
            // only the colour is compared.
            e.m_Input[9] = {4, 1, 0, 1};
            ASSERT_TRUE(e.Run(text));
            for (int i = 0; i < 3; ++i)
            {
                // The raw output may exceed 1 under a strong light, while VertexColour's result is
                // already limited, so the output is clamped before the comparison.
                EXPECT_NEAR(std::clamp(e.m_D0[i], 0.0f, 1.0f), expected[i], 1e-5f) << "channel " << i;
                // Doubling stops at 1: a vertex colour of 0.3 shades to 0.6, one of 0.7 to 1.
                EXPECT_NEAR(shaded[i], std::min(1.0f, 2.0f * expected[i]), 1e-6f) << "channel " << i;
            }
        }
    }
    // The controller hands the same constants on: its light is the model's default until the frame sets its own.
    const stTreeLight standard;
    EXPECT_FLOAT_EQ(standard.m_Ambient[0], 128.0f / 255.0f);
    float c71[4], c72[4], c73[4];
    standard.VertexConstants(c71, c72, c73);
    // Half the ambient of 128/255. The constants carry half the light, which the doubling in Shade
    // brings back.
    EXPECT_FLOAT_EQ(c72[0], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c73[0], 0.5f);
    // The direction's fourth component must be zero, as it is in the random constants of the
    // drawing test.
    EXPECT_FLOAT_EQ(c71[3], 0.0f);
}
