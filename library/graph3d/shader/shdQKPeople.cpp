// shdQKPeople: the people shader's load, its pieces skinned on the card and its values of a pass.
#include "shdQKPeople.h"

#include "P2f.h"
#include "P3f.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgTriMeshdata.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "shdContext.h"
#include "shdLocalShaderSettings.h"
#include "shdPass.h"
#include "shdQKSunParameters.h"
#include "shdStdmat.h"
#include "shdStdmatLoader.h"
#include "shdTexmapBitmap.h"

#include <cstring>
#include <string>

namespace {

// Loads a skinned character shader and draws it either as bone-limited pieces or as one whole
// part. Load prepares the pass, texture and vertex layout, then lets m_Skinning try to cut the
// part; when that fails, one plain copy of the mesh is made instead. The piece count left by that
// attempt steers Begin and Draw later. Begin stores the object's opacity, which ActivateParameters
// then sends to the effect with the matrices and sun values. The layout has to be filled before
// the cut, and the defines before the effect is loaded.
constexpr uint32_t PIECE_VERTEX_BYTES = 32;

// A piece vertex: position, normal and the first UV set of the mesh data's source vertex (zeros where the mesh
// lacks the stream).
void FillPieceVertex(uint32_t source, uint32_t piece, void* memory, void* parameter)
{
    const qgTriMeshdata& data = *static_cast<const qgTriMeshdata*>(parameter);
    float vertex[8] = {};
    if (source < data.m_Positions.size())
        std::memcpy(vertex, &data.m_Positions[source], 12);
    if (source < data.m_Normals.size())
        std::memcpy(vertex + 3, &data.m_Normals[source], 12);
    if (source < data.m_TexCoords[0].size())
        std::memcpy(vertex + 6, &data.m_TexCoords[0][source], 8);
    // The stride is 12 bytes of position, 12 of normal and 8 of UV, so piece vertex 2 starts at
    // byte 64. It has to match the declaration Load builds.
    std::memcpy(static_cast<uint8_t*>(memory) + size_t(piece) * PIECE_VERTEX_BYTES, vertex, PIECE_VERTEX_BYTES);
}

// The file part of a map's path under the folder.
qkString PeopleFile(const qkString& folder, const shdTexmap* map)
{
    const std::string text = static_cast<const shdTexmapBitmap*>(map)->m_Path.c_str();
    // Both slash kinds count as separators, so "C:\maps/man.dds" with folder "People/" gives
    // "People/man.dds". No separator is added, so the folder must end with its own.
    const size_t separator = text.find_last_of("/\\");
    return folder + (separator == std::string::npos ? text : text.substr(separator + 1)).c_str();
}

} // namespace

shdQKPeople::~shdQKPeople()
{
    m_DiffuseTexture.reset();
}

shdShader* shdQKPeople::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKPeople);
}

bool shdQKPeople::Load(const shdStdmat* material, const shdContext* meshPart, const char* effectFile,
                       const qkString& textureFolder)
{
    qkPROBASE_SCOPE("shdQKPeople::Load");
    m_Material = material;
    m_EffectFile = effectFile != nullptr ? effectFile : "";
    m_TextureFolder = textureFolder;
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass, true);
    if (!pass)
        return false;
    AddPass(pass);
    SetPassMask(2);
    // The material's states go in first, so that the blending set below has the last word for this
    // pass.
    if (material != nullptr)
        shdStdmatLoader::ApplyMaterialStates(*material, *pass);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    qgEngineDx* engine = qgEngineDx::Get();
    const shdTexmap* diffuse = material != nullptr ? material->GetBitmapMap(0) : nullptr;
    // Without a bitmap map or an engine the texture stays empty and no override is set; loading
    // still goes on.
    if (diffuse != nullptr && engine != nullptr)
    {
        engine->GetTextureCtrl().LoadTexture(m_DiffuseTexture, PeopleFile(textureFolder, diffuse), 0);
        SetOverrideTexture(m_DiffuseTexture.get());
    }
    qgVBDeclaration& declaration = shdShader::GetDeclaration();
    // The order and sizes of these elements mirror FillPieceVertex: offsets 0, 12 and 24, 32 bytes
    // in all. Changing one side alone would make the card read the wrong bytes.
    declaration.Reset();
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_NORMAL);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    shdFXDefines& defines = GetDefines();
    if (meshPart != nullptr)
    {
        // A failed Setup leaves the declaration and both buffer lists untouched, so the plain copy
        // can still be built from the same layout. On success "_SKINNING" must be defined before
        // the effect is loaded below, since the defines are handed over there.
        if (m_Skinning.Setup(BONE_LIMIT, FillPieceVertex, *meshPart, declaration, EditVertexBuffers(),
                             EditIndexBuffers()))
            defines.Add("_SKINNING", "1");
        else
            CreatePartBuffer(*meshPart);
    }
    const bool loaded = shdFXShader::Load(m_EffectFile.c_str(), defines, 0);
    // Without a mesh part the result is false even when the effect loaded; the pass and the effect
    // stay set up all the same.
    return meshPart != nullptr && loaded;
}

void shdQKPeople::CreatePartBuffer(const shdContext& meshPart)
{
    CreateBuffer(meshPart.GetMeshPart(), 1);
}

uint32_t shdQKPeople::Begin(qgRenderContext* context)
{
    const shdLocalShaderSettings* local = context != nullptr ? context->m_LocalSettings : nullptr;
    // Kept in a member because the value is sent later, in ActivateParameters; an object without
    // local settings is fully opaque.
    m_OpacityCoeff = local != nullptr ? local->m_Opacity : 1.0f;
    // The pieces hold the bind pose and are never refilled from the processor's output (which a mesh that still
    // deforms on the processor for another reason would ask for).
    if (context == nullptr || m_Skinning.GetPieceCount() == 0 || !context->m_RefillVertexData)
        return shdFXShader::Begin(context);
    // Lowered just for the base Begin and raised again afterwards, because the context belongs to
    // the caller. The early return above ensures the flag was true, so writing true restores it
    // exactly.
    context->m_RefillVertexData = false;
    const uint32_t passes = shdFXShader::Begin(context);
    context->m_RefillVertexData = true;
    return passes;
}

void shdQKPeople::Draw(uint32_t bufferIndex) const
{
    // Pieces without a bone palette cannot be skinned here, so they take the base draw as an uncut
    // part does.
    if (m_Skinning.GetPieceCount() == 0 || !m_Skinning.HasBoneMatrices())
    {
        shdFXShader::Draw(bufferIndex);
        return;
    }
    // One call draws all the pieces, so bufferIndex has no part in this path. m_Skinning is
    // mutable because drawing rewrites its gathered bones and float scratch.
    m_Skinning.Draw("SkinMatrixArray", GetEffect(), GetVertexBuffers(), GetIndexBuffers(),
                    const_cast<shdQKPeople*>(this)->shdShader::GetDeclaration());
}

bool shdQKPeople::HandlesDeformer(uint32_t kind) const
{
    // The answer for kind 0 is also true before Load and for a part without skin, since the flag
    // is raised only by a failed cut.
    return kind == 0 && !m_Skinning.IsKeptOnProcessor();
}

void shdQKPeople::ActivateParameters(uint32_t)
{
    qkPROBASE_SCOPE("shdQKPeople");
    pfEffect* effect = GetEffect();
    qgEngineDx* engine = qgEngineDx::Get();
    if (effect == nullptr || engine == nullptr)
        return;
    shdQKSetFloats(*effect, "OpaCoef", &m_OpacityCoeff, 1);
    SetTexture(effect->GetParameterByName(nullptr, "DiffTex"), m_DiffuseTexture.get());
    qmMatrix viewProjection, worldViewProjection;
    // Projection times view comes first and the world matrix is the last factor. Matrix products
    // do not commute, so swapping the arguments would give a different transform.
    viewProjection.SetProduct(engine->GetProjectionMatrix(), engine->GetViewMatrix());
    worldViewProjection.SetProduct(viewProjection, engine->GetWorldMatrix());
    shdQKSetFloats(*effect, "WorldViewProj", worldViewProjection.GetElements(), 16);
    shdQKSetFloats(*effect, "World", engine->GetWorldMatrix().GetElements(), 16);
    shdQKSetSunParameters(*this, *effect);
}
