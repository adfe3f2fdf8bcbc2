// pfGLTexture: GL texture creation, level locks and uploads as 32-bit pixels, S3TC or decoded DXT.
#include "pfGLTexture.h"

#include "pfDXTDecoder.h"
#include "pfGLDepthSurface.h"

// Keeps a memory copy of each texture level in the engine's own format and translates it for GL. A
// lock hands out that copy, and an unlock sends the whole level through Upload and UploadImage, as
// it is, as S3TC blocks or decoded. Render targets and depth textures run the other way: GL draws
// them, and a lock reads the level back first. Surfaces are made on demand, belong to their
// texture and hold the framebuffer for drawing into their level. They keep plain pointers to the
// depth attached, so the Forget calls must come before that depth goes. All GL work here needs the
// context current.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

bool IsCompressed(uint32_t format)
{
    return format == pfD3DFMT_DXT1 || format == pfD3DFMT_DXT3 || format == pfD3DFMT_DXT5;
}

// The bytes of one pixel of an uncompressed format.
size_t PixelBytes(uint32_t format)
{
    switch (format)
    {
    case pfD3DFMT_L8:
    case pfD3DFMT_A8:
        return 1;
    case pfD3DFMT_D16:
    case pfD3DFMT_A8L8:
    case pfD3DFMT_R5G6B5:
    case pfD3DFMT_A1R5G5B5:
    case pfD3DFMT_A4R4G4B4:
        return 2;
    case pfD3DFMT_A16B16G16R16F:
        return 8;
    default:
        return 4;
    }
}

// Blocks cover 4 by 4 pixels and are rounded up on both sides: a DXT1 level of 5 by 3 has 2 by 1
// blocks, 16 bytes. The same level in R5G6B5 takes 5 * 3 * 2 = 30 bytes, with no padding between
// rows.
size_t LevelBytes(uint32_t format, uint32_t width, uint32_t height)
{
    if (IsCompressed(format))
        return size_t((width + 3) / 4) * ((height + 3) / 4) * pfDXTBlockBytes(format);
    return size_t(width) * height * PixelBytes(format);
}

// How a level of an uncompressed colour format goes to GL: its internal format, the layout of its pixels in
// memory, and the swizzle that makes GL sample it as Direct3D does (L8 and A8L8 repeat the luminance in red,
// green and blue; A8 samples black with its alpha; formats without alpha sample an alpha of one).
struct GLPixelFormat
{
    GLint m_Internal;
    GLenum m_External;
    GLenum m_Type;
    GLint m_Swizzle[4];
};

GLPixelFormat PixelFormatOf(uint32_t format)
{
    switch (format)
    {
    case pfD3DFMT_L8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case pfD3DFMT_A8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
    case pfD3DFMT_A8L8: // the luminance in the low byte, the alpha in the high one
        return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
    case pfD3DFMT_R5G6B5:
        // Red is in the top bits, so 0xF800 is full red.
        return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case pfD3DFMT_A1R5G5B5:
        // The reversed type counts from the lowest bit: blue, green, red, then alpha in the top
        // bit. 0xFC00 is thus opaque full red.
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case pfD3DFMT_A4R4G4B4:
        // Four bits each, blue lowest and alpha highest: 0xF00F is opaque full blue.
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case pfD3DFMT_X8R8G8B8: // 0xAARRGGBB words are the bytes B, G, R, A in memory
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
    case pfD3DFMT_R32F: // one float, sampled as (r, 1, 1, 1)
        return {GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}};
    case pfD3DFMT_A16B16G16R16F: // four half floats, red in the lowest
        return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    default:
        // A8R8G8B8 comes here. Depth and DXT formats would land here as well, so callers sort them
        // out before they ask.
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    }
}

} // namespace

bool pfGLTexture::IsDepthFormat(uint32_t format)
{
    return format == pfD3DFMT_D16 || format == pfD3DFMT_D24X8 || format == pfD3DFMT_D24S8 || format == pfD3DFMT_D32;
}

// The S3TC flag does not change the answer, because DXT levels are decoded where GL cannot take
// them.
bool pfGLTexture::IsSupportedFormat(uint32_t format, bool)
{
    switch (format)
    {
    case pfD3DFMT_A8R8G8B8:
    case pfD3DFMT_X8R8G8B8:
    case pfD3DFMT_A4R4G4B4:
    case pfD3DFMT_A1R5G5B5:
    case pfD3DFMT_R5G6B5:
    case pfD3DFMT_A8:
    case pfD3DFMT_L8:
    case pfD3DFMT_A8L8:
    case pfD3DFMT_R32F:
    case pfD3DFMT_A16B16G16R16F:
        return true;
    default:
        return IsCompressed(format) || IsDepthFormat(format);
    }
}

bool pfGLTexture::IsTargetFormat(uint32_t format)
{
    return format == pfD3DFMT_A8R8G8B8 || format == pfD3DFMT_X8R8G8B8 || format == pfD3DFMT_R32F ||
           format == pfD3DFMT_A16B16G16R16F;
}

// The value must be exactly "decode", in lower case. Each texture asks when it is made and keeps
// the answer in m_Decode, so a later change of the setting touches new textures only.
bool pfGLTexture::IsDecoderForced()
{
    const char* setting = std::getenv("VH_GL_DXT");
    return setting != nullptr && std::strcmp(setting, "decode") == 0;
}

pfGLTextureSurface::~pfGLTextureSurface()
{
    if (m_Framebuffer != 0)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_DepthBuffer != 0)
        glDeleteRenderbuffers(1, &m_DepthBuffer);
}

void pfGLTextureSurface::GetDesc(pfD3DSURFACE_DESC& desc) const
{
    m_Texture.GetLevelDesc(m_Level, desc);
    // The texture's level description leaves the usage at its default, so it is added here.
    desc.Usage = m_Texture.GetUsage();
}

pfHRESULT pfGLTextureSurface::LockRect(pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags)
{
    return m_Texture.LockRect(m_Level, locked, rect, flags);
}

pfHRESULT pfGLTextureSurface::UnlockRect()
{
    return m_Texture.UnlockRect(m_Level);
}

// Returns 0 when the level cannot be drawn into. The depth given is first brought down to what can
// really be attached, and only that is compared with what is attached now, so an unfit depth
// passed again and again costs no new attachment.
uint32_t pfGLTextureSurface::GetFramebuffer(pfGLTextureSurface* depth, const pfGLDepthSurface* buffer)
{
    // A depth texture is no colour target; a depth surface of another size is not attached.
    if (m_Texture.IsDepth())
        return 0;
    pfD3DSURFACE_DESC desc;
    GetDesc(desc);
    // A depth texture must have exactly the size of the colour level: a 512 by 512 one for a 256
    // by 256 target is dropped, and the surface or the own buffer takes its place.
    if (depth != nullptr)
    {
        pfD3DSURFACE_DESC depthDesc;
        depth->GetDesc(depthDesc);
        if (!depth->GetTexture().IsDepth() || depthDesc.Width != desc.Width || depthDesc.Height != desc.Height)
            depth = nullptr;
    }
    // A depth texture that fits wins over a depth surface, so at most one of the two is left from
    // here on.
    if (depth != nullptr || (buffer != nullptr && !buffer->Covers(desc.Width, desc.Height)))
        buffer = nullptr;
    if (m_Framebuffer != 0 && (depth != m_AttachedDepth || buffer != m_AttachedBuffer))
    {
        // The caller's framebuffer binding is saved and put back, so asking for this one does not
        // redirect drawing already set up.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        AttachDepth(depth, buffer);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
    if (m_Framebuffer != 0)
        return m_Framebuffer;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture.GetName(), GLint(m_Level));
    // The own depth buffer is made even when another depth is attached at first, so that
    // AttachDepth has something to fall back on as soon as that other depth goes.
    glGenRenderbuffers(1, &m_DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(desc.Width), GLsizei(desc.Height));
    AttachDepth(depth, buffer);
    // On an incomplete framebuffer everything made is undone and the fields are back at their
    // starting values, so 0 is returned and the next call tries again from the beginning.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_DepthBuffer);
        m_Framebuffer = m_DepthBuffer = 0;
        m_AttachedDepth = nullptr;
        m_AttachedBuffer = nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return m_Framebuffer;
}

// Works on whatever framebuffer is bound, so callers bind this surface's first. Depth and stencil
// are both detached before the new attachment: a depth texture without stencil fills only the
// depth point, and the former stencil would otherwise stay beside it.
void pfGLTextureSurface::AttachDepth(pfGLTextureSurface* depth, const pfGLDepthSurface* buffer)
{
    // The bound framebuffer's depth (and stencil) attachment: the depth texture's level, the depth-stencil
    // surface, or the own buffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (buffer != nullptr)
        buffer->Attach();
    else if (depth != nullptr)
    {
        // Of the depth textures only D24S8 has stencil bits; GL would find the framebuffer
        // incomplete with another one at the combined point.
        const GLenum attachment =
            depth->GetTexture().GetFormat() == pfD3DFMT_D24S8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, depth->GetTexture().GetName(),
                               GLint(depth->GetLevel()));
    }
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    // Recorded after each change, since GetFramebuffer and the Forget calls compare against these
    // and do not ask GL. Both are null while the own buffer is attached.
    m_AttachedDepth = depth;
    m_AttachedBuffer = buffer;
}

// The surface is known by its address alone. Were the pointer kept after the surface is gone, a
// new surface at the same address would look already attached and GetFramebuffer would skip the
// change.
void pfGLTextureSurface::ForgetDepthBuffer(const pfGLDepthSurface& buffer)
{
    if (m_Framebuffer == 0 || m_AttachedBuffer != &buffer)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    AttachDepth(nullptr, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void pfGLTextureSurface::ForgetDepth(const pfGLTexture& texture)
{
    // Looks through the attached surface to find its texture, so this must run while the depth
    // texture and its surfaces still exist.
    if (m_Framebuffer == 0 || m_AttachedDepth == nullptr || &m_AttachedDepth->GetTexture() != &texture)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    AttachDepth(nullptr, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void pfGLTexture::ForgetDepth(const pfGLTexture& depth)
{
    // Slots of levels nobody asked a surface for are empty and skipped.
    for (const auto& surface : m_Surfaces)
        if (surface)
            surface->ForgetDepth(depth);
}

void pfGLTexture::ForgetDepthBuffer(const pfGLDepthSurface& buffer)
{
    for (const auto& surface : m_Surfaces)
        if (surface)
            surface->ForgetDepthBuffer(buffer);
}

pfGLTexture::pfGLTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, bool s3tc, uint32_t usage)
    : m_Format(format), m_Decode(IsCompressed(format) && (!s3tc || IsDecoderForced())), m_Usage(usage)
{
    // A side of 0 counts as 1, so there is at least one level with at least one pixel or block.
    uint32_t w = std::max(width, 1u);
    uint32_t h = std::max(height, 1u);
    // A level count of 0 asks for the full chain, and a count that is too high stops at 1 by 1 as
    // well: 8 by 2 gives 8x2, 4x1, 2x1 and 1x1, four levels.
    for (uint32_t level = 0; levels == 0 || level < levels; ++level)
    {
        Level l;
        l.m_Width = w;
        l.m_Height = h;
        l.m_Bytes.assign(LevelBytes(format, w, h), 0);
        m_Levels.push_back(std::move(l));
        if (w == 1 && h == 1)
            break;
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    glGenTextures(1, &m_Name);
    glBindTexture(GL_TEXTURE_2D, m_Name);
    if (IsDepth())
    {
        // One level, filled by GL's drawing only; its samplers read the depth unless they compare.
        m_Levels.resize(1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // The members must repeat what was just sent to GL, since ApplySampler sends only what
        // differs from them.
        m_MagFilter = GL_NEAREST, m_WrapS = m_WrapT = GL_CLAMP_TO_EDGE;
        const GLenum internal = m_Format == pfD3DFMT_D16     ? GL_DEPTH_COMPONENT16
                                : m_Format == pfD3DFMT_D32   ? GL_DEPTH_COMPONENT32
                                : m_Format == pfD3DFMT_D24S8 ? GL_DEPTH24_STENCIL8
                                                             : GL_DEPTH_COMPONENT24;
        // No pixels are sent, but GL still checks that the layout named fits the internal format,
        // so D24S8 needs the combined depth-stencil pair.
        const GLenum external = m_Format == pfD3DFMT_D24S8 ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT;
        const GLenum type = m_Format == pfD3DFMT_D24S8 ? GL_UNSIGNED_INT_24_8
                            : m_Format == pfD3DFMT_D16 ? GL_UNSIGNED_SHORT
                                                       : GL_UNSIGNED_INT;
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), GLsizei(m_Levels[0].m_Width), GLsizei(m_Levels[0].m_Height), 0,
                     external, type, nullptr);
        return;
    }
    // GL expects levels down to 1 by 1 unless told where the chain ends; without this a texture
    // with a shorter chain would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(m_Levels.size() - 1));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_Levels.size() > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_MagFilter = GL_LINEAR, m_WrapS = m_WrapT = GL_CLAMP_TO_EDGE;
    // DXT textures keep GL's default swizzle, as their blocks, sent or decoded, already give red,
    // green, blue and alpha.
    if (!IsCompressed(format))
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, PixelFormatOf(format).m_Swizzle);
    // The zeroed levels are sent at once, which gives each its storage in GL: the texture can be
    // sampled or drawn into before its first lock.
    for (uint32_t level = 0; level < m_Levels.size(); ++level)
        Upload(level);
}

namespace {

// GL's wrap mode of an address state: wrap, mirror or clamp as named, and clamp to the edge for a state never
// set.
GLint WrapMode(uint32_t address)
{
    switch (address)
    {
    case pfD3DTADDRESS_WRAP:
        return GL_REPEAT;
    case pfD3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_CLAMP_TO_EDGE;
    }
}

} // namespace

void pfGLTexture::SetAddressing(uint32_t addressU, uint32_t addressV)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(addressU));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(addressV));
}

// Makes the same comparisons as ApplySampler without calling GL, so a parameter added to one must
// be added to the other.
bool pfGLTexture::SamplerDiffers(int32_t magFilter, uint32_t addressU, uint32_t addressV, bool pointMin) const
{
    return m_MagFilter != magFilter || m_WrapS != WrapMode(addressU) || m_WrapT != WrapMode(addressV) ||
           m_PointMin != pointMin;
}

// The texture must be bound on the active unit, as the calls name only the target.
void pfGLTexture::ApplySampler(int32_t magFilter, uint32_t addressU, uint32_t addressV, bool pointMin)
{
    if (m_PointMin != pointMin)
    {
        // The minification filter the texture was made with is kept while the point filter stands in for it.
        m_PointMin = pointMin;
        // The filter is read from GL at the switch to point mode and put back at the switch away
        // from it. The saved value is only used after such a switch, because m_PointMin starts as
        // false.
        if (pointMin)
        {
            GLint saved = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &saved);
            m_SavedMinFilter = saved;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            m_Levels.size() > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        }
        else
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(m_SavedMinFilter));
    }
    if (m_MagFilter != magFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_MagFilter = magFilter);
    if (const GLint s = WrapMode(addressU); m_WrapS != s)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_WrapS = s);
    if (const GLint t = WrapMode(addressV); m_WrapT != t)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_WrapT = t);
}

void pfGLTexture::ApplyCompare(bool compare)
{
    // m_Compare starts at 0, which matches GL's own starting state of no comparison, so a first
    // call with false rightly sends nothing.
    if (m_Compare == int32_t(compare))
        return;
    m_Compare = int32_t(compare);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
}

pfGLTexture::~pfGLTexture()
{
    // The surfaces go first, so that their framebuffers are deleted before the texture attached to
    // them.
    m_Surfaces.clear();
    glDeleteTextures(1, &m_Name);
}

// Repeated calls for a level return the same surface. The texture keeps ownership, so the pointer
// holds until the texture is destroyed; a level out of range gives null.
pfRenderSurface* pfGLTexture::GetSurfaceLevel(uint32_t level)
{
    if (level >= m_Levels.size())
        return nullptr;
    if (m_Surfaces.size() < m_Levels.size())
        m_Surfaces.resize(m_Levels.size());
    if (!m_Surfaces[level])
        m_Surfaces[level] = std::make_unique<pfGLTextureSurface>(*this, level);
    return m_Surfaces[level].get();
}

void pfGLTexture::ReadBack(uint32_t level)
{
    Level& l = m_Levels[level];
    // Counted before each bind, as the active unit now holds this texture and the device's record
    // of its bindings is out of date.
    NoteBind();
    glBindTexture(GL_TEXTURE_2D, m_Name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (IsDepth())
    {
        const GLenum external = m_Format == pfD3DFMT_D24S8 ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT;
        const GLenum type = m_Format == pfD3DFMT_D24S8 ? GL_UNSIGNED_INT_24_8
                            : m_Format == pfD3DFMT_D16 ? GL_UNSIGNED_SHORT
                                                       : GL_UNSIGNED_INT;
        glGetTexImage(GL_TEXTURE_2D, GLint(level), external, type, l.m_Bytes.data());
        return;
    }
    const GLPixelFormat pixel = PixelFormatOf(m_Format);
    // The memory copy has no padding between rows, while GL's default packing rounds each row up
    // to 4 bytes: an L8 row of 5 pixels would be written as 8 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, GLint(level), pixel.m_External, pixel.m_Type, l.m_Bytes.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

void pfGLTexture::GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const
{
    desc = pfD3DSURFACE_DESC();
    // A level out of range leaves the cleared description, with no error to tell of it.
    if (level >= m_Levels.size())
        return;
    desc.Width = m_Levels[level].m_Width;
    desc.Height = m_Levels[level].m_Height;
    desc.Format = m_Format;
}

pfHRESULT pfGLTexture::LockRect(uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags)
{
    // One lock at a time for the whole texture, not for each level, and only of a full level: a
    // rectangle is refused.
    if (level >= m_Levels.size() || m_Locked >= 0 || rect != nullptr)
        return pfD3DERR_INVALIDCALL;
    // A depth texture's depth is GL's alone: it is only read.
    if (IsDepth() && (flags & pfD3DLOCK_READONLY) == 0)
        return pfD3DERR_INVALIDCALL;
    Level& l = m_Levels[level];
    m_Locked = int32_t(level);
    m_ReadOnly = (flags & pfD3DLOCK_READONLY) != 0;
    // GL's drawing never reaches the memory copy by itself, so it is fetched now. This holds for a
    // write lock too, since the unlock sends the whole level and would otherwise put old pixels
    // over what was drawn.
    if (((m_Usage & pfD3DUSAGE_RENDERTARGET) != 0 && !IsCompressed(m_Format)) || IsDepth())
        ReadBack(level);
    // For DXT the pitch is that of a row of blocks, four pixel rows high: a DXT1 width of 10 makes
    // 3 blocks of 8 bytes, 24.
    locked.Pitch = IsCompressed(m_Format) ? int32_t((l.m_Width + 3) / 4 * pfDXTBlockBytes(m_Format))
                                          : int32_t(LevelBytes(m_Format, l.m_Width, 1));
    // Points straight into the memory copy, whose size is fixed in the constructor, so the address
    // stays good through the lock.
    locked.pBits = l.m_Bytes.data();
    return pfD3D_OK;
}

pfHRESULT pfGLTexture::UnlockRect(uint32_t level)
{
    // Only the level that is locked can be unlocked; with no lock m_Locked is -1 and matches no
    // valid level.
    if (level >= m_Levels.size() || m_Locked != int32_t(level))
        return pfD3DERR_INVALIDCALL;
    // A read-only lock changed nothing: nothing is sent.
    if (!m_ReadOnly)
        Upload(level);
    m_Locked = -1;
    m_ReadOnly = false;
    return pfD3D_OK;
}

uint32_t pfGLTexture::SetLOD(uint32_t level)
{
    const uint32_t previous = pfRenderTexture::SetLOD(level);
    // A depth texture has a single level, so there is no other one to begin with.
    if (IsDepth())
        return previous;
    NoteBind();
    glBindTexture(GL_TEXTURE_2D, m_Name);
    // Held to the last level: asking for 9 of a chain of four sets 3. A base level above the
    // greatest level would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, GLint(std::min<size_t>(level, m_Levels.size() - 1)));
    return previous;
}

void pfGLTexture::Upload(uint32_t level)
{
    const Level& l = m_Levels[level];
    NoteBind();
    glBindTexture(GL_TEXTURE_2D, m_Name);
    UploadImage(GL_TEXTURE_2D, level, l.m_Width, l.m_Height, m_Format, m_Decode, l.m_Bytes);
}

// Works on the texture bound to the target and leaves the unpack alignment at 4 on each way out.
// The bytes must be a full level as LevelSize counts them.
void pfGLTexture::UploadImage(uint32_t target, uint32_t level, uint32_t width, uint32_t height, uint32_t format,
                              bool decode, const std::vector<uint8_t>& bytes)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (IsCompressed(format) && !decode)
    {
        const GLenum internal = format == pfD3DFMT_DXT1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                                : format == pfD3DFMT_DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                          : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        // The blocks go unchanged, and GL refuses the image unless the byte count fits the size
        // and format exactly, which the rounding in LevelBytes sees to.
        glCompressedTexImage2D(target, GLint(level), internal, GLsizei(width), GLsizei(height), 0,
                               GLsizei(bytes.size()), bytes.data());
        return;
    }
    if (decode)
    {
        // Decoded blocks are 32-bit pixels.
        std::vector<uint8_t> decoded(size_t(width) * height * 4);
        // The decoded pixels live only for this call; the blocks in the memory copy stay as they
        // are for the next lock.
        pfDecodeDXTLevel(format, width, height, bytes.data(), decoded.data(), size_t(width) * 4);
        glTexImage2D(target, GLint(level), GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     decoded.data());
        return;
    }
    // Rows of 8- and 16-bit pixels are packed without padding, as the locks hand them out.
    const GLPixelFormat pixel = PixelFormatOf(format);
    // An R5G6B5 row of 5 pixels is 10 bytes, and GL would look for the next row at byte 12 with an
    // alignment of 4. Pixels of 4 bytes always end on such a boundary and need no change.
    if (PixelBytes(format) != 4)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, GLint(level), pixel.m_Internal, GLsizei(width), GLsizei(height), 0, pixel.m_External,
                 pixel.m_Type, bytes.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

size_t pfGLTexture::LevelSize(uint32_t format, uint32_t width, uint32_t height)
{
    return LevelBytes(format, width, height);
}

// The same rule as the pitch in LockRect, so the two must change together: 10 pixels of DXT5 give
// 3 * 16 = 48 bytes, 5 pixels of R5G6B5 give 10.
int32_t pfGLTexture::RowPitch(uint32_t format, uint32_t width)
{
    return IsCompressed(format) ? int32_t((width + 3) / 4 * pfDXTBlockBytes(format))
                                : int32_t(LevelBytes(format, width, 1));
}

// Must be set on the texture bound to the target; DXT formats are left at GL's default order, as
// in the constructor.
void pfGLTexture::SetSwizzle(uint32_t target, uint32_t format)
{
    if (!IsCompressed(format))
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, PixelFormatOf(format).m_Swizzle);
}

bool pfGLTexture::IsCompressedFormat(uint32_t format)
{
    return IsCompressed(format);
}

int32_t pfGLTexture::WrapModeOf(uint32_t address)
{
    return WrapMode(address);
}
