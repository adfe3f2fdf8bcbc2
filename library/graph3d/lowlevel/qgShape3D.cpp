// qgShape3D: the engine's drawer of debugging shapes in the 3-D scene: lines, cubes, boxes and solids.
#include "qgShape3D.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float s_Pi = 3.14159265358979f;
// The device states the passes set.
constexpr uint32_t RS_FILLMODE = 8, RS_SRCBLEND = 19, RS_DESTBLEND = 20, RS_CULLMODE = 22, RS_ALPHABLENDENABLE = 27,
                   RS_LIGHTING = 137, RS_COLORVERTEX = 141, RS_DIFFUSEMATERIALSOURCE = 145,
                   RS_SPECULARMATERIALSOURCE = 146, RS_AMBIENTMATERIALSOURCE = 147, RS_EMISSIVEMATERIALSOURCE = 148,
                   RS_COLORWRITEENABLE = 168;
constexpr uint32_t TSS_COLOROP = 1, TSS_COLORARG1 = 2, TSS_ALPHAOP = 4, TSS_ALPHAARG1 = 5;
constexpr uint32_t TOP_DISABLE = 1, TOP_SELECTARG1 = 2, TA_DIFFUSE = 0, WRITE_RGB = 7;
constexpr uint32_t s_BufferVertices = 512;
constexpr uint32_t PT_LINESTRIP = 3, PT_TRIANGLELIST = 4;

void Record(const qgDrawRecord& record)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RecordDraw(record);
}

bool IsVisible(uint32_t colour)
{
    return (colour >> 24) != 0;
}

void AddQuad(qgShape3D::Mesh& mesh, uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    mesh.m_Indices.insert(mesh.m_Indices.end(), {a, b, c, a, c, d});
}

// The sphere of radius 1 about the origin: the poles on the Z axis, a ring of slices vertices at each inner
// stack; every normal is the position.
qgShape3D::Mesh MakeSphere(uint32_t slices, uint32_t stacks)
{
    qgShape3D::Mesh mesh;
    mesh.m_Positions.push_back(P3f(0.0f, 0.0f, 1.0f));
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
    auto ring = [slices](uint32_t stack, uint32_t slice) {
        return uint16_t(1 + (stack - 1) * slices + slice % slices);
    };
    for (uint32_t slice = 0; slice < slices; ++slice)
    {
        mesh.m_Indices.insert(mesh.m_Indices.end(), {uint16_t(0), ring(1, slice), ring(1, slice + 1)});
        mesh.m_Indices.insert(mesh.m_Indices.end(), {bottom, ring(stacks - 1, slice + 1), ring(stacks - 1, slice)});
    }
    for (uint32_t stack = 1; stack + 1 < stacks; ++stack)
        for (uint32_t slice = 0; slice < slices; ++slice)
            AddQuad(mesh, ring(stack, slice), ring(stack + 1, slice), ring(stack + 1, slice + 1),
                    ring(stack, slice + 1));
    return mesh;
}

// The torus about the Z axis: a tube of radius inner around the circle of radius outer.
qgShape3D::Mesh MakeTorus(float inner, float outer, uint32_t sides, uint32_t rings)
{
    qgShape3D::Mesh mesh;
    for (uint32_t ring = 0; ring < rings; ++ring)
    {
        const float phi = 2.0f * s_Pi * float(ring) / float(rings);
        const P3f axis(std::cos(phi), std::sin(phi), 0.0f);
        for (uint32_t side = 0; side < sides; ++side)
        {
            const float theta = 2.0f * s_Pi * float(side) / float(sides);
            const P3f normal = axis * std::cos(theta) + P3f(0.0f, 0.0f, std::sin(theta));
            mesh.m_Positions.push_back(axis * outer + normal * inner);
            mesh.m_Normals.push_back(normal);
        }
    }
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
        const P3f v = n.Cross(u);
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
    for (uint32_t slice = 0; slice < slices; ++slice)
    {
        const float phi = 2.0f * s_Pi * float(slice) / float(slices);
        const P3f n(std::cos(phi), std::sin(phi), 0.0f);
        mesh.m_Positions.push_back(n * radius + P3f(0, 0, -h));
        mesh.m_Positions.push_back(n * radius + P3f(0, 0, h));
        mesh.m_Normals.push_back(n);
        mesh.m_Normals.push_back(n);
    }
    for (uint32_t slice = 0; slice < slices; ++slice)
    {
        const uint16_t a = uint16_t(2 * slice);
        const uint16_t b = uint16_t(2 * ((slice + 1) % slices));
        AddQuad(mesh, a, b, uint16_t(b + 1), uint16_t(a + 1));
    }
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

qgShape3D::qgShape3D()
    : m_Sphere(MakeSphere(8, 8)), m_Torus(MakeTorus(0.05f, 0.55f, 4, 16)), m_Box(MakeBox()),
      m_Cylinder(MakeCylinder(1.0f, 1.0f, 12))
{
    m_Outline.reserve(10);
    m_Triangles.reserve(36);
}

struct qgShape3D::Buffers
{
    qgVBCtrl::Ref m_Line;
    qgVBCtrl::Ref m_Triangle;
};

qgShape3D::~qgShape3D() = default;

const qgVBDx* qgShape3D::GetLineBuffer() const
{
    return m_Buffers ? m_Buffers->m_Line.get() : nullptr;
}

const qgVBDx* qgShape3D::GetTriangleBuffer() const
{
    return m_Buffers ? m_Buffers->m_Triangle.get() : nullptr;
}

void qgShape3D::Init()
{
    // New passes: the shader objects made from the old ones are let go.
    for (AdoptedShader& shader : m_Shaders)
        shader = AdoptedShader();
    m_LinePass = shdStateSet();
    m_LinePass.SetRenderState(RS_COLORWRITEENABLE, WRITE_RGB);
    m_LinePass.SetRenderState(RS_ALPHABLENDENABLE, 1);
    m_LinePass.SetRenderState(RS_SRCBLEND, 5);
    m_LinePass.SetRenderState(RS_DESTBLEND, 6);
    m_LinePass.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    m_LinePass.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
    m_LinePass.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    m_LinePass.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
    m_LinePass.SetRenderState(RS_LIGHTING, 0);

    m_SolidPass = shdStateSet();
    m_SolidPass.SetRenderState(RS_COLORWRITEENABLE, WRITE_RGB);
    m_SolidPass.SetRenderState(RS_LIGHTING, 1);
    for (uint32_t source :
         {RS_DIFFUSEMATERIALSOURCE, RS_SPECULARMATERIALSOURCE, RS_AMBIENTMATERIALSOURCE, RS_EMISSIVEMATERIALSOURCE})
        m_SolidPass.SetRenderState(source, 0);
    m_SolidPass.SetRenderState(RS_COLORVERTEX, 0);
    // Stage 0 selects the lit colour: with the texture argument (the stage's default) and no texture bound the
    // solids would be drawn flat, unlit.
    m_SolidPass.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    m_SolidPass.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
    m_SolidPass.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    m_SolidPass.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
    m_SolidPass.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    m_SolidPass.SetRenderState(RS_SRCBLEND, 2);
    m_SolidPass.SetRenderState(RS_DESTBLEND, 1);

    // The material: black, but for its diffuse colour, magenta.
    m_SolidMaterial = pfD3DMATERIAL9();
    m_SolidMaterial.Values[0] = 1.0f;
    m_SolidMaterial.Values[2] = 1.0f;
    m_SolidMaterial.Values[3] = 1.0f;

    m_WirePass = m_SolidPass;
    m_WirePass.SetRenderState(RS_CULLMODE, 1);
    m_WirePass.SetRenderState(RS_FILLMODE, 2);

    m_Buffers.reset();
    m_WritePosition = 0;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    constexpr uint32_t usage = qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY;
    auto buffers = std::make_unique<Buffers>();
    buffers->m_Line = engine->GetVBCtrl().CreateVB(s_BufferVertices, usage, 0x21, PT_LINESTRIP);
    // The triangles carry normals as well, for the solid pass's lighting.
    buffers->m_Triangle = engine->GetVBCtrl().CreateVB(s_BufferVertices, usage, 0x31, PT_TRIANGLELIST);
    if (!buffers->m_Line || !buffers->m_Triangle)
        return;
    // The buffers come back locked over their whole length.
    buffers->m_Line->Unlock();
    buffers->m_Triangle->Unlock();
    m_Buffers = std::move(buffers);
}

void qgShape3D::Submit(qgVBDx& buffer, const P3f* points, const P3f* normals, uint32_t count, uint32_t fromColour,
                       uint32_t toColour, bool solid)
{
    // A strip goes on from the last point of the previous piece; a list breaks at whole triangles.
    const bool strip = buffer.GetPrimitiveType() == PT_LINESTRIP;
    const uint32_t piece = strip ? s_BufferVertices : s_BufferVertices - s_BufferVertices % 3;
    uint32_t first = 0;
    while (first + (strip ? 1u : 0u) < count)
    {
        const uint32_t n = std::min(piece, count - first);
        Stream(buffer, points + first, normals != nullptr ? normals + first : nullptr, n,
               first == 0 ? fromColour : toColour, toColour, solid);
        first += strip ? n - 1 : n;
    }
}

void qgShape3D::Stream(qgVBDx& buffer, const P3f* points, const P3f* normals, uint32_t count, uint32_t fromColour,
                       uint32_t toColour, bool solid)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || buffer.GetDeviceBuffer() == nullptr)
        return;
    uint32_t flags = qgVBDx::LOCK_NOOVERWRITE;
    if (m_WritePosition + count > s_BufferVertices)
    {
        m_WritePosition = 0;
        flags = qgVBDx::LOCK_DISCARD;
    }
    if (buffer.Lock(m_WritePosition, count, flags) == nullptr)
        return;
    const bool triangles = buffer.GetPrimitiveType() == PT_TRIANGLELIST;
    for (uint32_t i = 0; i < count; ++i)
    {
        buffer.SetPosition(i, points[i].x, points[i].y, points[i].z);
        buffer.SetColor(i, i == 0 ? fromColour : toColour);
        if (!triangles)
            continue;
        // Without normals of their own, a triangle's vertices take its face's.
        P3f n(0.0f, 0.0f, 1.0f);
        if (normals != nullptr)
            n = normals[i];
        else if (i - i % 3 + 2 < count)
        {
            const P3f* t = points + (i - i % 3);
            const P3f face = (t[1] - t[0]).Cross(t[2] - t[0]);
            if (face.Length() > 0.0f)
                n = face.Normalized();
        }
        buffer.SetNormal(i, n.x, n.y, n.z);
    }
    buffer.Unlock();
    static constexpr float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    engine->SetWorldMatrix(s_Identity);
    if (solid)
    {
        engine->GetDispDev().ApplyStateSet(GetSolidPass());
        engine->GetDevice().SetMaterial(m_SolidMaterial);
    }
    else
        engine->GetDispDev().ApplyStateSet(GetLinePass());
    buffer.Activate(0);
    buffer.Draw(m_WritePosition, qgVBDx::GetPrimitiveCount(buffer.GetPrimitiveType(), count));
    m_WritePosition += count;
}

void qgShape3D::DrawLine(const P3f& from, const P3f& to, uint32_t fromColour, uint32_t toColour)
{
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Line;
    record.m_Points = {from, to};
    record.m_Colour = fromColour;
    record.m_SecondColour = toColour;
    Record(record);
    if (m_Buffers)
        Submit(*m_Buffers->m_Line, record.m_Points.data(), nullptr, 2, fromColour, toColour);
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
    if (m_Buffers)
        Submit(*m_Buffers->m_Line, points.data(), nullptr, uint32_t(points.size()), colour, colour);
}

void qgShape3D::DrawTriangles(const std::vector<P3f>& points, uint32_t colour)
{
    const size_t count = points.size() - points.size() % 3;
    if (count == 0)
        return;
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_Triangles;
    record.m_Points.assign(points.begin(), points.begin() + std::ptrdiff_t(count));
    record.m_Colour = colour;
    Record(record);
    if (m_Buffers)
        Submit(*m_Buffers->m_Triangle, points.data(), nullptr, uint32_t(count), colour, colour);
}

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
    // The sphere is lit: the solid pass, its material and the sphere's own normals.
    if (m_Buffers)
        Submit(*m_Buffers->m_Triangle, m_Triangles.data(), m_TriangleNormals.data(), uint32_t(count), colour, colour,
               true);
}

void qgShape3D::DrawWireCube(const P3f& centre, float edge, uint32_t lineColour, uint32_t fillColour)
{
    const float h = edge / 2.0f;
    DrawBox(centre - P3f(h, h, h), centre + P3f(h, h, h), lineColour, fillColour, true);
}

void qgShape3D::DrawWireBox(const P3f& minimum, const P3f& maximum, uint32_t lineColour, uint32_t fillColour)
{
    DrawBox(minimum, maximum, lineColour, fillColour, false);
}

void qgShape3D::DrawBox(const P3f& low, const P3f& high, uint32_t lineColour, uint32_t fillColour, bool facesFirst)
{
    // The eight corners: the ring at the low z, then the ring at the high z, each (x0,y0) (x1,y0) (x1,y1) (x0,y1).
    const P3f c[8] = {P3f(low.x, low.y, low.z),    P3f(high.x, low.y, low.z), P3f(high.x, high.y, low.z),
                      P3f(low.x, high.y, low.z),   P3f(low.x, low.y, high.z), P3f(high.x, low.y, high.z),
                      P3f(high.x, high.y, high.z), P3f(low.x, high.y, high.z)};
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

void qgShape3D::AdoptShader(uint32_t index, std::shared_ptr<void> object, const shdStateSet* states)
{
    if (index >= SHADER_COUNT)
        return;
    m_Shaders[index].m_Object = std::move(object);
    m_Shaders[index].m_States = states;
}
