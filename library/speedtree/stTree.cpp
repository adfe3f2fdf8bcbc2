// stTree: loading a tree model, its placed trees, their levels of detail and low-detail textures.
#include "stTree.h"

#include "pfRenderDevice.h"
#include "pfTreeRuntime.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qmSphere.h"
#include "stCtrl.h"
#include "stTreeInstanceData.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by all trees; a change reaches a tree at its next Advance.
float s_LodLower = 0.0f;
float s_LodUpper = 1.0f;

} // namespace

stTree::stTree() = default;
// Defined here because the header only declares pfTreeRuntime, and the unique_ptr needs the full
// type to delete it.
stTree::~stTree() = default;

void stTree::SetLodBounds(float lower, float upper)
{
    s_LodLower = lower;
    s_LodUpper = upper;
}

// The steps build on each other: the runtime reads the file, takes its settings and computes the
// tree; the bounding box then gives the height for the level distances, and last the render data
// is filled from the finished runtime.
void stTree::Load(const qkString& path, uint32_t modelIndex, float size, const float* nearFar, int32_t seed,
                  stCtrl* ctrl, bool silhouettes, const int32_t* silhouetteSize)
{
    m_Path = path;
    m_Size = size;
    m_Seed = seed;
    m_Runtime = std::make_unique<pfTreeRuntime>();
    m_RenderData = qkSHARED_NEW(qkMEM_CAT_DEFAULT, stTreeInstanceData);
    m_RenderData->m_ModelIndex = modelIndex;
    m_ModelIndex = modelIndex;
    qkStreamBin file;
    file.Open(path.c_str());
    qkString name;
    qkGetFileName(name, path);
    // A static setting of the runtime class, not of this tree alone, made before the file is
    // parsed.
    pfTreeRuntime::SetTextureFlip(true);
    m_Runtime->LoadTree(file.GetBuffer(), file.GetLength(), name.c_str());
    m_Runtime->SetBranchLightingMethod(pfTreeRuntime::LIGHT_DYNAMIC);
    m_Runtime->SetLeafLightingMethod(pfTreeRuntime::LIGHT_DYNAMIC);
    m_Runtime->SetFrondLightingMethod(pfTreeRuntime::LIGHT_DYNAMIC);
    m_Runtime->SetBranchWindMethod(pfTreeRuntime::WIND_GPU);
    m_Runtime->SetLeafWindMethod(pfTreeRuntime::WIND_GPU);
    m_Runtime->SetFrondWindMethod(pfTreeRuntime::WIND_GPU);
    m_Runtime->SetLocalMatrices(0, 4);
    m_Runtime->SetNumLeafRockingGroups(1);
    m_Runtime->SetTreeSize(size, 0.0f);
    m_Runtime->SetLeafRockingState(true);
    if (!m_Runtime->Compute(nullptr, uint32_t(seed), true))
    {
        qkReportError(0x80000100u, __FILE__, __LINE__, "stTree", "SpeedCompute has failed : <%s>",
                      pfTreeRuntime::GetCurrentError());
        // A null runtime marks the failed model: the drawing methods, Advance and GetTriangleCount
        // test for it and do nothing or give 0. The render data stays, with its model index set
        // but Init not run.
        m_Runtime.reset();
        return;
    }
    m_Runtime->GetBoundingBox(m_RenderData->m_BoundingBox);
    // The height is the z extent, maximum minus minimum.
    const float h = m_RenderData->m_BoundingBox[5] - m_RenderData->m_BoundingBox[2];
    if (nearFar != nullptr)
    {
        m_NearFactor = nearFar[0];
        m_FarFactor = nearFar[1];
    }
    // The factors are multiples of the height: a tree 10 high with factors 3 and 12 gets limits of
    // 30 and 120. Without nearFar the factors keep the values they had.
    m_Runtime->SetLodLimits(h * m_NearFactor, h * m_FarFactor);
    pfTreeRuntime::SetDropToBillboard(true);
    qkString folder, title;
    qkGetDirectory(folder, path);
    folder.Append("\\");
    qkGetFileTitle(title, path);
    qkString silhouette;
    // For a folder "Trees" and a title "Oak" the name is "Trees\Oak_SelfMap.tga"; when no
    // silhouettes are wanted it stays empty.
    if (silhouettes)
    {
        silhouette = folder;
        silhouette.Append(title.c_str());
        silhouette.Append("_SelfMap.tga");
    }
    static const int32_t s_NoSize[2] = {0, 0};
    m_RenderData->Init(*m_Runtime, ctrl, name, folder, silhouette,
                       silhouetteSize != nullptr ? silhouetteSize : s_NoSize);
    m_Runtime->SetTreePosition(0.0f, 0.0f, 0.0f);
}

// The new tree has its own runtime but the same render data, so a change to that data shows in all
// trees of the model. Path, size, seed, position and generation are not copied and keep their
// defaults. With no runtime in the model, the tree is still returned, without one.
boost::shared_ptr<stTree> stTree::MakeInstance() const
{
    boost::shared_ptr<stTree> instance = qkSHARED_NEW(qkMEM_CAT_DEFAULT, stTree);
    if (!instance)
        return instance;
    if (m_Runtime != nullptr)
        instance->m_Runtime.reset(m_Runtime->MakeInstance());
    instance->m_RenderData = m_RenderData;
    instance->m_ModelIndex = m_ModelIndex;
    instance->m_NearFactor = m_NearFactor;
    instance->m_FarFactor = m_FarFactor;
    return instance;
}

void stTree::SetTreePosition(float x, float y, float z)
{
    m_Position[0] = x;
    m_Position[1] = y;
    m_Position[2] = z;
    // The position is kept twice: m_Position goes to the render calls, and the runtime needs its
    // own copy for its level computation.
    if (m_Runtime != nullptr)
        m_Runtime->SetTreePosition(x, y, z);
}

// nearFar must point to two floats. The factors are stored even when there is no runtime to apply
// them to.
void stTree::SetLodLimits(const float* nearFar)
{
    qkPROBASE_SCOPE("SetLodLimits");
    m_NearFactor = nearFar[0];
    m_FarFactor = nearFar[1];
    if (m_Runtime == nullptr || m_RenderData == nullptr)
        return;
    // This refreshes the box in the shared render data, not a private copy.
    m_Runtime->GetBoundingBox(m_RenderData->m_BoundingBox);
    const float h = m_RenderData->m_BoundingBox[5] - m_RenderData->m_BoundingBox[2];
    const float minimum = m_RenderData->m_Ctrl != nullptr ? m_RenderData->m_Ctrl->GetMinTreeSize() : 0.0f;
    // Small trees are treated as having the minimum size, so they do not change level too near:
    // with height 4, minimum 6 and near factor 3 the near limit is 18, not 12.
    const float s = h > minimum ? h : minimum;
    m_Runtime->SetLodLimits(s * m_NearFactor, s * m_FarFactor);
}

// Run it before the render methods of a frame, since RenderBranch and RenderFronds go by the
// m_Billboard it leaves behind.
void stTree::Advance(bool forceBillboard)
{
    qkPROBASE_SCOPE("Advance");
    if (forceBillboard)
    {
        // The forced case skips the distance computation and the bounds, so the level is 0 even
        // when the lower bound is higher.
        m_LodLevel = 0.0f;
        m_Billboard = true;
        m_BillboardAlpha = 0.0f;
        if (m_Runtime != nullptr)
            m_Runtime->SetLodLevel(0.0f);
        return;
    }
    if (m_Runtime == nullptr)
        return;
    {
        qkPROBASE_SCOPE("ComputeLodLevel");
        m_Runtime->ComputeLodLevel();
    }
    float lod = m_Runtime->GetLodLevel();
    lod = std::max(lod, s_LodLower);
    // The upper bound is applied last and wins if the two cross. With bounds 0.2 and 0.8, a
    // computed 0.95 becomes 0.8.
    lod = std::min(lod, s_LodUpper);
    m_LodLevel = lod;
    // The bounded level is written back before the billboard state is asked for, so that state is
    // worked out from the same level as m_LodLevel.
    m_Runtime->SetLodLevel(lod);
    if (m_RenderData != nullptr)
        m_RenderData->GetBillboardingInfos(*m_Runtime, m_Billboard, m_BillboardAlpha);
}

// Folder "Tex", name "Summer" and title "Oak" give "Tex\Summer\Summer_Oak.dds". An empty name, a
// set above 1 or a missing file leaves the slot as it was. The slot is in the shared render data,
// so one call serves all trees of the model.
void stTree::LoadLowDetailTexture(uint32_t set, const qkString& folder, const qkString& name)
{
    if (name.IsEmpty() || set > 1 || m_RenderData == nullptr)
        return;
    qkString path = folder;
    if (!path.IsEmpty() && path.c_str()[path.GetLength() - 1] != '\\')
        path.Append("\\");
    path.Append(name.c_str());
    path.Append("\\");
    path.Append(name.c_str());
    path.Append("_");
    path.Append(m_RenderData->m_ModelTitle.c_str());
    path.Append(".dds");
    if (qgEngineDx::Get() == nullptr || !qkFileExists(path, true))
        return;
    qgEngineDx::Get()->GetTextureCtrl().GetTexture(m_RenderData->m_LowDetailTextures[set], path, 1, false);
}

// Acts on the shared render data, and so on each tree made from the same model.
void stTree::ReleaseTextures()
{
    if (m_RenderData != nullptr)
        m_RenderData->ReleaseTextures();
}

void stTree::ReleaseBuffers()
{
    if (m_RenderData != nullptr)
        m_RenderData->ReleaseBuffers();
}

uint32_t stTree::GetTriangleCount(float lod)
{
    if (m_Runtime == nullptr || m_RenderData == nullptr)
        return 0;
    return m_RenderData->GetTriangleCount(*m_Runtime, lod);
}

// Without render data the box is all zeros.
void stTree::GetBoundingBox(float box[6]) const
{
    for (int i = 0; i < 6; ++i)
        box[i] = m_RenderData != nullptr ? m_RenderData->m_BoundingBox[i] : 0.0f;
}

void stTree::GetBoundingSphere(qmSphere& sphere) const
{
    float box[6];
    GetBoundingBox(box);
    const float cx = 0.5f * (box[0] + box[3]), cy = 0.5f * (box[1] + box[4]), cz = 0.5f * (box[2] + box[5]);
    const float dx = cx - box[0], dy = cy - box[1], dz = cz - box[2];
    sphere.m_Center = P3f(cx, cy, cz);
    // Half the box's diagonal: a box from (0, 0, 0) to (2, 4, 4) has its centre at (1, 2, 2) and
    // radius 3.
    sphere.m_Radius = std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The Begin methods do not look at m_Billboard; only the render calls for branches and fronds do.
void stTree::BeginBranch()
{
    qkPROBASE_SCOPE("BeginBranch");
    if (m_Runtime != nullptr && m_RenderData != nullptr)
        m_RenderData->BeginBranch(*m_Runtime);
}

void stTree::BeginFronds()
{
    qkPROBASE_SCOPE("BeginFronds");
    if (m_Runtime != nullptr && m_RenderData != nullptr)
        m_RenderData->BeginFronds(*m_Runtime);
}

void stTree::BeginLeaves()
{
    qkPROBASE_SCOPE("BeginLeaves");
    if (m_Runtime != nullptr && m_RenderData != nullptr)
        m_RenderData->BeginLeaves(*m_Runtime);
}

void stTree::RenderBranch()
{
    qkPROBASE_SCOPE("RenderBranch");
    if (m_Runtime != nullptr && m_RenderData != nullptr && !m_Billboard)
        m_RenderData->RenderBranch(*m_Runtime, 0, m_Position);
}

void stTree::RenderFronds()
{
    qkPROBASE_SCOPE("RenderFronds");
    if (m_Runtime != nullptr && m_RenderData != nullptr && !m_Billboard)
        m_RenderData->RenderFronds(*m_Runtime, 0.0f, 0, m_Position);
}

void stTree::RenderLeaves()
{
    qkPROBASE_SCOPE("RenderLeaves");
    if (m_Runtime != nullptr && m_RenderData != nullptr)
        m_RenderData->RenderLeaves(*m_Runtime, 0.0f, m_Position);
}

void stTree::SetupVertexShaderWindConstant()
{
    qkPROBASE_SCOPE("SetupVertexShaderWindConstant");
    const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    qgEngineDx::Get()->GetDevice().SetShaderConstantF(false, 86, one, 1);
}
