// pfGLCubeTexture: GL cube map creation, face locks and uploads.
#include "pfGLCubeTexture.h"

#include "pfGLCubeFaceSurface.h"
#include "pfGLTexture.h"

// Keeps each face and level of a cube texture in memory and mirrors it in a GL cube map. LockRect
// hands out the memory and UnlockRect sends it to GL through Upload, unless the lock was
// read-only. Faces of a render-target cube also get a surface on request, whose Resolve writes
// into the GL map directly; a read-only lock then fetches that picture back into memory. Binds
// made here are counted through m_BindNotice, and sampler parameters are remembered so that
// unchanged ones are not sent again.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>

bool pfGLCubeTexture::IsSupportedFormat(uint32_t format, bool s3tc)
{
    return pfGLTexture::IsSupportedFormat(format, s3tc) && !pfGLTexture::IsDepthFormat(format);
}

pfGLCubeTexture::pfGLCubeTexture(uint32_t edge, uint32_t levels, uint32_t format, bool s3tc, uint32_t usage)
    : m_Format(format), m_Usage(usage), m_S3TC(s3tc)
{
    // Compressed data is decoded before upload when S3TC is missing or when the decoder is forced.
    m_Decode = pfGLTexture::IsCompressedFormat(format) && (!s3tc || pfGLTexture::IsDecoderForced());
    // Levels 0: the whole chain down to one texel.
    for (uint32_t e = std::max(edge, 1u); levels == 0 || m_Levels.size() < levels;)
    {
        Level l;
        l.m_Edge = e;
        for (std::vector<uint8_t>& face : l.m_Faces)
            face.assign(pfGLTexture::LevelSize(format, e, e), 0);
        m_Levels.push_back(std::move(l));
        if (e == 1)
            break;
        e = std::max(e / 2, 1u);
    }
    glGenTextures(1, &m_Name);
    if (m_BindNotice != nullptr)
        ++*m_BindNotice;
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_Name);
    // GL expects a chain down to one texel unless told the last level; a shorter chain would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, GLint(m_Levels.size() - 1));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER,
                    m_Levels.size() > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    pfGLTexture::SetSwizzle(GL_TEXTURE_CUBE_MAP, format);
    // The remembered values start at -1, so this first call sends all four parameters.
    ApplySampler(GL_LINEAR, 0, 0, 0);
    // The zeroed images give every level its GL storage, so the map is complete before the first
    // lock.
    for (uint32_t level = 0; level < m_Levels.size(); ++level)
        for (uint32_t face = 0; face < 6; ++face)
            Upload(face, level);
}

pfGLCubeTexture::~pfGLCubeTexture()
{
    // The face surfaces hold a reference to this cube, so they go before its texture does.
    for (auto& surface : m_FaceSurfaces)
        surface.reset();
    glDeleteTextures(1, &m_Name);
}

pfRenderSurface* pfGLCubeTexture::GetCubeMapSurface(uint32_t face, uint32_t level)
{
    const bool drawable =
        (m_Usage & pfD3DUSAGE_RENDERTARGET) != 0 && (m_Format == pfD3DFMT_A8R8G8B8 || m_Format == pfD3DFMT_X8R8G8B8);
    if (face >= 6 || level != 0 || m_Levels.empty() || !drawable)
        return nullptr;
    // The surface is made once per face and stays owned by the cube; callers get a plain pointer
    // that ends with it.
    if (!m_FaceSurfaces[face])
    {
        const uint32_t edge = m_Levels[0].m_Edge;
        auto target = std::make_unique<pfGLTexture>(edge, edge, 1, m_Format, m_S3TC, pfD3DUSAGE_RENDERTARGET);
        m_FaceSurfaces[face] = std::make_unique<pfGLCubeFaceSurface>(*this, face, std::move(target));
    }
    return m_FaceSurfaces[face].get();
}

void pfGLCubeTexture::GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const
{
    desc = pfD3DSURFACE_DESC();
    if (level >= m_Levels.size())
        return;
    desc.Width = desc.Height = m_Levels[level].m_Edge;
    desc.Format = m_Format;
}

pfHRESULT pfGLCubeTexture::LockRect(uint32_t face, uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect,
                                    uint32_t flags)
{
    // One lock at a time is allowed for the whole cube, and it covers a full level: a rectangle is
    // refused.
    if (face >= 6 || level >= m_Levels.size() || m_LockedLevel >= 0 || rect != nullptr)
        return pfD3DERR_INVALIDCALL;
    m_LockedFace = int32_t(face);
    m_LockedLevel = int32_t(level);
    m_ReadOnly = (flags & pfD3DLOCK_READONLY) != 0;
    if (m_ReadOnly && level == 0 && m_FaceSurfaces[face])
    {
        // A drawn face is read back as GL holds it.
        if (m_BindNotice != nullptr)
            ++*m_BindNotice;
        glBindTexture(GL_TEXTURE_CUBE_MAP, m_Name);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // This reads the cube's face, not the 2-D target, so it shows the picture as of the last
        // Resolve. The format packs a texel as a 32-bit ARGB value, as the two drawable formats
        // hold it.
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      m_Levels[0].m_Faces[face].data());
    }
    locked.Pitch = pfGLTexture::RowPitch(m_Format, m_Levels[level].m_Edge);
    locked.pBits = m_Levels[level].m_Faces[face].data();
    return pfD3D_OK;
}

pfHRESULT pfGLCubeTexture::UnlockRect(uint32_t face, uint32_t level)
{
    // An unlock that names another face or level fails and leaves the lock in place.
    if (m_LockedFace != int32_t(face) || m_LockedLevel != int32_t(level))
        return pfD3DERR_INVALIDCALL;
    // A read-only lock changed nothing: nothing is sent.
    if (!m_ReadOnly)
        Upload(face, level);
    m_LockedFace = m_LockedLevel = -1;
    m_ReadOnly = false;
    return pfD3D_OK;
}

// Sends one face of one level from memory. It leaves the cube bound on the active texture unit,
// and the counter tells of that change.
void pfGLCubeTexture::Upload(uint32_t face, uint32_t level)
{
    const Level& l = m_Levels[level];
    if (m_BindNotice != nullptr)
        ++*m_BindNotice;
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_Name);
    pfGLTexture::UploadImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, l.m_Edge, l.m_Edge, m_Format, m_Decode,
                             l.m_Faces[face]);
}

bool pfGLCubeTexture::SamplerDiffers(int32_t magFilter, uint32_t addressU, uint32_t addressV, uint32_t addressW) const
{
    // Addressing is compared after its translation to GL, so two values that give the same wrap
    // mode do not differ.
    return m_Sampler[0] != magFilter || m_Sampler[1] != pfGLTexture::WrapModeOf(addressU) ||
           m_Sampler[2] != pfGLTexture::WrapModeOf(addressV) || m_Sampler[3] != pfGLTexture::WrapModeOf(addressW);
}

void pfGLCubeTexture::ApplySampler(int32_t magFilter, uint32_t addressU, uint32_t addressV, uint32_t addressW)
{
    const int32_t wanted[4] = {magFilter, pfGLTexture::WrapModeOf(addressU), pfGLTexture::WrapModeOf(addressV),
                               pfGLTexture::WrapModeOf(addressW)};
    const GLenum names[4] = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
    for (size_t i = 0; i < 4; ++i)
        if (m_Sampler[i] != wanted[i])
            glTexParameteri(GL_TEXTURE_CUBE_MAP, names[i], m_Sampler[i] = wanted[i]);
}
