// qgShape3D: the engine's drawer of debugging shapes in the 3-D scene: lines, cubes, boxes and solids.
#include "qgShape3D.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "qgDrawRecord.h"
#include "qgEngineBank.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qmBox3f.h"
#include "qmMatrix.h"
#include "qmSphere.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The RS_ values below are Direct3D 9's own render state numbers, handed straight to the device,
// so they can't be renumbered freely.
constexpr float s_Pi = 3.14159265358979f;
// The device states the passes set.
constexpr uint32_t RS_ZENABLE = 7, RS_FILLMODE = 8, RS_ZWRITEENABLE = 14, RS_ALPHATESTENABLE = 15, RS_SRCBLEND = 19,
                   RS_DESTBLEND = 20, RS_CULLMODE = 22, RS_ALPHAFUNC = 25, RS_ALPHABLENDENABLE = 27, RS_FOGENABLE = 28,
                   RS_SPECULARENABLE = 29, RS_STENCILENABLE = 52, RS_TEXTUREFACTOR = 60, RS_CLIPPING = 136,
                   RS_LIGHTING = 137, RS_COLORVERTEX = 141, RS_DIFFUSEMATERIALSOURCE = 145,
                   RS_SPECULARMATERIALSOURCE = 146, RS_AMBIENTMATERIALSOURCE = 147, RS_EMISSIVEMATERIALSOURCE = 148,
                   RS_VERTEXBLEND = 151, RS_CLIPPLANEENABLE = 152, RS_INDEXEDVERTEXBLENDENABLE = 167,
                   RS_COLORWRITEENABLE = 168;
// These too are Direct3D 9 numbers: the stage state names here, then the sampler states, texture
// operations, arguments, blend factors and primitive types that go with them.
constexpr uint32_t TSS_COLOROP = 1, TSS_COLORARG1 = 2, TSS_COLORARG2 = 3, TSS_ALPHAOP = 4, TSS_ALPHAARG1 = 5,
                   TSS_ALPHAARG2 = 6;
constexpr uint32_t SAMP_ADDRESSU = 1, SAMP_ADDRESSV = 2, ADDRESS_CLAMP = 3;
constexpr uint32_t TOP_DISABLE = 1, TOP_SELECTARG1 = 2, TOP_SELECTARG2 = 3, TOP_MODULATE = 4;
// WRITE_RGB is the bits for red, green and blue (1 + 2 + 4); with the alpha bit left out, a pass
// that sets it leaves the target's alpha alone.
constexpr uint32_t TA_DIFFUSE = 0, TA_TEXTURE = 2, TA_TFACTOR = 3, WRITE_RGB = 7;
constexpr uint32_t BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRCALPHA = 5, BLEND_INVSRCALPHA = 6;
constexpr uint32_t CULL_NONE = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3, CMP_GREATEREQUAL = 7;
constexpr uint32_t s_BufferVertices = qgShape3D::BUFFER_VERTICES;
// The triangle buffer is rewritten in pieces of whole triangles.
constexpr uint32_t s_TrianglePiece = s_BufferVertices - s_BufferVertices % 3;
constexpr uint32_t PT_LINESTRIP = 3, PT_TRIANGLELIST = 4, PT_TRIANGLESTRIP = 5;
constexpr uint32_t s_QuadMask = 0x10121; // position, colour, one set of two texture coordinates

// A packed colour as four floats red, green, blue, alpha.
void ColourToFloats(uint32_t colour, float* out)
{
    // The packed order is alpha, red, green, blue from the top byte down: 0x80FF0000 gives 1, 0, 0
    // and an alpha of 128/255, about 0.5.
    out[0] = float((colour >> 16) & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float(colour & 0xFF) / 255.0f;
    out[3] = float(colour >> 24) / 255.0f;
}

// Hands the record to the engine, or drops it when there is no engine. The drawing methods call
// this before they test the vertex buffers, so a shape is recorded even when nothing can be drawn.
void Record(const qgDrawRecord& record)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RecordDraw(record);
}

// Looks at the alpha byte alone: 0x00FFFFFF counts as invisible, 0x01000000 as visible.
// DrawBoxFigure uses it to leave out the faces or the edges.
bool IsVisible(uint32_t colour)
{
    return (colour >> 24) != 0;
}

// Splits a quad along its a-c diagonal: corners 0, 1, 2, 3 give the triangles 0 1 2 and 0 2 3. The
// corners must follow each other around the quad, and both triangles keep that winding.
void AddQuad(qgShape3D::Mesh& mesh, uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    mesh.m_Indices.insert(mesh.m_Indices.end(), {a, b, c, a, c, d});
}

// The sphere of radius 1 about the origin: the poles on the Z axis, a ring of slices vertices at each inner
// stack; every normal is the position.
qgShape3D::Mesh MakeSphere(uint32_t slices, uint32_t stacks)
{
    // Needs at least two stacks, so that there is a ring between the poles, and few enough
    // vertices for 16-bit indices. With 8 slices and 8 stacks there are 2 + 7 * 8 = 58 vertices
    // and 112 triangles.
    qgShape3D::Mesh mesh;
    mesh.m_Positions.push_back(P3f(0.0f, 0.0f, 1.0f));
    // Stacks 0 and stacks are the poles, a single vertex each, so the loop covers the inner rings
    // alone.
    for (uint32_t stack = 1; stack < stacks; ++stack)
    {
        const float theta = s_Pi * float(stack) / float(stacks);
        for (uint32_t slice = 0; slice < slices; ++slice)
        {
            const float phi = 2.0f * s_Pi * float(slice) / float(slices);
            mesh.m_Positions.push_back(
                P3f(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)));
        }
    }
    mesh.m_Positions.push_back(P3f(0.0f, 0.0f, -1.0f));
    mesh.m_Normals = mesh.m_Positions;
    const uint16_t bottom = uint16_t(mesh.m_Positions.size() - 1);
    // Index of a ring vertex; the 1 skips the upper pole. The modulo closes the ring: with 8
    // slices, ring(1, 8) is vertex 1 again, so no seam vertices are duplicated.
    auto ring = [slices](uint32_t stack, uint32_t slice) {
        return uint16_t(1 + (stack - 1) * slices + slice % slices);
    };
    // The two fans at the poles. The lower one takes its ring vertices in reverse order, so that
    // its triangles also run counter-clockwise seen from outside.
    for (uint32_t slice = 0; slice < slices; ++slice)
    {
        mesh.m_Indices.insert(mesh.m_Indices.end(), {uint16_t(0), ring(1, slice), ring(1, slice + 1)});
        mesh.m_Indices.insert(mesh.m_Indices.end(), {bottom, ring(stacks - 1, slice + 1), ring(stacks - 1, slice)});
    }
    // The bands between neighbouring inner rings; with two stacks there is one ring and this loop
    // adds nothing.
    for (uint32_t stack = 1; stack + 1 < stacks; ++stack)
        for (uint32_t slice = 0; slice < slices; ++slice)
            AddQuad(mesh, ring(stack, slice), ring(stack + 1, slice), ring(stack + 1, slice + 1),
                    ring(stack, slice + 1));
    return mesh;
}

// The torus about the Z axis: a tube of radius inner around the circle of radius outer.
qgShape3D::Mesh MakeTorus(float inner, float outer, uint32_t sides, uint32_t rings)
{
    // The vertices lie ring after ring, sides of them in each, so the total is sides * rings; 4
    // sides and 16 rings give 64 vertices and 128 triangles.
    qgShape3D::Mesh mesh;
    for (uint32_t ring = 0; ring < rings; ++ring)
    {
        const float phi = 2.0f * s_Pi * float(ring) / float(rings);
        const P3f axis(std::cos(phi), std::sin(phi), 0.0f);
        for (uint32_t side = 0; side < sides; ++side)
        {
            const float theta = 2.0f * s_Pi * float(side) / float(sides);
            // The normal turns in the plane spanned by the outward direction and Z, and has length
            // 1; the position is the tube's centre plus inner times that normal. With inner 0.05
            // and outer 0.55 the torus reaches from 0.5 to 0.6 off the axis.
            const P3f normal = axis * std::cos(theta) + P3f(0.0f, 0.0f, std::sin(theta));
            mesh.m_Positions.push_back(axis * outer + normal * inner);
            mesh.m_Normals.push_back(normal);
        }
    }
    // Both directions wrap, so the last ring joins the first and the last side joins side 0
    // without duplicate vertices.
    auto at = [sides, rings](uint32_t ring, uint32_t side) { return uint16_t((ring % rings) * sides + side % sides); };
    for (uint32_t ring = 0; ring < rings; ++ring)
        for (uint32_t side = 0; side < sides; ++side)
            AddQuad(mesh, at(ring, side), at(ring + 1, side), at(ring + 1, side + 1), at(ring, side + 1));
    return mesh;
}

// The unit box about the origin: four vertices a face, so that each face has its own normal.
qgShape3D::Mesh MakeBox()
{
    qgShape3D::Mesh mesh;
    const P3f normals[6] = {P3f(1, 0, 0), P3f(-1, 0, 0), P3f(0, 1, 0), P3f(0, -1, 0), P3f(0, 0, 1), P3f(0, 0, -1)};
    for (const P3f& n : normals)
    {
        // Two directions across the face, so that the corners run counter-clockwise seen from outside.
        const P3f u = std::fabs(n.z) > 0.5f ? P3f(1, 0, 0) : P3f(0, 0, 1);
        // As v is n x u, u x v points back along n, which gives the outward winding. For n =
        // (1,0,0), u is (0,0,1) and v is (0,-1,0). The choice of u above keeps it at right angles
        // to n, so v can't vanish.
        const P3f v = n.Cross(u);
        // Taken before the corners are pushed: it is the index of this face's first vertex, 0, 4,
        // 8 and so on up to 20.
        const uint16_t first = uint16_t(mesh.m_Positions.size());
        const P3f corners[4] = {n * 0.5f - u * 0.5f - v * 0.5f, n * 0.5f + u * 0.5f - v * 0.5f,
                                n * 0.5f + u * 0.5f + v * 0.5f, n * 0.5f - u * 0.5f + v * 0.5f};
        for (const P3f& corner : corners)
        {
            mesh.m_Positions.push_back(corner);
            mesh.m_Normals.push_back(n);
        }
        AddQuad(mesh, first, uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 3));
    }
    return mesh;
}

// The cylinder along Z from -length/2 to length/2: the side with outward normals, and two caps.
qgShape3D::Mesh MakeCylinder(float radius, float length, uint32_t slices)
{
    qgShape3D::Mesh mesh;
    const float h = length * 0.5f;
    // Each slice adds two side vertices, the lower at index 2 * slice and the upper just after it;
    // the index loop below relies on this pairing.
    for (uint32_t slice = 0; slice < slices; ++slice)
    {
        const float phi = 2.0f * s_Pi * float(slice) / float(slices);
        const P3f n(std::cos(phi), std::sin(phi), 0.0f);
        mesh.m_Positions.push_back(n * radius + P3f(0, 0, -h));
        mesh.m_Positions.push_back(n * radius + P3f(0, 0, h));
        mesh.m_Normals.push_back(n);
        mesh.m_Normals.push_back(n);
    }
    // The modulo joins the last slice to the first: with 12 slices, slice 11 has a = 22 and b = 0.
    for (uint32_t slice = 0; slice < slices; ++slice)
    {
        const uint16_t a = uint16_t(2 * slice);
        const uint16_t b = uint16_t(2 * ((slice + 1) % slices));
        AddQuad(mesh, a, b, uint16_t(b + 1), uint16_t(a + 1));
    }
    // The caps get rim vertices of their own, since the side's share the positions but have
    // normals pointing outward rather than along Z. With 12 slices the side takes vertices 0 to 23
    // and the caps' centres are 24 and 37.
    for (int cap = 0; cap < 2; ++cap)
    {
        const float z = cap == 0 ? -h : h;
        const P3f n(0.0f, 0.0f, cap == 0 ? -1.0f : 1.0f);
        const uint16_t centre = uint16_t(mesh.m_Positions.size());
        mesh.m_Positions.push_back(P3f(0, 0, z));
        mesh.m_Normals.push_back(n);
        for (uint32_t slice = 0; slice < slices; ++slice)
        {
            const float phi = 2.0f * s_Pi * float(slice) / float(slices);
            mesh.m_Positions.push_back(P3f(std::cos(phi) * radius, std::sin(phi) * radius, z));
            mesh.m_Normals.push_back(n);
        }
        for (uint32_t slice = 0; slice < slices; ++slice)
        {
            // The rim starts one past the centre. The lower cap swaps a and b below, because it is
            // seen from the other side.
            const uint16_t a = uint16_t(centre + 1 + slice);
            const uint16_t b = uint16_t(centre + 1 + (slice + 1) % slices);
            if (cap == 0)
                mesh.m_Indices.insert(mesh.m_Indices.end(), {centre, b, a});
            else
                mesh.m_Indices.insert(mesh.m_Indices.end(), {centre, a, b});
        }
    }
    return mesh;
}

} // namespace

// Shared by all instances. Null means that Built just marks a pass and calls nobody.
qgShape3D::ShaderMaker qgShape3D::s_ShaderMaker = nullptr;

// Prepares the geometry on the processor side; the passes and vertex buffers are made by Init. The
// sphere has radius 1 and the box edge 1, which lets the drawing methods use a radius or a box
// size directly as the scale.
qgShape3D::qgShape3D()
    : m_Sphere(MakeSphere(8, 8)), m_Torus(MakeTorus(0.05f, 0.55f, 4, 16)), m_Box(MakeBox()),
      m_Cylinder(MakeCylinder(1.0f, 1.0f, 12)), m_Light(std::make_unique<lgtLightMdl>())
{
    // Room for the longest lists DrawBoxFigure builds: an outline of 10 points and 6 faces of 6
    // vertices.
    m_Outline.reserve(10);
    m_Triangles.reserve(36);
}

// The device buffers. Init fills m_Line and m_Triangle together or leaves m_Buffers null, so code
// that has tested m_Buffers may use both without another test. m_Quad stays empty until the first
// textured quad is drawn.
struct qgShape3D::Buffers
{
    qgVBCtrl::Ref m_Line;
    qgVBCtrl::Ref m_Triangle;
    qgVBCtrl::Ref m_Quad;
};

// The light's release hook takes it out of the device's lists.
qgShape3D::~qgShape3D() = default;

void qgShape3D::SetShaderMaker(ShaderMaker maker)
{
    s_ShaderMaker = maker;
}

// Null before Init has succeeded in making the buffers, and again after an Init that could not.
const qgVBDx* qgShape3D::GetLineBuffer() const
{
    return m_Buffers ? m_Buffers->m_Line.get() : nullptr;
}

const qgVBDx* qgShape3D::GetTriangleBuffer() const
{
    return m_Buffers ? m_Buffers->m_Triangle.get() : nullptr;
}

const qgVBDx* qgShape3D::GetQuadBuffer() const
{
    return m_Buffers ? m_Buffers->m_Quad.get() : nullptr;
}

// Sets up the passes and materials first, which needs no engine, then the vertex buffers, which
// do. It may be called again: the earlier shaders, passes and buffers are dropped and made anew.
void qgShape3D::Init()
{
    // New passes: the shader objects made from the old ones are let go.
    for (uint32_t i = 0; i < SHADER_COUNT; ++i)
    {
        m_Shaders[i] = AdoptedShader();
        m_Passes[i] = shdStateSet();
        m_Materials[i] = pfD3DMATERIAL9();
        // The quad pass stays unbuilt after Init; DrawTexturedQuad builds it together with its
        // buffer.
        m_Built[i] = false;
    }
    shdStateSet& line = m_Passes[LINE_SHADER];
    line.SetRenderState(RS_COLORWRITEENABLE, WRITE_RGB);
    line.SetRenderState(RS_ALPHABLENDENABLE, 1);
    line.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    line.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    line.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    line.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
    line.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    line.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
    // Without lighting the vertex colour reaches stage 0 unchanged, so the lines show the colour
    // they are given and blend by its alpha.
    line.SetRenderState(RS_LIGHTING, 0);

    shdStateSet& solid = m_Passes[SOLID_SHADER];
    solid.SetRenderState(RS_COLORWRITEENABLE, WRITE_RGB);
    solid.SetRenderState(RS_LIGHTING, 1);
    // Source 0 is the material. Together with the colour vertex state switched off below, this
    // makes the solid pass ignore the white vertices that DrawMesh streams.
    for (uint32_t source :
         {RS_DIFFUSEMATERIALSOURCE, RS_SPECULARMATERIALSOURCE, RS_AMBIENTMATERIALSOURCE, RS_EMISSIVEMATERIALSOURCE})
        solid.SetRenderState(source, 0);
    solid.SetRenderState(RS_COLORVERTEX, 0);
    // Stage 0 selects the lit colour: with the texture argument (the stage's default) and no texture bound the
    // solids would be drawn flat, unlit.
    solid.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    solid.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
    solid.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    solid.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
    solid.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    // One and zero: the source replaces what is in the target, should blending be on.
    solid.SetRenderState(RS_SRCBLEND, BLEND_ONE);
    solid.SetRenderState(RS_DESTBLEND, BLEND_ZERO);

    // The material: black, but for its diffuse colour, magenta.
    m_SolidMaterial = pfD3DMATERIAL9();
    // The values follow Direct3D 9's material layout: diffuse at 0 to 3, ambient at 4, specular at
    // 8, emissive at 12 and the power at 16. Here red, blue and the diffuse alpha are set.
    m_SolidMaterial.Values[0] = 1.0f;
    m_SolidMaterial.Values[2] = 1.0f;
    m_SolidMaterial.Values[3] = 1.0f;
    m_Materials[SOLID_SHADER] = m_SolidMaterial;
    m_Materials[WIRE_SHADER] = m_SolidMaterial;

    // A copy of the solid pass, so it has to come after the last of the solid's states; a state
    // added to the solid pass below this point would be missing from the wire pass.
    m_Passes[WIRE_SHADER] = solid;
    m_Passes[WIRE_SHADER].SetRenderState(RS_CULLMODE, CULL_NONE);
    m_Passes[WIRE_SHADER].SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    for (uint32_t i : {LINE_SHADER, SOLID_SHADER, WIRE_SHADER})
        m_Built[i] = true;
    // The shader bank makes the objects of the passes built so far when it starts.
    const ShaderMaker maker = s_ShaderMaker;
    // The maker is put aside while the lit and blend passes are built, so that Built doesn't call
    // it for them, and is put back afterwards for passes built later, such as the quad's.
    s_ShaderMaker = nullptr;
    BuildLitShader();
    BuildBlendShader();
    s_ShaderMaker = maker;

    // This lets go of the quad's buffer too, so the next textured quad makes it and its pass
    // again. The write position returns to 0 with the new line buffer, whose first lock then
    // discards.
    m_Buffers.reset();
    m_WritePosition = 0;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    constexpr uint32_t usage = qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY;
    // Filled locally and moved into m_Buffers at the very end: if either buffer can't be made,
    // m_Buffers stays null and the drawing methods just record.
    auto buffers = std::make_unique<Buffers>();
    buffers->m_Line = engine->GetVBCtrl().CreateVB(s_BufferVertices, usage, 0x21, PT_LINESTRIP);
    // The triangles carry normals as well, for the lit solids.
    buffers->m_Triangle = engine->GetVBCtrl().CreateVB(s_BufferVertices, usage, 0x31, PT_TRIANGLELIST);
    if (!buffers->m_Line || !buffers->m_Triangle)
        return;
    // The buffers come back locked over their whole length.
    buffers->m_Line->Unlock();
    buffers->m_Triangle->Unlock();
    m_Buffers = std::move(buffers);
}

// Ends the build of one pass. The object adopted for the old pass is dropped and the mark set
// before the maker runs, so that a shader adopted during the call isn't wiped out afterwards.
void qgShape3D::Built(uint32_t index)
{
    m_Shaders[index] = AdoptedShader();
    m_Built[index] = true;
    if (s_ShaderMaker != nullptr)
        s_ShaderMaker(*this, index);
}

// The pass for lit meshes. The colour is the lit vertex colour times the texture factor, and the
// alpha is the factor's own, so DrawMesh tints a mesh by setting that one state.
void qgShape3D::BuildLitShader()
{
    shdStateSet& pass = m_Passes[LIT_SHADER] = shdStateSet();
    pass.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    pass.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    pass.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    pass.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
    pass.SetTextureStageState(0, TSS_COLORARG2, TA_TFACTOR);
    pass.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    pass.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    pass.SetRenderState(RS_SPECULARENABLE, 1);
    // The diffuse colour comes from the (white) vertices: the engine's reference state takes every material
    // colour from the material, whose diffuse is black, and the camera light would then shade nothing.
    pass.SetRenderState(RS_DIFFUSEMATERIALSOURCE, 1);
    // Emissive grey (bytes 64), specular white, power 80.
    pfD3DMATERIAL9& material = m_Materials[LIT_SHADER] = pfD3DMATERIAL9();
    // The emissive part keeps faces turned away from the light visible at about a quarter of the
    // tint: with a factor of 0xFF00FF00 their green is about 64 instead of 255.
    for (int i = 0; i < 3; ++i)
        material.Values[12 + i] = 64.0f / 255.0f;
    for (int i = 0; i < 4; ++i)
        material.Values[8 + i] = 1.0f;
    material.Values[16] = 80.0f;
    Built(LIT_SHADER);
}

// A pass of one flat colour: both colour and alpha are the texture factor, whatever the vertices,
// lights or textures give.
void qgShape3D::BuildBlendShader()
{
    shdStateSet& pass = m_Passes[BLEND_SHADER] = shdStateSet();
    pass.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    pass.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    pass.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    pass.SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    pass.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    pass.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    // Depth isn't written, so what is drawn later behind such a surface isn't hidden by it.
    pass.SetRenderState(RS_ZWRITEENABLE, 0);
    m_Materials[BLEND_SHADER] = pfD3DMATERIAL9();
    Built(BLEND_SHADER);
}

// Built on demand by DrawTexturedQuad. It sets many states outright, so that a quad depends little
// on what was drawn before it.
void qgShape3D::BuildQuadShader()
{
    shdStateSet& pass = m_Passes[QUAD_SHADER] = shdStateSet();
    // With depth test and depth write off, the quad covers what is already in the target and
    // leaves the depth buffer as it was.
    static constexpr uint32_t s_States[][2] = {
        {RS_FILLMODE, FILL_SOLID}, {RS_ALPHABLENDENABLE, 0}, {RS_ALPHATESTENABLE, 0}, {RS_FOGENABLE, 0},
        {RS_LIGHTING, 0},          {RS_COLORVERTEX, 1},      {RS_ZENABLE, 0},         {RS_ZWRITEENABLE, 0},
    };
    for (const auto& state : s_States)
        pass.SetRenderState(state[0], state[1]);
    // The quad's coordinates run exactly from 0 to 1; clamping keeps filtering at the border from
    // mixing in texels of the opposite edge.
    pass.SetSamplerState(0, SAMP_ADDRESSU, ADDRESS_CLAMP);
    pass.SetSamplerState(0, SAMP_ADDRESSV, ADDRESS_CLAMP);
    static constexpr uint32_t s_MoreStates[][2] = {
        {RS_DIFFUSEMATERIALSOURCE, 1},
        {RS_SPECULARMATERIALSOURCE, 2},
        {RS_EMISSIVEMATERIALSOURCE, 0},
        {RS_AMBIENTMATERIALSOURCE, 2},
        {RS_ALPHAFUNC, CMP_GREATEREQUAL},
        {RS_STENCILENABLE, 0},
        {RS_CLIPPING, 1},
        {RS_VERTEXBLEND, 0},
        {RS_CLIPPLANEENABLE, 0},
        {RS_INDEXEDVERTEXBLENDENABLE, 0},
        {RS_CULLMODE, CULL_NONE},
        {RS_SRCBLEND, BLEND_SRCALPHA},
        {RS_DESTBLEND, BLEND_INVSRCALPHA},
    };
    for (const auto& state : s_MoreStates)
        pass.SetRenderState(state[0], state[1]);
    // Argument 2 is selected, so the alpha is the texture factor's and not the texture's.
    pass.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    pass.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    pass.SetTextureStageState(0, TSS_ALPHAARG2, TA_TFACTOR);
    m_Materials[QUAD_SHADER] = pfD3DMATERIAL9();
    Built(QUAD_SHADER);
}

// Replaces what was adopted for this pass; an index out of range is ignored. The object is kept
// alive by the shared pointer, but states and material are plain pointers, so they must stay valid
// for as long as the object is adopted.
void qgShape3D::AdoptShader(uint32_t index, std::shared_ptr<void> object, const shdStateSet* states, float* material)
{
    if (index >= SHADER_COUNT)
        return;
    m_Shaders[index].m_Object = std::move(object);
    m_Shaders[index].m_States = states;
    m_Shaders[index].m_Material = material;
}

// Sends the states of a pass and then its material to the device. Changes to a material must
// therefore be made before this call, while single states that should differ from the pass are set
// after it.
void qgShape3D::ApplyPass(uint32_t index) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    engine->GetDispDev().ApplyStateSet(GetPass(index));
    // The line pass is unlit: its material would change nothing.
    if (index != LINE_SHADER)
        engine->SetMaterial(MaterialOf(index));
}

// For shapes whose points are already in world space. The engine must exist here; its pointer is
// used untested.
void qgShape3D::SetIdentityWorld()
{
    static const qmMatrix s_Identity(true);
    qgEngineDx::Get()->SetWorldMatrix(s_Identity, true);
}

// Appends a strip of at least two points to the line buffer, draws it and returns the new write
// position. At position 10, a strip of 5 points fills vertices 10 to 14, is drawn as 4 lines and
// leaves the position at 15. When there is no buffer or the lock fails, nothing is drawn and the
// position isn't advanced.
uint32_t qgShape3D::StreamLines(const P3f* points, uint32_t count, uint32_t fromColour, uint32_t toColour)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (!m_Buffers || engine == nullptr)
        return m_WritePosition;
    qgVBDx& buffer = *m_Buffers->m_Line;
    if (buffer.GetDeviceBuffer() == nullptr)
        return m_WritePosition;
    ApplyPass(LINE_SHADER);
    // A request that would reach the last vertex starts the buffer again: its earlier lines are drawn.
    if (m_WritePosition + count >= s_BufferVertices)
    {
        buffer.MarkDirty();
        m_WritePosition = 0;
    }
    // At position 0 the old contents are discarded, so the device can go on reading them
    // elsewhere. Further on, the lock promises not to touch vertices already written, which holds
    // because the position just moves forward until it returns to 0.
    const uint32_t flags =
        qgVBDx::LOCK_NOSYSLOCK | (m_WritePosition == 0 ? qgVBDx::LOCK_DISCARD : qgVBDx::LOCK_NOOVERWRITE);
    if (buffer.Lock(m_WritePosition, count, flags) == nullptr)
        return m_WritePosition;
    // The index counts from the start of the locked range, whereas Draw below takes the position
    // in the whole buffer. The second colour goes to every point after the first, so a line of two
    // points shades from one to the other.
    for (uint32_t i = 0; i < count; ++i)
    {
        buffer.SetPosition(i, points[i].x, points[i].y, points[i].z);
        buffer.SetColor(i, i == 0 ? fromColour : toColour);
    }
    buffer.Unlock();
    buffer.Activate(0);
    SetIdentityWorld();
    buffer.Draw(m_WritePosition, count - 1);
    m_WritePosition += count;
    return m_WritePosition;
}

// Writes the triangles to the triangle buffer and draws them in the pass and world matrix in
// force, which the caller sets first. Normals may be null; otherwise there must be one for each
// point.
void qgShape3D::StreamTriangles(const P3f* points, const P3f* normals, uint32_t count, uint32_t colour)
{
    if (!m_Buffers || m_Buffers->m_Triangle->GetDeviceBuffer() == nullptr)
        return;
    qgVBDx& buffer = *m_Buffers->m_Triangle;
    for (uint32_t first = 0; first + 3 <= count; first += s_TrianglePiece)
    {
        // Rounded down to whole triangles: 7 points left give 6, and the odd one isn't drawn.
        const uint32_t n = std::min(s_TrianglePiece, count - first) / 3 * 3;
        // Each piece starts at vertex 0 with a discarding lock, so unlike the line buffer this one
        // keeps no write position between calls.
        if (buffer.Lock(0, n, qgVBDx::LOCK_DISCARD) == nullptr)
            return;
        const P3f* p = points + first;
        for (uint32_t i = 0; i < n; ++i)
        {
            buffer.SetPosition(i, p[i].x, p[i].y, p[i].z);
            buffer.SetColor(i, colour);
            // Without normals of their own, a triangle's vertices take its face's.
            P3f normal(0.0f, 0.0f, 1.0f);
            if (normals != nullptr)
                normal = normals[first + i];
            else
            {
                // Steps back to the triangle's first vertex: for i = 7 that is 6. The three
                // vertices thus get the same normal, and its side follows from their winding.
                const P3f* t = p + (i - i % 3);
                const P3f face = (t[1] - t[0]).Cross(t[2] - t[0]);
                // A triangle without area has no direction of its own and keeps the Z normal set
                // above.
                if (face.Length() > 0.0f)
                    normal = face.Normalized();
            }
            buffer.SetNormal(i, normal.x, normal.y, normal.z);
        }
        buffer.Unlock();
        buffer.Activate(0);
        buffer.Draw(0, n / 3);
    }
}

// Draws one line in world space, shading between the two colours, and returns the line buffer's
// write position after it.
uint32_t qgShape3D::DrawLine(const P3f& from, const P3f& to, uint32_t fromColour, uint32_t toColour)
{
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Line;
    record.m_Points = {from, to};
    record.m_Colour = fromColour;
    record.m_SecondColour = toColour;
    Record(record);
    // The points are taken from the record because StreamLines needs them side by side in memory,
    // which two separate references don't ensure.
    return StreamLines(record.m_Points.data(), 2, fromColour, toColour);
}

void qgShape3D::DrawLineStrip(const std::vector<P3f>& points, uint32_t colour)
{
    if (points.size() < 2)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_LineStrip;
    record.m_Points = points;
    record.m_Colour = colour;
    Record(record);
    // A strip longer than the buffer goes in pieces, each starting at the last point of the one before.
    const uint32_t count = uint32_t(points.size());
    // One record covers the whole strip, however many pieces follow. If the buffer held 100
    // vertices, 250 points would go as 0 to 99, 99 to 198 and 198 to 249; the loop ends when just
    // the shared last point is left.
    for (uint32_t first = 0; first + 1 < count;)
    {
        const uint32_t n = std::min(s_BufferVertices, count - first);
        StreamLines(points.data() + first, n, colour, colour);
        first += n - 1;
    }
}

void qgShape3D::DrawTriangles(const std::vector<P3f>& points, uint32_t colour)
{
    // Points beyond the last whole triangle are left out of both the record and the drawing: 8
    // points count as 6, and fewer than 3 draw nothing.
    const size_t count = points.size() - points.size() % 3;
    if (count == 0)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Triangles;
    record.m_Points.assign(points.begin(), points.begin() + std::ptrdiff_t(count));
    record.m_Colour = colour;
    Record(record);
    if (!m_Buffers)
        return;
    // The pass is applied before streaming, since StreamTriangles draws as it goes. The points are
    // in world space.
    ApplyPass(LINE_SHADER);
    SetIdentityWorld();
    StreamTriangles(points.data(), nullptr, uint32_t(count), colour);
}

// Draws in whatever pass the caller has applied: apart from turning culling off, the fill leaves
// the states alone. The points are in world space.
void qgShape3D::DrawTrianglesInPass(const std::vector<P3f>& points, uint32_t fillColour, uint32_t outlineColour)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Triangles;
    record.m_Points = points;
    record.m_Colour = fillColour;
    record.m_SecondColour = outlineColour;
    record.m_Outlined = outlineColour != 0;
    Record(record);
    if (!m_Buffers)
        return;
    dispDev& states = engine->GetDispDev();
    states.SetRenderState(RS_CULLMODE, CULL_NONE);
    SetIdentityWorld();
    StreamTriangles(points.data(), nullptr, uint32_t(points.size()), fillColour);
    // The outline is left out when the whole value is 0, not just its alpha; 0x00FFFFFF still
    // draws one.
    if (outlineColour == 0)
        return;
    // The outline: the same triangles in wire frame in the texture factor's colour; the states stay set.
    states.SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    states.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    states.SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    states.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    states.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    // Ending the chain at stage 1 keeps the caller's later stages from altering the outline's
    // colour.
    states.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    states.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    states.SetRenderState(RS_TEXTUREFACTOR, outlineColour);
    // The vertices carry the fill colour again, but stage 0 now selects the texture factor, so it
    // doesn't show.
    StreamTriangles(points.data(), nullptr, uint32_t(points.size()), fillColour);
}

// Unlike DrawTriangles, this leaves the world matrix as it is, so the points pass through the one
// the caller has set. Both sides of the triangles are drawn.
void qgShape3D::DrawTriangleList(const std::vector<P3f>& points, uint32_t colour)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Triangles;
    record.m_Points = points;
    record.m_Colour = colour;
    Record(record);
    if (!m_Buffers)
        return;
    ApplyPass(LINE_SHADER);
    engine->GetDispDev().SetRenderState(RS_CULLMODE, CULL_NONE);
    StreamTriangles(points.data(), nullptr, uint32_t(points.size()), colour);
}

// Draws one of the unit meshes, lit by a light at the camera or in a plain colour. The world
// matrix stays set afterwards.
void qgShape3D::DrawMesh(const Mesh& mesh, const qmMatrix& transform, const qmMatrix& base, uint32_t colour, bool lit)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // Row vectors: the unit mesh is scaled and moved first, then the base applies.
    qmMatrix world;
    world.SetProduct(base, transform);
    engine->SetWorldMatrix(world, true);
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Mesh;
    // The mesh is told by its address: the box member is named as such and another mesh is
    // recorded as a sphere.
    record.m_Text = &mesh == &m_Box ? "box" : "sphere";
    record.m_Colour = colour;
    record.m_Filled = lit;
    record.m_Points = {world.GetTranslation()};
    Record(record);
    if (!m_Buffers)
        return;
    if (lit)
    {
        ApplyPass(LIT_SHADER);
        // Set after the pass, so that the pass's own states can't replace the tint.
        engine->GetDispDev().SetRenderState(RS_TEXTUREFACTOR, colour);
        SetCameraLight();
    }
    else
    {
        // The colour becomes the material's emissive part, which shows without a light. It has to
        // be written before ApplyPass hands the material to the engine, and it stays there until
        // the next solid mesh changes it.
        ColourToFloats(colour, MaterialOf(SOLID_SHADER) + 12);
        ApplyPass(SOLID_SHADER);
    }
    m_Triangles.clear();
    m_TriangleNormals.clear();
    // The triangle buffer is drawn without indices, so shared vertices are written out in full:
    // the box's 24 vertices become 36, the sphere's 58 become 336.
    for (uint16_t index : mesh.m_Indices)
    {
        m_Triangles.push_back(mesh.m_Positions[index]);
        m_TriangleNormals.push_back(mesh.m_Normals[index]);
    }
    // White vertices: the lit pass takes the diffuse colour from them and tints it with the factor.
    StreamTriangles(m_Triangles.data(), m_TriangleNormals.data(), uint32_t(m_Triangles.size()), 0xFFFFFFFF);
    // Ends what SetCameraLight began, so that the camera light isn't left on for later drawing.
    if (lit)
        engine->GetDispDev().ResetLights(true);
}

void qgShape3D::DrawBox(const qmMatrix& base, const P3f& minimum, const P3f& maximum, uint32_t colour, bool lit)
{
    // The unit box reaches half a unit each way, so it is scaled by the size and moved to the
    // middle. From (1,0,0) to (3,2,2) the size is (2,2,2) and the middle (2,1,1); the corner at
    // -0.5 then lands on x = 2 - 1 = 1.
    const P3f size = maximum - minimum;
    qmMatrix transform;
    transform.SetScaling(size);
    transform.SetTranslation(minimum + size * 0.5f);
    DrawMesh(m_Box, transform, base, colour, lit);
}

void qgShape3D::DrawBox(const qmBox3f& box, uint32_t colour, bool lit)
{
    DrawBox(qmMatrix(true), box.m_Min, box.m_Max, colour, lit);
}

void qgShape3D::DrawBox(const qmBox3f& box, uint32_t colour, bool lit, const qmMatrix& base)
{
    DrawBox(base, box.m_Min, box.m_Max, colour, lit);
}

// The mesh has radius 1, so the radius itself is the scale. The centre is given in the space of
// base.
void qgShape3D::DrawSphere(const qmMatrix& base, const P3f& centre, float radius, uint32_t colour, bool lit)
{
    qmMatrix transform;
    transform.SetScaling(P3f(radius, radius, radius));
    transform.SetTranslation(centre);
    DrawMesh(m_Sphere, transform, base, colour, lit);
}

void qgShape3D::DrawSphere(const P3f& centre, float radius, uint32_t colour, bool lit)
{
    DrawSphere(qmMatrix(true), centre, radius, colour, lit);
}

void qgShape3D::DrawSphere(const qmSphere& sphere, uint32_t colour, bool lit)
{
    DrawSphere(qmMatrix(true), sphere.m_Center, sphere.m_Radius, colour, lit);
}

// Without the lit argument the sphere takes another path: its points are computed here in world
// space, drawn unlit in the vertex colour and recorded as triangles, not as a mesh.
void qgShape3D::DrawSphere(const P3f& centre, float radius, uint32_t colour)
{
    m_Triangles.clear();
    m_TriangleNormals.clear();
    for (uint16_t index : m_Sphere.m_Indices)
    {
        m_Triangles.push_back(centre + m_Sphere.m_Positions[index] * radius);
        m_TriangleNormals.push_back(m_Sphere.m_Normals[index]);
    }
    const size_t count = m_Triangles.size() - m_Triangles.size() % 3;
    if (count == 0)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Triangles;
    record.m_Points.assign(m_Triangles.begin(), m_Triangles.begin() + std::ptrdiff_t(count));
    record.m_Colour = colour;
    Record(record);
    qgEngineDx* engine = qgEngineDx::Get();
    if (!m_Buffers || engine == nullptr)
        return;
    // A debug sphere shows the colour it is given, with or without the frame's lights: the lines' unlit pass
    // takes the colour of its vertices.
    ApplyPass(LINE_SHADER);
    SetIdentityWorld();
    StreamTriangles(m_Triangles.data(), m_TriangleNormals.data(), uint32_t(count), colour);
}

// The corners go in strip order, not around the quad: p0 and p1 are one edge, p2 and p3 the
// opposite one, giving the triangles p0 p1 p2 and p1 p2 p3. They pass through the world matrix in
// force. Without a texture nothing is drawn or recorded.
void qgShape3D::DrawTexturedQuad(const P3f& p0, const P3f& p1, const P3f& p2, const P3f& p3, qgTextureDx* texture)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (texture == nullptr || engine == nullptr)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_TexturedQuad;
    record.m_Points = {p0, p1, p2, p3};
    record.m_Font = texture;
    Record(record);
    if (!m_Buffers)
        return;
    const P3f corners[4] = {p0, p1, p2, p3};
    qgVBCtrl::Ref& quad = m_Buffers->m_Quad;
    // The first quad after Init makes both the pass and the buffer. If the buffer can't be made
    // the reference stays empty, and the next call tries again.
    if (!quad)
    {
        BuildQuadShader();
        quad = engine->GetVBCtrl().CreateVB(4, 0, s_QuadMask, PT_TRIANGLESTRIP);
        if (!quad)
            return;
        // The new buffer comes back locked over its whole length.
        static constexpr float s_UV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (uint32_t i = 0; i < 4; ++i)
        {
            quad->SetPosition(i, corners[i].x, corners[i].y, corners[i].z);
            quad->SetColor(i, 0xFFFFFFFF);
            quad->SetTexCoord(i, s_UV[i][0], s_UV[i][1], 0);
        }
        quad->Unlock();
    }
    else
    {
        if (quad->Lock(0, 0, qgVBDx::LOCK_DISCARD) == nullptr)
            return;
        for (uint32_t i = 0; i < 4; ++i)
            quad->SetPosition(i, corners[i].x, corners[i].y, corners[i].z);
        quad->Unlock();
    }
    ApplyPass(QUAD_SHADER);
    quad->Activate(0);
    texture->Activate(0);
    quad->Draw(0, 2);
}

// Puts the class's light at the viewer's eye, in place of the lights set before, so that the faces
// seen are the ones lit.
void qgShape3D::SetCameraLight()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    dispDev& states = engine->GetDispDev();
    states.ResetLights(true);
    // The inverse of the view matrix places the camera in the world, and its translation is the
    // eye: a view that just moves by (0,0,5) has its eye at (0,0,-5). If the view can't be
    // inverted, the light goes to the origin.
    qmMatrix camera;
    if (!camera.Inverse(engine->GetViewMatrix()))
        camera.SetIdentity();
    const P3f eye = camera.GetTranslation();
    m_Light->SetBasePosition(eye.x, eye.y, eye.z);
    // Setting the position marks the light changed, so that the device gets it again.
    m_Light->SetPosition(eye.x, eye.y, eye.z);
    states.AddLight(m_Light.get(), true);
}

void qgShape3D::DrawWireCube(const P3f& centre, float edge, uint32_t lineColour, uint32_t fillColour)
{
    // An edge of 2 about the origin gives the corners (-1,-1,-1) and (1,1,1). The faces are drawn
    // before the lines, so the lines blend over them; DrawWireBox does it the other way round.
    const float h = edge / 2.0f;
    DrawBoxFigure(centre - P3f(h, h, h), centre + P3f(h, h, h), lineColour, fillColour, true);
}

void qgShape3D::DrawWireBox(const P3f& minimum, const P3f& maximum, uint32_t lineColour, uint32_t fillColour)
{
    DrawBoxFigure(minimum, maximum, lineColour, fillColour, false);
}

void qgShape3D::DrawBoxFigure(const P3f& low, const P3f& high, uint32_t lineColour, uint32_t fillColour,
                              bool facesFirst)
{
    // The eight corners: the ring at the low z, then the ring at the high z, each (x0,y0) (x1,y0) (x1,y1) (x0,y1).
    const P3f c[8] = {P3f(low.x, low.y, low.z),    P3f(high.x, low.y, low.z), P3f(high.x, high.y, low.z),
                      P3f(low.x, high.y, low.z),   P3f(low.x, low.y, high.z), P3f(high.x, low.y, high.z),
                      P3f(high.x, high.y, high.z), P3f(low.x, high.y, high.z)};
    // Each row names a face's corners in order around it, counter-clockwise seen from outside; 0,
    // 3, 2, 1 is the face at the low z. Split like AddQuad's quads, the six faces give 36
    // vertices.
    auto faces = [&] {
        if (!IsVisible(fillColour))
            return;
        static constexpr int s_Faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                              {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        m_Triangles.clear();
        for (const auto& f : s_Faces)
            for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]})
                m_Triangles.push_back(c[i]);
        DrawTriangles(m_Triangles, fillColour);
    };
    auto edges = [&] {
        if (!IsVisible(lineColour))
            return;
        // One strip covers 9 of the 12 edges: the low ring, the step up from corner 0 to 4, and
        // the high ring. The loop below adds the three remaining uprights, 1-5, 2-6 and 3-7.
        m_Outline.assign({c[0], c[1], c[2], c[3], c[0], c[4], c[5], c[6], c[7], c[4]});
        DrawLineStrip(m_Outline, lineColour);
        for (int i = 1; i < 4; ++i)
            DrawLine(c[i], c[i + 4], lineColour, lineColour);
    };
    if (facesFirst)
    {
        faces();
        edges();
    }
    else
    {
        edges();
        faces();
    }
}
