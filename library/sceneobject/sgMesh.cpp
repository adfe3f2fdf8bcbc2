// sgMesh: the mesh node's file, geometry and draw.
#include "sgMesh.h"

#include "dispDev.h"
#include "mshBank.h"
#include "mshMesh.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgBufferEpoch.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgRenderContext.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qmBox3f.h"
#include "qmFrustum.h"
#include "qmOrientedBox.h"
#include "qmOverlayDraw.h"
#include "sgActionBoneNames.h"
#include "sgActionLightset.h"
#include "shdShader.h"

#include <cmath>
#include <cstring>

namespace {
// Positions and a diffuse colour, as the mesh's vertices lie; written by the processor only.
constexpr uint32_t s_VertexMask = 0x21;
constexpr uint32_t s_WriteOnly = 0x8;
constexpr uint32_t s_TriangleList = 4;
constexpr uint32_t s_Lighting = 137;
} // namespace

template class qkSharedSlot<mshMesh>;

// Owned by the node through m_Buffers, where null means that no buffers are made. Vertices and
// indices are made, kept and released as a pair.
struct sgMesh::DeviceBuffers
{
    qgVBCtrl::Ref m_Vertices;
    qgIBDx m_Indices;
    // The device they were made on, and the device buffers last filled (a reset device makes new ones).
    const pfRenderDevice* m_Device = nullptr;
    // Both start null, so buffers just made differ from them and PrepareBuffers fills them.
    const pfRenderBuffer* m_FilledVertices = nullptr;
    const pfRenderBuffer* m_FilledIndices = nullptr;
};

sgMesh::~sgMesh()
{
    ReleaseBuffers();
}

// Gives up both buffers and is harmless when there are none. Who frees them depends on the device:
// the vertex buffer goes back to the engine's buffer control only when it was made on the device
// now running.
void sgMesh::ReleaseBuffers()
{
    if (m_Buffers == nullptr)
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_Buffers->m_Vertices && m_Buffers->m_Device == &engine->GetDevice())
        engine->GetVBCtrl().Destroy(m_Buffers->m_Vertices);
    else if (m_Buffers->m_Vertices)
        // Made on a device that is gone: the buffer is the old device's to free, never the current one's.
        m_Buffers->m_Vertices->Forget();
    // The index buffer is a member of the record and goes with the delete below, so it has to let
    // go of a past device's buffer before that.
    if (engine == nullptr || m_Buffers->m_Device != &engine->GetDevice())
        m_Buffers->m_Indices.Forget();
    qkDELETE(m_Buffers);
    m_Buffers = nullptr;
    // The remembered draw holds plain pointers to the buffers just given up; left in place,
    // DrawVisible could bind them again.
    m_Ready = DrawReady();
}

// Can be called at any time: it makes what is missing, refills what the device lost and otherwise
// changes nothing. On false, DrawVisible draws from m_DrawList instead.
bool sgMesh::PrepareBuffers()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted() || m_Vertices.empty() || m_Indices.empty())
        return false;
    if (m_Buffers != nullptr && m_Buffers->m_Device != &engine->GetDevice())
        ReleaseBuffers();
    if (m_Buffers == nullptr)
    {
        m_Buffers = qkNEW(sgNode::s_MemCategory, DeviceBuffers);
        m_Buffers->m_Device = &engine->GetDevice();
        m_Buffers->m_Vertices =
            engine->GetVBCtrl().CreateVB(uint32_t(m_Vertices.size()), s_WriteOnly, s_VertexMask, s_TriangleList);
        // The fill below copies sizeof(Vertex) bytes a vertex (three floats and a colour, 16
        // bytes) in one block, so a buffer of another stride would be misread or overrun. If
        // either buffer fails both are released, and the next call starts afresh.
        if (!m_Buffers->m_Vertices || m_Buffers->m_Vertices->GetStride() != sizeof(Vertex) ||
            !m_Buffers->m_Indices.Create(uint32_t(m_Indices.size()), s_WriteOnly, qgIBDx::FORMAT_INDEX16))
        {
            ReleaseBuffers();
            return false;
        }
        // Both are handed out locked whole.
        m_Buffers->m_Vertices->Unlock();
        m_Buffers->m_Indices.Unlock();
    }
    DeviceBuffers& b = *m_Buffers;
    if (b.m_FilledVertices != b.m_Vertices->GetDeviceBuffer())
    {
        void* bytes = b.m_Vertices->Lock(0, 0, 0);
        if (bytes == nullptr)
            return false;
        std::memcpy(bytes, m_Vertices.data(), m_Vertices.size() * sizeof(Vertex));
        b.m_Vertices->Unlock();
        // Noted only after the copy: when the lock fails the two pointers still differ, and the
        // next call tries the fill again.
        b.m_FilledVertices = b.m_Vertices->GetDeviceBuffer();
    }
    if (b.m_FilledIndices != b.m_Indices.GetDeviceBuffer())
    {
        void* bytes = b.m_Indices.Lock();
        if (bytes == nullptr)
            return false;
        std::memcpy(bytes, m_Indices.data(), m_Indices.size() * sizeof(uint16_t));
        b.m_Indices.Unlock();
        b.m_FilledIndices = b.m_Indices.GetDeviceBuffer();
    }
    return true;
}

// The file's name is kept even when loading fails. True with a null GetMesh() is possible: that is
// the answer when there is no bank to ask.
bool sgMesh::Load(const qkString& meshFile, const mshLoadParams& params)
{
    m_MeshFile = meshFile;
    if (meshFile.IsEmpty())
        return false;
    qkString title;
    qkGetFileTitle(title, meshFile);
    SetName(title);
    mshBank* bank = mshBank::GetEngineBank();
    if (bank == nullptr)
        return true;
    // A copy, since the caller's parameters are const; a name or path already in them is replaced
    // by this file's.
    mshLoadParams named = params;
    named.m_Name = title;
    named.m_Path = meshFile;
    m_Mesh.Set(bank->GetMesh(meshFile.c_str(), named));
    // The old bone nodes fit the old skin. SetBoneNode sizes its lists only when they are empty,
    // so a list left from a skin of 10 bones would be written past its end by index 15 of a skin
    // of 20.
    m_BoneNodes.clear();
    m_Palette.clear();
    const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get();
    if (!mesh)
        return false;
    // The first shader's own record of the object, through which Grayed, Highlight and Opacity reach it.
    if (!mesh->GetShaders().empty() && mesh->GetShaders()[0])
        m_LocalSettings.SetShaderRecord(
            static_cast<shdLocalShaderRecord*>(mesh->GetShaders()[0]->CreateLocalSettings()));
    const qmSphere& sphere = mesh->GetBoundingSphere();
    SetBoundingSphere(sphere.m_Center.x, sphere.m_Center.y, sphere.m_Center.z, sphere.m_Radius);
    const qmBox3f& box = mesh->GetBoundingBox();
    SetLocalBoundingBox(box.m_Min.x, box.m_Min.y, box.m_Min.z, box.m_Max.x, box.m_Max.y, box.m_Max.z);
    // A mesh without shaders has nothing to draw through.
    SetDrawable(!mesh->GetShaders().empty());
    return true;
}

// A loaded mesh answers from its own data and the node's alpha plays no part. For one built in
// code, alpha counts only once the attribute is made: CreateAlphaAttribute(0.5) gives 2,
// SetAlpha(0.5) alone still gives 1.
uint32_t sgMesh::GetPassMask() const
{
    if (const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get())
        return mesh->GetPassMask();
    return m_HasAlpha && m_Alpha < 1.0f ? 2u : 1u;
}

bool sgMesh::SetGeometry(const Vertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    // All checks come before the first change, so a refusal leaves the old geometry and its
    // buffers whole. Null pointers are accepted where the count is 0.
    if (indexCount % 3 != 0 || (vertexCount > 0 && vertices == nullptr) || (indexCount > 0 && indices == nullptr))
        return false;
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return false;
    // The buffers are sized for the old geometry and PrepareBuffers makes new ones only when none
    // are held, so they must go before the vectors change.
    ReleaseBuffers();
    m_Vertices.assign(vertices, vertices + vertexCount);
    m_Indices.assign(indices, indices + indexCount);
    SetDrawable(indexCount > 0);
    // The triangles are spelled out without indices for the draw from memory: a quad of 4 vertices
    // with indices 0 1 2 0 2 3 becomes 6 entries. The index check above keeps each lookup in
    // range.
    m_DrawList.clear();
    m_DrawList.reserve(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i)
        m_DrawList.push_back(m_Vertices[indices[i]]);
    // Here the index count is 0 too, as any index would have been refused above. Leaving now also
    // keeps the code below from reading a first vertex that does not exist.
    if (vertexCount == 0)
    {
        SetBoundingSphere(0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    // The sphere about the middle of the vertices' box, reaching the farthest vertex.
    P3f low(vertices[0].m_X, vertices[0].m_Y, vertices[0].m_Z), high = low;
    for (const Vertex& v : m_Vertices)
    {
        low = P3f(std::fmin(low.x, v.m_X), std::fmin(low.y, v.m_Y), std::fmin(low.z, v.m_Z));
        high = P3f(std::fmax(high.x, v.m_X), std::fmax(high.y, v.m_Y), std::fmax(high.z, v.m_Z));
    }
    // For vertices (0,0,0), (4,0,0) and (0,2,0) the centre is (2,1,0) and the radius the square
    // root of 5, about 2.24.
    const P3f centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
    float radius = 0.0f;
    for (const Vertex& v : m_Vertices)
    {
        const float dx = v.m_X - centre.x, dy = v.m_Y - centre.y, dz = v.m_Z - centre.z;
        radius = std::fmax(radius, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    SetBoundingSphere(centre.x, centre.y, centre.z, radius);
    SetLocalBoundingBox(low.x, low.y, low.z, high.x, high.y, high.z);
    // With a device running, the buffers are made now rather than in the frame that first shows the mesh.
    PrepareBuffers();
    return true;
}

void sgMesh::Draw(qgRenderContext& context)
{
    qkPROBASE_SCOPE("sgMesh::Draw");
    shdLocalShaderSettings* previous = context.m_LocalSettings;
    // The mesh's shaders find this node's options through the context, so they are set before
    // anything draws and the former ones are put back at the end, whether or not the mesh was
    // visible.
    context.m_LocalSettings = &m_LocalSettings;
    DrawScope scope(*this, context);
    if (IsVisible())
        DrawVisible(context);
    context.m_LocalSettings = previous;
}

// Tries three ways in turn: the loaded mesh through its shaders, the node's own geometry from
// device buffers, and last the same geometry from memory. A loaded mesh always wins over geometry
// given by SetGeometry.
void sgMesh::DrawVisible(qgRenderContext& context)
{
    if (const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get())
    {
        // Before Render, so that the mesh is drawn with this node's lights and not those of the
        // node drawn before.
        m_LightSet.UpdateRenderDevice(context, mesh->IsFixedFunction());
        if (mesh->HasSkin())
        {
            // The mesh is shared, and another node may have handed it a different palette since;
            // so this node's pose is set at each draw and the deformers are marked to run again.
            UpdateBones();
            mesh->MarkDeformersDirty();
        }
        mesh->Render(context, GetCachedWorldMatrix());
        return;
    }
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_DrawList.empty())
        return;
    pfRenderDevice& device = engine->GetDevice();
    // Set once here for all the ways of drawing below.
    device.SetTransform(pfD3DTS_WORLD, GetCachedWorldMatrix().GetElements());
    const uint32_t triangles = uint32_t(m_Indices.size() / 3);
    // The buffers bound last time, while none may have gone since.
    if (m_Ready.m_Device == &device && m_Ready.m_Epoch == qgBufferEpoch::Get())
    {
        engine->GetDispDev().SetRenderState(s_Lighting, 0);
        device.SetStreamSource(0, m_Ready.m_Vertices, 0, m_Ready.m_Stride);
        engine->SetFVF(m_Ready.m_FVF);
        device.SetIndices(m_Ready.m_Indices);
        engine->DrawIndexedPrimitive(0, 0, uint32_t(m_Vertices.size()), 0, triangles, pfD3DPT_TRIANGLELIST);
        return;
    }
    // Forgotten before the buffers are touched, so that a failure below leaves no old pointers
    // behind.
    m_Ready = DrawReady();
    if (PrepareBuffers())
    {
        // The vertices carry no normals: their colours are drawn as they are, as from memory (through the
        // state cache, so that only a change reaches the device).
        engine->GetDispDev().SetRenderState(s_Lighting, 0);
        qgVBDx& vertices = *m_Buffers->m_Vertices;
        vertices.Activate(0);
        m_Buffers->m_Indices.Activate();
        engine->DrawIndexedPrimitive(0, 0, uint32_t(m_Vertices.size()), 0, triangles, pfD3DPT_TRIANGLELIST);
        // Remembered only when complete; otherwise the next draw comes through here again.
        if (vertices.GetFormatMask() != 0 && vertices.GetDeviceBuffer() != nullptr &&
            m_Buffers->m_Indices.GetDeviceBuffer() != nullptr)
            m_Ready = {&device,
                       vertices.GetDeviceBuffer(),
                       m_Buffers->m_Indices.GetDeviceBuffer(),
                       vertices.GetStride(),
                       vertices.GetFVF(),
                       qgBufferEpoch::Get()};
        return;
    }
    // The format matches Vertex, position then colour, and the list already holds three vertices a
    // triangle, so no indices are needed.
    device.SetFVF(pfD3DFVF_XYZ | pfD3DFVF_DIFFUSE);
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLELIST, triangles, m_DrawList.data(), sizeof(Vertex));
}

void sgMesh::PrepareLightset(const qkVector<sgNode*>& lights)
{
    qkPROBASE_SCOPE("sgMesh::PrepareLightset");
    m_LightSet.Prepare(lights, GetWorldBoundingSphere());
}

bool sgMesh::ActionPrepareLightset(sgNode* node, const qkVector<sgNode*>* lights, sgActionLightset&)
{
    sgMesh& mesh = *static_cast<sgMesh*>(node);
    // Needed because Prepare only appends: without it the lights of earlier walks would pile up.
    mesh.ClearLight();
    if (lights != nullptr)
        mesh.PrepareLightset(*lights);
    return true;
}

bool sgMesh::ActionClearLight(sgNode* node, sgActionClearLightset&)
{
    static_cast<sgMesh*>(node)->ClearLight();
    return true;
}

bool sgMesh::ActionVisitUnskinned(sgNode* node, sgActionBoneNames& action)
{
    // A node of a kind that takes the meshes' callbacks without being a mesh node has no skin.
    const sgMesh* mesh = dynamic_cast<const sgMesh*>(node);
    if (mesh == nullptr || !mesh->IsSkinned())
        action.Collect(node);
    return true;
}

bool sgMesh::ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling&, sgPriorityList&)
{
    sgMesh& mesh = *static_cast<sgMesh*>(node);
    // Cleared before the first return, so that a mesh that is hidden or out of view is not drawn
    // on the strength of an earlier cull.
    mesh.SetVisible(false);
    if (!IsShown(node))
        return false;
    const qmSphere sphere = mesh.GetWorldBoundingSphere();
    // The cheap test goes first. A miss still returns true, so the walk goes on to the nodes
    // below, while a hidden mesh above returns false and cuts them off.
    if (!qmGetOverlayDrawHooks().m_IsSphereInFrustum(volume, sphere.m_Center, sphere.m_Radius))
        return true;
    // Written as a negation so that a radius that is not a number also counts as unbounded and the
    // box test is skipped.
    if (!(mesh.GetBoundingSphere().m_Radius < UNBOUNDED))
    {
        mesh.SetVisible(true);
        return true;
    }
    // The box carried into the world by the world matrix (its eight corners, once), against the view volume.
    qmOrientedBox box(qmBox3f(mesh.GetBoxMin(), mesh.GetBoxMax()), mesh.GetCachedWorldMatrix());
    // The box is the tighter test: a mesh 100 long and 1 by 1 across has a sphere of radius about
    // 50, which can reach the view while the mesh itself is far outside it.
    mesh.SetVisible(volume.IsBoxVisible(box));
    return true;
}

bool sgMesh::IsSkinned() const
{
    const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get();
    return mesh && mesh->HasSkin();
}

uint32_t sgMesh::GetNbBones() const
{
    const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get();
    return mesh && mesh->HasSkin() ? mesh->GetBoneCount() : 0;
}

const qkString& sgMesh::GetBoneName(uint32_t index) const
{
    // Static because a reference is returned, which must outlive the call.
    static const qkString s_Empty;
    return index < GetNbBones() ? m_Mesh.Get()->GetBoneName(index) : s_Empty;
}

bool sgMesh::SetBoneNode(uint32_t index, sgNode* node)
{
    const uint32_t count = GetNbBones();
    if (index >= count)
        return false;
    // The list and the palette are sized together, one entry a bone, so an index below the count
    // fits both.
    if (m_BoneNodes.empty())
    {
        m_BoneNodes.assign(count, nullptr);
        m_Palette.assign(count, qmMatrix());
    }
    m_BoneNodes[index] = node;
    return true;
}

void sgMesh::UpdateBones()
{
    const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get();
    if (!mesh || !mesh->HasSkin())
        return;
    // Only bones with a node are written. One never driven stays at the identity, and one whose
    // node was set back to null keeps its last matrix.
    for (size_t i = 0; i < m_BoneNodes.size() && i < m_Palette.size(); ++i)
        if (m_BoneNodes[i] != nullptr)
            m_Palette[i] = m_BoneNodes[i]->GetWorldMatrix();
    // A mesh whose bones were never bound keeps the skin's own source.
    if (!m_Palette.empty())
        mesh->SetBoneSource(&m_Palette);
}

void sgMesh::UpdateSkin()
{
    // A mesh out of view is skipped, as DrawVisible brings the bones up to date itself before
    // drawing.
    if (IsVisible() && IsSkinned())
        UpdateBones();
}

void sgMesh::UpdateDeformers()
{
    if (const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get())
        mesh->MarkDeformersDirty();
}

// The shaders belong to the shared mesh, so the value also reaches other nodes that draw the same
// mesh. A mesh built in code has none and ignores it.
void sgMesh::SetShaderValue(uint32_t value)
{
    if (const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get())
        for (const boost::shared_ptr<shdShader>& shader : mesh->GetShaders())
            if (shader)
                shader->Slot17(value);
}
