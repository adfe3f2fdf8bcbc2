// shdStage: one texture stage of a pass: loading its textures, binding them and its coordinate transform.
#include "shdStage.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkPath.h"

#include <cstring>

namespace {

// Loads a stage's textures through the engine's texture controller, and on activation binds the
// current one and sets up its coordinates. The loading methods all end in m_Texture, the only
// texture Activate binds; the frame list is just kept beside it. Without an engine the loaders
// leave the stage empty and Activate does nothing.
constexpr uint32_t TSS_TEXCOORDINDEX = 11;
constexpr uint32_t TSS_TEXTURETRANSFORMFLAGS = 24;
// The generation kind sits above the low 16 bits, which hold the coordinate set, so the two can be
// combined with OR: a sphere map on stage 1 is 0x40001.
constexpr uint32_t TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;
constexpr uint32_t TCI_SPHEREMAP = 0x40000;
constexpr uint32_t TTFF_COUNT2 = 2;
constexpr uint32_t TTFF_COUNT3 = 3;
constexpr uint32_t TS_TEXTURE0 = 16;

// Adds a separator only where one is needed: "tex" and "a.dds" give "tex\a.dds", while "tex/"
// gives "tex/a.dds". The test for an empty folder also protects the look at the last character.
qkString Joined(const qkString& folder, const qkString& name)
{
    if (folder.IsEmpty())
        return name;
    qkString path = folder;
    const char last = path[path.GetLength() - 1];
    if (last != '\\' && last != '/')
        path.AppendChar('\\');
    path.Append(name);
    return path;
}

} // namespace

void shdStage::SetTexture(const qkString& fileName)
{
    m_Texture.reset();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().LoadTexture(m_Texture, fileName, 0);
}

void shdStage::SetCubeTexture(const qkString& fileName)
{
    m_Texture.reset();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // A cube is named by one file name: its six faces carry the face suffixes before the extension.
    qkString folder, title, extension;
    qkGetDirectory(folder, fileName);
    qkGetFileTitle(title, fileName);
    qkGetExtension(extension, fileName);
    if (folder == qkString("."))
        folder = "";
    // The dot is put back before the extension, "dds" becoming ".dds"; an empty one stays empty so
    // that no stray dot ends the face names.
    if (!extension.IsEmpty())
        extension = qkString(".") + extension;
    std::vector<qkString> faces;
    qgTextureCtrl::BuildCubeFaceNames(faces, folder, title, extension);
    engine->GetTextureCtrl().LoadCubeTexture(m_Texture, faces, 0, 0, pfD3DFMT_DXT1, 1);
}

void shdStage::SetFrames(const qkString& folder, const qkVString& colourNames, const qkVString& alphaNames)
{
    m_Frames.clear();
    m_Texture.reset();
    qgEngineDx* engine = qgEngineDx::Get();
    const size_t count = std::max(colourNames.size(), alphaNames.size());
    // Both lists need an entry: the index arithmetic below subtracts 1 from their sizes, and frame
    // 0 is read after the loop. Otherwise the stage is left with no frames and no texture.
    if (engine == nullptr || colourNames.empty() || alphaNames.empty())
        return;
    for (size_t i = 0; i < count; ++i)
    {
        // The shorter list repeats its last name. With three colours and two alphas, frame 2 pairs
        // colour 2 with alpha 1.
        const qkString& colour = colourNames[colourNames.size() == 1 ? 0 : std::min(i, colourNames.size() - 1)];
        const qkString& alpha = alphaNames[alphaNames.size() == 1 ? 0 : std::min(i, alphaNames.size() - 1)];
        Texture frame;
        engine->GetTextureCtrl().LoadTextureWithAlphaMap(frame, Joined(folder, colour), Joined(folder, alpha), 0);
        m_Frames.push_back(frame);
    }
    m_Texture = m_Frames[0];
}

void shdStage::SetMovie(const qkString& folder, const qkVString& colourNames, const qkVString& alphaNames)
{
    SetFrames(folder, colourNames, alphaNames);
}

void shdStage::SetMovie(const qkString& folder, const qkVString& colourNames, const qkString& alphaName)
{
    // A list of one makes SetFrames use this alpha for each colour frame.
    qkVString alpha;
    alpha.push_back(alphaName);
    SetFrames(folder, colourNames, alpha);
}

void shdStage::SetMovie(const qkString& folder, const qkString& colourName, const qkVString& alphaNames)
{
    qkVString colour;
    colour.push_back(colourName);
    SetFrames(folder, colour, alphaNames);
}

void shdStage::Copy(const shdStage& other)
{
    m_Name = other.m_Name;
    // Textures and frames are shared with the other stage, not loaded again.
    m_Texture = other.m_Texture;
    m_Frames = other.m_Frames;
    m_Mode = other.m_Mode;
    // The transform is copied field by field, so a field added to shdUVTransform must be added
    // here too.
    m_UVTransform.m_MapChannel = other.m_UVTransform.m_MapChannel;
    m_UVTransform.m_OffsetU = other.m_UVTransform.m_OffsetU;
    m_UVTransform.m_OffsetV = other.m_UVTransform.m_OffsetV;
    m_UVTransform.m_ScaleU = other.m_UVTransform.m_ScaleU;
    m_UVTransform.m_ScaleV = other.m_UVTransform.m_ScaleV;
    m_UVTransform.m_Rotation = other.m_UVTransform.m_Rotation;
    m_UVTransform.m_WrapU = other.m_UVTransform.m_WrapU;
    m_UVTransform.m_WrapV = other.m_UVTransform.m_WrapV;
}

void shdStage::GetSphereMapMatrix(float* m)
{
    // Scale by (0.5, -0.5, 0.5), then translate by (0.5, 0.5, 0.5); 2-D coordinates take the third row.
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = 0.5f;
    m[5] = -0.5f;
    m[10] = 0.5f;
    // The offsets stand in the third row, where the coordinate is 1: (1, -1, 1) gives u = 0.5 +
    // 0.5 = 1 and v = 0.5 + 0.5 = 1.
    m[8] = 0.5f;
    m[9] = 0.5f;
    m[15] = 1.0f;
}

void shdStage::Activate(uint32_t stage) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    // An empty stage is cleared explicitly, or the texture bound by an earlier draw would stay in
    // use.
    if (m_Texture)
        m_Texture->Activate(stage);
    else
        engine->GetDevice().SetTexture(stage, nullptr);
    float matrix[16];
    // The generation of modes 1 and 7 goes beside the transform as immediate stage states, which the next
    // pass's flush puts back to their defaults.
    if (m_Mode == MODE_SPHEREMAP)
    {
        GetSphereMapMatrix(matrix);
        engine->GetDispDev().SetTextureStageState(stage, TSS_TEXCOORDINDEX, stage | TCI_SPHEREMAP);
        engine->GetDispDev().SetTextureStageState(stage, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT2);
    }
    else if (m_Mode == MODE_REFLECTION)
    {
        // The inverse view matrix turns the camera-space reflection vector back into world space.
        // Its translation is zeroed because a direction must not move with the camera, and three
        // coordinates are kept for a cube lookup.
        std::memcpy(matrix, engine->GetInverseViewMatrix().GetElements(), sizeof matrix);
        matrix[12] = matrix[13] = matrix[14] = 0.0f;
        engine->GetDispDev().SetTextureStageState(stage, TSS_TEXCOORDINDEX, stage | TCI_CAMERASPACEREFLECTIONVECTOR);
        engine->GetDispDev().SetTextureStageState(stage, TSS_TEXTURETRANSFORMFLAGS, TTFF_COUNT3);
    }
    else if (!m_UVTransform.IsIdentity())
        m_UVTransform.GetMatrix(matrix);
    else
        return;
    // Reached only with the matrix filled; an identity UV transform has returned above, leaving
    // the device's transform untouched.
    engine->GetDevice().SetTransform(TS_TEXTURE0 + stage, matrix);
}

void shdStage::Dump(qkString& out) const
{
    qkString line;
    out.Append("Name : ");
    out.Append(m_Name);
    out.Append("\n");
    // The count includes this stage's own hold, and a movie's frame 0 is held twice here, by
    // m_Texture and by m_Frames.
    line.Sprintf("Texture :   Count : %ld\n", m_Texture ? long(m_Texture.use_count()) : 0L);
    out.Append(line);
    out.Append(m_UVTransform.IsIdentity() ? "UVXForm : 0\n" : "UVXForm : 1\n");
    line.Sprintf("Movie : %u Frames\n", uint32_t(m_Frames.size()));
    out.Append(line);
}
