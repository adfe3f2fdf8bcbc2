// mshMesh: loading a mesh folder, its shaders and deformers, and drawing it.
#include "mshMesh.h"

#include "mshMorph.h"
#include "mshMorphData.h"
#include "mshPickingHull.h"
#include "mshSkinInstance.h"
#include "mshSkinMdl.h"
#include "mshSkinSplitter.h"
#include "mshTriMesh.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qkFile.h"
#include "qkIsContainedName.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "shdBank.h"
#include "shdContext.h"
#include "shdPerfViewDrawCount.h"
#include "shdShader.h"

namespace {

// Builds a drawable mesh from a tri-mesh file and draws it pass by pass. Load reads the tri-mesh,
// then the morph and skin it names, then lets LoadShader pick one shader per sub-mesh and decide
// which deformers run on the processor, and last chains those deformers. Render sets the world
// matrix, runs the deformers once per call and goes through the shaders of the pass. The order in
// Load matters: LoadShader looks at the deformers already made, and the chain is built from those
// it leaves. The mesh owns its deformers through raw pointers, which Clear deletes.
const char* const s_MeshSource = "Graph3D\\Mesh\\mshMesh";
// Below pixel shader 1.1 no shader deforms on the card.
constexpr uint32_t s_FirstDeformingShaderVersion = 0xFFFF0101u;
constexpr uint32_t s_DrawCountKind = 9;

// The shader of a sub-mesh from the engine's shader bank: "Main", index 0, no forced reload.
boost::shared_ptr<shdShader> AskShaderBank(const qkString& name, shdContext& context)
{
    shdBank* bank = shdBank::GetEngineBank();
    // Without a bank the result is null, and LoadShader puts a plain shader in its place.
    if (bank == nullptr)
        return boost::shared_ptr<shdShader>();
    boost::shared_ptr<shdShader> shader;
    bank->Get(shader, name.c_str(), shdBank::CONTEXT_MAIN, 0, false, &context);
    return shader;
}

// Whether the kind of a settings record goes to the shaders' OnSetting.
bool IsShaderSettingKind(uint32_t kind)
{
    // Kind 19 falls between the ranges and is turned down. Kind 4 never gets here, because
    // ApplySetting handles it first.
    return kind == 5 || (kind >= 9 && kind <= 18) || (kind >= 20 && kind <= 26);
}

} // namespace

mshMesh::mshMesh() = default;

mshMesh::mshMesh(const char* path, const mshLoadParams& params)
{
    // The result of Load is dropped here. A caller that must know whether the file was read makes
    // an empty mesh and calls Load itself, as mshBank::GetMesh does.
    Load(path, params);
}

mshMesh::~mshMesh()
{
    Clear();
}

// Folder, bounds and mesh data name are left as they are, since Load, the one caller that goes on
// using the mesh, overwrites them.
void mshMesh::Clear()
{
    qkDELETE(m_SkinModel);
    m_SkinModel = nullptr;
    qkDELETE(m_SkinInstance);
    m_SkinInstance = nullptr;
    qkDELETE(m_Morph);
    m_Morph = nullptr;
    m_Shaders.clear();
    m_Hull.reset();
    m_TriMesh.reset();
    m_PassMask = 0;
    m_FixedFunction = false;
    m_DeformedOnCPU = false;
}

bool mshMesh::Load(const char* path, const mshLoadParams& params)
{
    qkPROBASE_SCOPE("mshMesh::Load");
    // LoadShader appends to m_Shaders and only adds bits to m_PassMask, so a second Load would mix
    // two meshes without this.
    Clear();
    const qkString file(path != nullptr ? path : "");
    // The folder keeps its case: the disk is handed names as they are given.
    qkGetDirectory(m_Folder, file);
    m_Folder.Append("\\");
    bool read = false;
    {
        qkPROBASE_SCOPE("LoadTriMesh");
        m_TriMesh = qkSHARED_NEW(qkMEM_CAT_DEFAULT, mshTriMesh);
        read = m_TriMesh->Load(file.c_str());
        // Bounds and name are copied into the mesh because the tri-mesh may be released at the end
        // of Load.
        m_Box = m_TriMesh->GetBoundingBox();
        m_Sphere = m_TriMesh->GetBoundingSphere();
        m_MeshDataName = m_TriMesh->GetMeshDataName();
    }
    if (!m_TriMesh->GetMorphFile().IsEmpty())
    {
        qkPROBASE_SCOPE("Morph");
        m_Morph = qkNEW(qkMEM_CAT_DEFAULT, mshMorph, (m_Folder + m_TriMesh->GetMorphFile()).c_str());
    }
    if (!m_TriMesh->GetSkinFile().IsEmpty())
    {
        qkPROBASE_SCOPE("SkinMdl");
        const qkString skinPath = m_Folder + m_TriMesh->GetSkinFile();
        qkFile stream(skinPath.c_str(), "rb");
        if (!stream.IsOpen())
            qkReportError(qkERR_CORRUPT_DATA, s_MeshSource, __LINE__, nullptr, "failed to open file <%s>",
                          skinPath.c_str());
        m_SkinModel = qkNEW(qkMEM_CAT_DEFAULT, mshSkinMdl);
        // A file that did not open reads nothing: the skin stays empty.
        if (stream.IsOpen())
        {
            stream.SetMode(qkSTREAM_MODE_READ);
            m_SkinModel->Serialize(stream);
        }
        // Made after the model is read, since Setup takes its data from it. An unopened skin file
        // still gives an instance, so HasSkin is true even then.
        m_SkinInstance = qkNEW(qkMEM_CAT_DEFAULT, mshSkinInstance);
        m_SkinInstance->Setup(*m_SkinModel);
    }
    // Has to come before the chain below: it sets m_DeformedOnCPU and deletes the deformers that
    // are not needed.
    LoadShader(m_Folder + "Shaders/", params, *m_TriMesh);
    const boost::shared_ptr<qgTriMeshdata>& meshData = m_TriMesh->GetMeshData();
    // Built from the positions as loaded. Render does not update the hull, so picking tests the
    // undeformed shape.
    if (meshData)
        m_Hull = qkSHARED_NEW(qkMEM_CAT_DEFAULT, mshPickingHull, meshData->m_Positions, *meshData);
    if (m_DeformedOnCPU && meshData)
    {
        // A morph feeds the skin; the shaders draw the last deformer's output.
        boost::shared_ptr<qgTriMeshdata> current = meshData;
        // With both deformers the path is mesh data, morph output, skin output. With the skin
        // alone, the skin reads the mesh data directly.
        if (m_Morph != nullptr)
        {
            m_Morph->SetSource(current);
            current = m_Morph->GetOutput();
        }
        if (m_SkinModel != nullptr)
        {
            m_SkinModel->SetSource(current);
            current = m_SkinModel->GetOutput();
        }
        // One shader that needs the processor is enough for all of them to get this output. The
        // pointer is raw and the last deformer owns the data; SetSource makes a new output, so
        // calling it again calls for a new SetVertexData.
        for (const boost::shared_ptr<shdShader>& shader : m_Shaders)
            if (shader)
                shader->SetVertexData(current.get());
    }
    if (!params.m_KeepTriMesh)
        m_TriMesh.reset();
    // The tri-mesh alone decides the result: a skin file that fails to open or a replaced shader
    // still gives true.
    return read;
}

// Appends one shader per sub-mesh in sub-mesh order, so shader i belongs to sub-mesh i. Always
// returns true; problems are reported and covered by substitute shaders.
bool mshMesh::LoadShader(const qkString& shaderFolder, const mshLoadParams& params, const mshTriMesh& triMesh)
{
    qkPROBASE_SCOPE("mshMesh::LoadShader");
    const qgTriMeshdata* meshData = triMesh.GetMeshData().get();
    // Without an engine the version is 0, which is below the limit, so every deformer present is
    // kept for the processor.
    const uint32_t pixelShaderVersion = qgEngineDx::Get() != nullptr ? qgEngineDx::Get()->GetPixelShaderVersion() : 0;
    const bool cardDeforms = pixelShaderVersion >= s_FirstDeformingShaderVersion;
    bool skinNeeded = false, morphNeeded = false;
    const uint32_t count = triMesh.GetSubMeshCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const qkString& shaderName = triMesh.GetShaderName(i);
        shdContext context;
        context.m_Name = params.m_Name;
        context.m_Path = params.m_Path;
        context.m_MeshDataFileName = &triMesh.GetMeshDataFile();
        context.m_MeshData = meshData;
        context.m_MeshData2 = meshData;
        context.m_FirstIndex = triMesh.GetIndexRange(i).first;
        context.m_EndIndex = triMesh.GetIndexRange(i).second;
        context.m_FirstVertex = triMesh.GetVertexRange(i).first;
        context.m_LastVertex = triMesh.GetVertexRange(i).second;
        // Each sub-mesh gets the box of the whole mesh, as minimum x, y, z and then maximum x, y,
        // z.
        const qmBox3f& box = triMesh.GetBoundingBox();
        const float corners[6] = {box.m_Min.x, box.m_Min.y, box.m_Min.z, box.m_Max.x, box.m_Max.y, box.m_Max.z};
        for (uint32_t c = 0; c < 6; ++c)
            context.m_Box[c] = corners[c];
        context.m_SubMeshCount = count;
        context.m_InstanceCount = params.m_InstanceCount;
        context.m_SkinMdl = m_SkinModel;
        context.m_BoneMatrices = m_SkinInstance != nullptr ? &m_SkinInstance->GetPalette() : nullptr;
        context.m_Morph = m_Morph;
        context.m_SkinSplitter = m_SkinModel != nullptr ? &mshSkinSplitter::Get() : nullptr;
        context.m_Flags = params.m_Flags;

        boost::shared_ptr<shdShader> shader;
        // A shader name is a file beside the mesh: one that would leave the folder is not opened.
        if (!shaderName.IsEmpty() && !qkIsContainedName(shaderName.c_str()))
            qkReportError(qkERR_CORRUPT_DATA, s_MeshSource, __LINE__, nullptr,
                          "mshMesh: the shader name <%s> leaves the mesh's folder", shaderName.c_str());
        else
            shader = AskShaderBank(shaderFolder.IsEmpty() ? shaderName : shaderFolder + shaderName, context);
        // A refused name or a failed request falls back to the bank's default shader, then to a
        // bare shdShader. No entry of m_Shaders is therefore null, which Render and the settings
        // methods rely on.
        if (!shader && shdBank::GetEngineBank() != nullptr)
            shader = shdBank::GetEngineBank()->CreateDefaultShaderObject();
        if (!shader)
            shader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
        m_PassMask |= shader->GetPassMask();
        if (shader->IsFixedFunction())
            m_FixedFunction = true;
        // Kind 0 is KIND_SKIN. If one of two shaders handles the skin and the other does not, the
        // flag is set and the model stays for the whole mesh.
        if (m_SkinModel != nullptr && (!shader->HandlesDeformer(0) || !cardDeforms))
        {
            skinNeeded = true;
            m_DeformedOnCPU = true;
        }
        if (m_Morph != nullptr && (!shader->HandlesDeformer(1) || !cardDeforms))
        {
            morphNeeded = true;
            m_DeformedOnCPU = true;
        }
        m_Shaders.push_back(shader);
    }
    // Just the model goes. The skin instance stays, as the shader contexts were given its palette
    // and Render still computes the bone matrices.
    if (m_SkinModel != nullptr && !skinNeeded)
    {
        qkDELETE(m_SkinModel);
        m_SkinModel = nullptr;
    }
    if (m_Morph != nullptr && !morphNeeded)
    {
        qkDELETE(m_Morph);
        m_Morph = nullptr;
    }
    return true;
}

void mshMesh::Render(qgRenderContext& context, const qmMatrix& world)
{
    const uint32_t passKind = context.m_PassKind;
    // The mask joins the passes of all shaders: with mask 5, a pass kind of 2 leaves here before
    // any matrix or deformer work.
    if ((m_PassMask & passKind) == 0)
        return;
    bool first = true;
    for (const boost::shared_ptr<shdShader>& shader : m_Shaders)
    {
        if (!shader->IsInPass(passKind))
            continue;
        // Matrix and deformers are set up at the first shader that takes part, once for all
        // sub-meshes.
        if (first)
        {
            first = false;
            qgEngineDx* engine = qgEngineDx::Get();
            if (engine != nullptr)
                engine->SetWorldMatrix(world, m_FixedFunction);
            if (m_SkinInstance != nullptr || m_Morph != nullptr)
            {
                // Apply does nothing on a clean deformer, so the mark is what makes weights and
                // bones of this call take effect.
                MarkDeformersDirty();
                // The engine's own world matrix is read back after SetWorldMatrix; the argument
                // serves when there is no engine.
                if (m_SkinInstance != nullptr)
                    m_SkinInstance->ComputeBoneMatrices(engine != nullptr ? engine->GetWorldMatrix() : world);
                // The morph goes first because the skin's source is the morph's output.
                if (m_Morph != nullptr)
                    m_Morph->Apply();
                if (m_SkinModel != nullptr)
                    m_SkinModel->Apply();
            }
        }
        // The number is set, not added up, and counts all sub-meshes, including those outside this
        // pass.
        if (auto* drawCount = dynamic_cast<shdPerfViewDrawCount*>(context.GetAttribute(s_DrawCountKind)))
            drawCount->m_Count = int32_t(m_Shaders.size());
        // Written for every shader before Begin, so that no value from another mesh stays in the
        // shared context.
        context.m_RefillVertexData = m_DeformedOnCPU;
        const uint32_t passes = shader->Begin(&context);
        for (uint32_t j = 0; j < passes; ++j)
            shader->RenderPass(j);
        // End is called just for a Begin that returned at least one pass.
        if (passes > 0)
            shader->End();
    }
}

void mshMesh::MarkDeformersDirty()
{
    if (m_SkinModel != nullptr)
        m_SkinModel->MarkDirty();
    if (m_Morph != nullptr)
        m_Morph->MarkDirty();
}

void mshMesh::ApplySetting(const shdSettings& record)
{
    if (record.m_Kind == 4)
    {
        if (m_Morph != nullptr)
            m_Morph->SetWeights(record.m_Weights);
        return;
    }
    if (!IsShaderSettingKind(record.m_Kind))
        return;
    for (const boost::shared_ptr<shdShader>& shader : m_Shaders)
        shader->OnSetting(record);
}

void mshMesh::ApplyShaderSettings(const shdSettings& record)
{
    // Unlike ApplySetting, no kind is filtered out here.
    for (const boost::shared_ptr<shdShader>& shader : m_Shaders)
        shader->ApplySettings(record);
}

bool mshMesh::IntersectRay(P3f& hit, P3f& normal, const qmRay& ray, bool nearest, bool twoSided) const
{
    return m_Hull && m_Hull->IntersectRay(hit, normal, ray, nearest, twoSided);
}

uint32_t mshMesh::GetBoneCount() const
{
    // Asks the instance and not the model, so bones are still known after LoadShader has dropped
    // the model.
    return m_SkinInstance != nullptr ? m_SkinInstance->GetBoneCount() : 0;
}

const qkString& mshMesh::GetBoneName(uint32_t i) const
{
    // Static because a reference is returned; it stands in for a mesh without skin and for an
    // index out of range.
    static const qkString s_Empty;
    return m_SkinInstance != nullptr && i < m_SkinInstance->GetBoneCount() ? m_SkinInstance->GetBoneName(i) : s_Empty;
}

void mshMesh::SetBoneSource(const qkVector<qmMatrix>* source)
{
    if (m_SkinInstance != nullptr)
        m_SkinInstance->SetBoneSource(source);
}

uint32_t mshMesh::GetMorphTargetCount() const
{
    return m_Morph != nullptr ? m_Morph->GetTargetCount() : 0;
}

const qkString& mshMesh::GetMorphTargetName(uint32_t i) const
{
    static const qkString s_Empty;
    return m_Morph != nullptr && i < m_Morph->GetTargetCount() ? m_Morph->GetTargetName(i) : s_Empty;
}
