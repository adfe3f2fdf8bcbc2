// stCtrl: the tree programs and the passes of the branch and leaf shaders, the leaf blend, the shadow constant.
#include "stCtrl.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgShadowMapCtrl.h"
#include "qkProbaseScope.h"
#include "shdBank.h"
#include "shdPass.h"
#include "shdShader.h"

#include <algorithm>

namespace {

// Header and instructions 1 to 7 of both vertex programs: texture coordinates, the sway through the vertex's
// wind matrix, weighted by its wind weight.
#define ST_PROGRAM_HEADER                                                                                              \
    "vs.1.1\n"                                                                                                         \
    "dcl_position v0\n"                                                                                                \
    "dcl_normal v3\n"                                                                                                  \
    "dcl_texcoord0 v7\n"                                                                                               \
    "dcl_texcoord1 v8\n"                                                                                               \
    "dcl_texcoord2 v9\n"

// Instructions 12 to 26 of both: the fog factor from the distance to the eye, then the colour lit by one
// direction light: max(0, N·L)·diffuse + max(0, 1 − N·L)·ambient, both times the material's diffuse.
#define ST_PROGRAM_FOG_AND_LIGHT                                                                                       \
    "dp3 r1, r1, r1\n"                                                                                                 \
    "rsq r1.w, r1.x\n"                                                                                                 \
    "mul r1.x, r1.x, r1.w\n"                                                                                           \
    "sub r1.x, r1.x, c[85].x\n"                                                                                        \
    "mul r1.x, r1.x, c[85].y\n"                                                                                        \
    "max r1.x, r1.x, c[85].z\n"                                                                                        \
    "add oFog, c[85].w, -r1.x\n"                                                                                       \
    "mov r1, c[74]\n"                                                                                                  \
    "mul r5, c[73], r1\n"                                                                                              \
    "mul r4, c[72], r1\n"                                                                                              \
    "dp3 r2.x, v3, c[71]\n"                                                                                            \
    "add r2.y, c[72].w, -r2.x\n"                                                                                       \
    "max r2.xy, r2.xy, c[71].ww\n"                                                                                     \
    "mul r0, r2.x, r5\n"                                                                                               \
    "mad oD0, r2.y, r4, r0\n"

// Direct3D's render states, texture-stage states and arguments that the passes set.
enum : uint32_t
{
    // These are Direct3D's own numbers and must not be renumbered. Values repeat between groups:
    // 24 is RS_ALPHAREF as a render state but TSS_TEXTURETRANSFORMFLAGS as a texture-stage state,
    // so each belongs with its own setter.
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_ALPHATESTENABLE = 15,
    RS_CULLMODE = 22,
    TSS_TEXCOORDINDEX = 11,
    TSS_TEXTURETRANSFORMFLAGS = 24,
    CMP_GREATER = 5,
    CMP_GREATEREQUAL = 7,
    CULL_NONE = 1,
    CULL_CW = 2,
    TOP_SELECTARG1 = 2,
    TOP_MODULATE2X = 5,
    TA_DIFFUSE = 0,
    TA_TEXTURE = 2,
    PixelShader11 = 0xFFFF0101u,
};

// Decides for vertex and pixel programs alike. Without an engine it answers false, and the passes
// are built for the fixed pipeline.
bool CtrlHasPixelShaders()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetPixelShaderVersion() >= PixelShader11;
}

bool OnRenderPath0()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetShadowMapCtrl().IsRenderPath0();
}

boost::shared_ptr<shdShader> NewShaderObject()
{
    if (shdBank* bank = shdBank::GetEngineBank())
        return bank->CreateDefaultShaderObject();
    // With no engine bank a temporary one makes the object; the bank is gone after this statement,
    // and the shared pointer keeps the shader.
    return shdBank().CreateDefaultShaderObject();
}

boost::shared_ptr<shdPass> NewPass()
{
    return qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
}

// The normal passes' stage 0: colour = texture × diffuse × 2, alpha = texture.
void NormalStage(shdPass& pass)
{
    // The doubling makes a diffuse of 0.5 neutral: texture 0.6 * 0.5 * 2 = 0.6. The leaf pixel
    // program repeats this with mul_x2, so both ways of drawing agree in brightness.
    pass.SetColorOp(0, TOP_MODULATE2X, TA_TEXTURE, TA_DIFFUSE);
    // SELECTARG1 takes the texture's alpha alone; the diffuse argument is ignored.
    pass.SetAlphaOp(0, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE);
}

// A shadow pass: alpha test greater than 4, no blending; on rendering path 0 the distance pixel program; the
// vertex program of the normal pass when it has one.
boost::shared_ptr<shdPass> ShadowPass(const char* vertexProgram, bool cull)
{
    boost::shared_ptr<shdPass> pass = NewPass();
    pass->SetRenderState(RS_ALPHABLENDENABLE, 0);
    pass->SetRenderState(RS_ALPHATESTENABLE, 1);
    pass->SetRenderState(RS_ALPHAFUNC, CMP_GREATER);
    // Alpha 4 is dropped and 5 is kept.
    pass->SetRenderState(RS_ALPHAREF, 4);
    if (!cull)
        pass->SetRenderState(RS_CULLMODE, CULL_NONE);
    // This program writes a distance in place of the texture's colour and alpha, so the alpha test
    // can no longer see the holes in the texture; the program cuts them itself with texkill.
    if (OnRenderPath0())
        pass->SetPixelShader(qkString("stShadowMapPixelShader"), stCtrl::ShadowMapPixelShaderText);
    // The shadow must sway as the tree does, so it uses the same vertex program as the normal
    // pass.
    if (vertexProgram != nullptr)
        pass->SetVertexShader(vertexProgram);
    pass->ResetTexCoordIndices();
    return pass;
}

} // namespace

// The sway is the difference between the vertex moved by its wind matrix and the vertex at rest,
// times v8.y and c86.x. With rest 10, moved 14 and a weight of 0.5 * 1 the vertex lands at 12;
// weight 0 leaves it still. Scale c90 and position c52 come after that: scale 2 and position 100
// give 124. Fog needs r1 to hold the vector from the eye in c89, so that subtraction comes last
// before the shared part.
const char* const stCtrl::BranchVertexProgram = ST_PROGRAM_HEADER "mov oT0.xy, v7\n"
                                                                  "mov oT1.xy, v9\n"
                                                                  "mov a0.x, v8.x\n"
                                                                  "m4x4 r1, v0, c[54+a0.x]\n"
                                                                  "sub r2, r1, v0\n"
                                                                  "mul r3.x, v8.y, c[86].x\n"
                                                                  "mad r1, r2, r3.x, v0\n"
                                                                  "mul r2, c[90], r1\n"
                                                                  "add r2, c[52], r2\n"
                                                                  "m4x4 oPos, r2, c[0]\n"
                                                                  "sub r1, r2, c[89]\n" ST_PROGRAM_FOG_AND_LIGHT;

// Sways like the branch program, then moves the vertex to its leaf corner. The address register is
// loaded twice: first with the wind matrix offset, then with the number of the constant that holds
// the corner offset, so the second load must follow the m4x4. The corner is added after the sway
// but before the tree's scale: offset 2 * v9.y 1.5 = 3, and scale 2 makes it 6.
const char* const stCtrl::LeafVertexProgram = ST_PROGRAM_HEADER "mov oT0.xy, v7\n"
                                                                "mov oT1.xy, v7\n"
                                                                "mov a0.x, v8.x\n"
                                                                "m4x4 r1, v0, c[54+a0.x]\n"
                                                                "sub r2, r1, v0\n"
                                                                "mul r3.x, v8.y, c[86].x\n"
                                                                "mad r0, r2, r3.x, v0\n"
                                                                "mov a0.x, v9.x\n"
                                                                "mul r1, c[a0.x], v9.y\n"
                                                                "add r0, r1, r0\n"
                                                                "mul r0, c[90], r0\n"
                                                                "add r0, c[52], r0\n"
                                                                "m4x4 oPos, r0, c[0]\n"
                                                                "sub r1, r0, c[89]\n" ST_PROGRAM_FOG_AND_LIGHT;

// c0 mixes the two textures: at 0.25 the colour is a quarter of t1 and three quarters of t0. Alpha
// comes from t0 alone, so the blend does not move the outline of the leaves. SetLeafBlend loads
// c0.
const char* const stCtrl::LeavesPixelShaderText = "ps.1.1\n"
                                                  "tex t0\n"
                                                  "tex t1\n"
                                                  "lrp r0, c0, t1, t0\n"
                                                  "mul_x2 r0, r0, v0\n"
                                                  "mov r0.a, t0.a\n";

// Each component of r0 becomes alpha - 0.04, and texkill drops the pixel when it is negative:
// alpha 0.03 goes, 0.05 stays. The output is c1, which is not defined here;
// SetupATIShadowConstants has to load it before each tree is drawn.
const char* const stCtrl::ShadowMapPixelShaderText = "ps.2.0\n"
                                                     "def c0, 1.0, -0.04, 0.0, 0.0\n"
                                                     "dcl t0.rg\n"
                                                     "dcl_2d s0\n"
                                                     "texld r1, t0, s0\n"
                                                     "mad r0, c0.r, r1.a, c0.g\n"
                                                     "mov oC0, c1\n"
                                                     "texkill r0\n";

void stCtrl::BuildBranchShader()
{
    qkPROBASE_SCOPE("stCtrl::BuildBranchShader");
    // The technique read here fixes which passes exist until the shader is built again.
    const stEShadowTech tech = m_ShadowTech;
    const bool programs = CtrlHasPixelShaders();
    m_BranchShader = NewShaderObject();
    if (!m_BranchShader)
        return;
    boost::shared_ptr<shdPass> normal = NewPass();
    normal->SetRenderState(RS_FOGENABLE, 1);
    normal->SetRenderState(RS_ALPHABLENDENABLE, 0);
    normal->SetRenderState(RS_ALPHATESTENABLE, 1);
    normal->SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    normal->SetRenderState(RS_ALPHAREF, 0);
    // Applies to the branches; RenderBranchAndFronds turns culling off before the fronds.
    normal->SetRenderState(RS_CULLMODE, CULL_CW);
    NormalStage(*normal);
    if (programs)
    {
        normal->SetVertexShader(BranchVertexProgram);
        normal->ResetTexCoordIndices();
    }
    else
    {
        // In the fixed pipeline stage 0 reads coordinate set 0 directly, with no texture
        // transform.
        normal->SetTextureStageState(0, TSS_TEXCOORDINDEX, 0);
        normal->SetTextureStageState(0, TSS_TEXTURETRANSFORMFLAGS, 0);
    }
    // The normal pass is added first because BeginPass finds the passes by index: 0 normal, 1
    // shadow.
    m_BranchShader->AddPass(normal);
    if (tech != stEShadowTech_NONE)
        m_BranchShader->AddPass(ShadowPass(programs ? BranchVertexProgram : nullptr, true));
}

void stCtrl::BuildLeafShader()
{
    qkPROBASE_SCOPE("stCtrl::BuildLeafShader");
    const stEShadowTech tech = m_ShadowTech;
    const bool programs = CtrlHasPixelShaders();
    m_LeafShader = NewShaderObject();
    if (!m_LeafShader)
        return;
    boost::shared_ptr<shdPass> normal = NewPass();
    normal->SetRenderState(RS_FOGENABLE, 1);
    normal->SetRenderState(RS_ALPHABLENDENABLE, 0);
    normal->SetRenderState(RS_ALPHATESTENABLE, 1);
    normal->SetRenderState(RS_ALPHAFUNC, CMP_GREATER);
    // Leaves are drawn from both sides, in the shadow pass as well, which is why that pass is made
    // with cull false.
    normal->SetRenderState(RS_CULLMODE, CULL_NONE);
    NormalStage(*normal);
    if (programs)
    {
        normal->SetVertexShader(LeafVertexProgram);
        normal->ResetTexCoordIndices();
        normal->SetPixelShader(qkString("LeavesPixelShader"), LeavesPixelShaderText);
    }
    m_LeafShader->AddPass(normal);
    // SetLeafBlend writes to pass 0 of the finished shader, so it can run only after AddPass. The
    // new pass has not yet been given c0, which the pixel program reads.
    if (programs)
        SetLeafBlend(m_LeafBlend);
    // Only ACCURATE draws the leaves themselves into the shadow; for FAST, RenderLeaves goes to
    // the sprites and asks for no such pass.
    if (tech == stEShadowTech_ACCURATE)
        m_LeafShader->AddPass(ShadowPass(programs ? LeafVertexProgram : nullptr, false));
}

void stCtrl::SetLeafBlend(float x)
{
    // The stored value is the one given, so that building the leaf shader again loads the same blend.
    m_LeafBlend = x;
    // A smooth step with flat ends: 0 gives 0, 0.25 gives 0.0625 * 2.5 = 0.15625, 0.5 gives 0.5
    // and 1 gives 1. Nothing is clamped, so x is expected within 0..1; 2 would give -4.
    const float v = x * x * (3.0f - 2.0f * x);
    const float constant[4] = {v, v, v, v};
    // Before the shader is built only the value is stored, and BuildLeafShader loads it later.
    if (m_LeafShader)
        if (shdPass* pass = m_LeafShader->GetPass(0))
            pass->SetPixelShaderConstant(0, constant);
}

void stCtrl::SetupATIShadowConstants(bool shadowPass, const float* eye, const float* position)
{
    qkPROBASE_SCOPE("SetupATIShadowConstants");
    // Only the distance program of rendering path 0 reads this constant. OnRenderPath0 is also
    // false without an engine, so the engine pointer below can be used without a test.
    if (!shadowPass || !OnRenderPath0())
        return;
    float d = 0.0f;
    // The distance stays squared, with no root taken: a tree 3 and 4 units away on two axes gives
    // 25. Whatever compares with the shadow map has to use squared distances too.
    for (int a = 0; a < 3; ++a)
        d += (position[a] - eye[a]) * (position[a] - eye[a]);
    const float constant[4] = {d, d, d, d};
    qgEngineDx::Get()->GetDevice().SetShaderConstantF(true, 1, constant, 1);
}

void stCtrl::SetShadowTextureMatrix(const float* matrix16)
{
    // Null only clears the flag and leaves the old matrix in place, so the matrix counts only
    // while the flag is set. RenderLowDetail hands both on together.
    m_HasShadowTextureMatrix = matrix16 != nullptr;
    if (matrix16 != nullptr)
        std::copy(matrix16, matrix16 + 16, m_ShadowTextureMatrix);
}
