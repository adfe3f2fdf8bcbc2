// tcWaterSurface: the reflecting water surface's grid, reflection plane, draw and properties.
#include "tcWaterSurface.h"

#include "P3f.h"
#include "cVirtualTable.h"
#include "qgEngineDx.h"
#include "qgMatrixAttribute.h"
#include "qgRenderContext.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qkString.h"
#include "qmPlane.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "shdQKLoader.h"
#include "shdQKWaterReflection.h"

namespace {

// Builds a flat grid of textured quads on the CPU, copies it into a vertex buffer and draws it
// with the reflection shader. Build is the centre: the size and subdivision setters and Reset all
// go through it, and it refills the vertices, replaces the buffer through FillBuffer, makes the
// shader once and hands the wave texture to the shared shader loader. Draw does nothing until a
// buffer and a shader exist. Placement lives only in the transform, so moving the surface rebuilds
// no geometry.
constexpr uint32_t s_TriangleList = 4;
constexpr uint32_t s_Float2 = 1, s_Float3 = 2, s_UsagePosition = 0, s_UsageTexCoord = 5;

// Set by the table's constructor and cleared by its destructor, so it is non-null only while a
// table exists.
qpPropertySet<tcWaterSurface>* s_Table = nullptr;

// A table the property manager owns; its destruction lets the next request build it again.
class tcWaterSurfaceTable : public qpPropertySet<tcWaterSurface>
{
public:
    tcWaterSurfaceTable() { s_Table = this; }
    ~tcWaterSurfaceTable() override
    {
        // Only the table currently published clears the pointer; destroying another one leaves it
        // alone.
        if (s_Table == this)
            s_Table = nullptr;
    }
};

} // namespace

tcWaterSurface::tcWaterSurface() : m_Transform(true), m_Context(std::make_unique<qgRenderContext>())
{
    m_Context->SetNbAttributes(qgRenderContext::AttributeKinds);
    boost::shared_ptr<qgMatrixAttribute> reflection = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgMatrixAttribute);
    reflection->m_Matrix = MakeReflectionTextureMatrix();
    m_Context->SetAttribute(reflection);
}

qmMatrix tcWaterSurface::MakeReflectionTextureMatrix()
{
    // Row vectors: (u w, v w, z, w) becomes (w - u w, v w, z, w).
    qmMatrix m(true);
    float* e = m.GetElements();
    e[0] = -1.0f;
    // Element 12 adds w to x, which becomes 1 after the divide. For u = 0.25 and w = 2, x comes in
    // as 0.5 and leaves as -0.5 + 2 = 1.5; divided by 2 that is 0.75, or 1 - u.
    e[12] = 1.0f;
    return m;
}

tcWaterSurface::~tcWaterSurface()
{
    if (m_Shader != nullptr)
        qkDELETE(m_Shader);
    // The buffer goes back through the engine's buffer control while the engine exists; without an
    // engine only the reference is dropped.
    if (m_VertexBuffer.Get())
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_VertexBuffer.Get());
    m_VertexBuffer.Set(boost::shared_ptr<qgVBDx>());
    // The wave texture is held by the shared loader, not by this object, so releasing the members
    // would not let go of it.
    GetShdQKLoader().SetWavesBumpTexture(boost::shared_ptr<qgTextureDx>());
}

void tcWaterSurface::Build(const qpP2f& widthDepth, const qpP2u32& subdivision)
{
    m_WidthDepth = widthDepth;
    m_Subdivision = subdivision;
    const uint32_t cx = subdivision[0], cy = subdivision[1];
    const float w = widthDepth[0], d = widthDepth[1];
    m_Vertices.clear();
    // The product is taken in 64 bits, as 65536 by 65536 would wrap to 0 in 32 bits and pass the
    // limit. At the limit, six vertices a quad still fit a 32-bit count. A zero or too large
    // subdivision is remembered but gives an empty grid.
    if (cx != 0 && cy != 0 && uint64_t(cx) * cy <= 0xFFFFFFu)
    {
        m_Vertices.reserve(size_t(cx) * cy * 6);
        const float du = 1.0f / float(cx), dv = 1.0f / float(cy);
        for (uint32_t i = 0; i < cy; ++i)
            for (uint32_t j = 0; j < cx; ++j)
            {
                // The grid starts at the local origin and is not centred on it. With 250000 units
                // over 32 quads, column 1 runs from x = 7812.5 to 15625 and from u = 0.03125 to
                // 0.0625.
                const float x0 = float(j) * w / float(cx), x1 = x0 + w / float(cx);
                const float y0 = float(i) * d / float(cy), y1 = y0 + d / float(cy);
                const float u0 = float(j) * du, u1 = u0 + du, v0 = float(i) * dv, v1 = v0 + dv;
                // Both triangles share the diagonal from (x1, y0) to (x0, y1) and wind the same
                // way, so culling treats them alike.
                const Vertex quad[6] = {{x0, y0, 0.0f, u0, v0}, {x1, y0, 0.0f, u1, v0}, {x0, y1, 0.0f, u0, v1},
                                        {x0, y1, 0.0f, u0, v1}, {x1, y0, 0.0f, u1, v0}, {x1, y1, 0.0f, u1, v1}};
                m_Vertices.insert(m_Vertices.end(), quad, quad + 6);
            }
    }
    // Called for an empty grid too, so that the previous buffer does not go on being drawn.
    FillBuffer();
    if (m_Shader == nullptr)
    {
        m_Shader = qkNEW(7, shdQKWaterReflection);
        m_Shader->Load(nullptr);
        // The data may keep the effect elsewhere than the game's own path: the virtual file table knows.
        cVirtualTable* files = cVirtualTable::Get();
        if (const qkString* path = files != nullptr ? files->Find(SHADER_FILE) : nullptr)
            m_Shader->SetFxFileName(path->c_str());
    }
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        boost::shared_ptr<qgTextureDx> waves;
        engine->GetTextureCtrl().LoadTexture(waves, WaveTexturePath(), 0);
        GetShdQKLoader().SetWavesBumpTexture(waves);
    }
}

qkString tcWaterSurface::WaveTexturePath()
{
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* found = files != nullptr ? files->Find(WAVE_TEXTURE_NAME) : nullptr;
    return found != nullptr ? *found : qkString(WAVE_TEXTURE);
}

// Drops the old buffer first; with no engine, no vertices or a failed creation the slot stays
// empty, which Draw takes as nothing to draw.
void tcWaterSurface::FillBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_VertexBuffer.Get() && engine != nullptr)
        engine->GetVBCtrl().Destroy(m_VertexBuffer.Get());
    m_VertexBuffer.Set(boost::shared_ptr<qgVBDx>());
    if (engine == nullptr || m_Vertices.empty())
        return;
    qgVBDeclaration declaration;
    declaration.Reset();
    // The elements follow the order of Vertex: 12 bytes of position, then 8 of texture
    // coordinates.
    declaration.Add(s_Float3, s_UsagePosition);
    declaration.Add(s_Float2, s_UsageTexCoord);
    boost::shared_ptr<qgVBDx> buffer = engine->GetVBCtrl().CreateVBFromDeclaration(
        uint32_t(m_Vertices.size()), qgVBDx::USAGE_WRITEONLY, declaration, s_TriangleList);
    if (!buffer)
        return;
    for (uint32_t i = 0; i < m_Vertices.size(); ++i)
    {
        const Vertex& v = m_Vertices[i];
        buffer->SetPosition(i, v.m_X, v.m_Y, v.m_Z);
        buffer->SetTexCoord(i, v.m_U, v.m_V, 0);
    }
    buffer->Unlock();
    // The slot receives the buffer only once it is filled and unlocked.
    m_VertexBuffer.Set(buffer);
}

void tcWaterSurface::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    qgVBDx* buffer = m_VertexBuffer.Get().get();
    if (engine == nullptr || buffer == nullptr || m_Shader == nullptr)
        return;
    engine->SetWorldMatrix(m_Transform, true);
    buffer->Activate(0);
    const uint32_t passes = m_Shader->Begin(m_Context.get());
    // A Begin that yields no passes is left without a matching End.
    if (passes == 0)
        return;
    // The vertices are not indexed, so each three make a triangle: the default grid has 32 * 32 *
    // 6 = 6144 vertices and 2048 triangles.
    const uint32_t triangles = buffer->GetVertexCount() / 3;
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        m_Shader->BeginPass(pass);
        buffer->Draw(0, triangles);
        m_Shader->EndPass();
    }
    m_Shader->End();
}

void tcWaterSurface::Reset()
{
    m_ClipBias = 0.0f;
    m_Transform = qmMatrix();
    Build(qpP2f{{DEFAULT_EXTENT, DEFAULT_EXTENT}}, qpP2u32{{DEFAULT_SUBDIVISION, DEFAULT_SUBDIVISION}});
    SetTranslation(qpP3f{{0.0f, 0.0f, DEFAULT_HEIGHT}});
}

void tcWaterSurface::GetReflectionPlane(qmPlane& out) const
{
    // The vertices all have local z = 0, so transforming that plane keeps the reflection aligned
    // with the drawn grid. The clip bias is not applied here.
    qmPlane::Transform(out, m_Transform, qmPlane(0.0f, 0.0f, 1.0f, 0.0f));
}

qpP3f tcWaterSurface::GetTranslation() const
{
    const P3f t = m_Transform.GetTranslation();
    return qpP3f{{t.x, t.y, t.z}};
}

void tcWaterSurface::SetTranslation(const qpP3f& translation)
{
    // The scaled z is what GetTranslation returns: with a factor of 2, setting 100 reads back 200.
    m_Transform.SetTranslation(P3f(translation[0], translation[1], translation[2] * m_ZFactor));
}

const qgVBDx* tcWaterSurface::GetVertexBuffer() const
{
    return m_VertexBuffer.Get().get();
}

qpPropertySet<tcWaterSurface>* tcWaterSurface::GetPropertyTable()
{
    if (s_Table != nullptr)
        return s_Table;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    auto* table = qkNEW(qkMEM_CAT_PROPERTIES, tcWaterSurfaceTable);
    if (table == nullptr)
        return nullptr;
    using C = tcWaterSurface;
    table->CreateRootProperty();
    table->AddProperty<qpP2f>("WidthDepth", &C::GetWidthDepth, &C::SetWidthDepth);
    table->AddProperty<qpP2u32>("Subdivision", &C::GetSubdivision, &C::SetSubdivision);
    table->AddProperty<qpP3f>("Translation", &C::GetTranslation, &C::SetTranslation);
    // Bound straight to the member, whereas WidthDepth and Subdivision go through setters that
    // rebuild the grid on every write.
    table->AddProperty("ClipBias", &C::m_ClipBias);
    manager->RegisterClass(table);
    return table;
}

qpVariable* tcWaterSurface::FindVariable(const char* path)
{
    qpPropertySet<tcWaterSurface>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    // The property belongs to the class's table; passing this object ties the variable to one
    // surface. A missing table or an unknown path gives null.
    return node != nullptr ? node->GetVariable(this) : nullptr;
}
