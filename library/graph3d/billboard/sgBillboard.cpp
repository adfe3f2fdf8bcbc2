// sgBillboard: the scene graph's billboard node, a textured quad that the billboard control draws in batches.
#include "sgBillboard.h"

#include "qgBillboardCtrl.h"
#include "qgBillboardSettings.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgVBDx.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "sgActionCtrl.h"

#include <cstring>

namespace {

// A name of a file inside the "Textures" folder: no folder part, no way up, no drive, no control character.
bool IsPlainName(const qkString& name)
{
    const char* text = name.c_str();
    // Two dots are refused anywhere in the name, so "a..b" fails as well.
    if (std::strstr(text, "..") != nullptr)
        return false;
    for (const char* p = text; *p != '\0'; ++p)
    {
        // Where char is signed, a byte from 0x80 up would be negative and fall under the control
        // character test; the cast keeps such letters allowed.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F)
            return false;
    }
    // An empty name passes too; LoadSettings takes it as no texture.
    return true;
}

void RegisterBillboardCallbacks(sgActionCtrl& actions)
{
    actions.GetCulling().SetTypeCallback(sgNode::Type_Billboard, &sgBillboard::ActionCulling);
    actions.GetDepthSort().SetTypeCallback(sgNode::Type_Billboard, &sgBillboard::ActionDepthSort);
}

// Every action set made once this library is loaded takes the billboards' culling.
struct DefaultCallbacks
{
    DefaultCallbacks() { sgActionCtrl::AddDefaultRegistrar(&RegisterBillboardCallbacks); }
} s_DefaultCallbacks;

} // namespace

bool sgBillboard::ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list)
{
    if (!sgGraphic::ActionCulling(node, volume, action, list))
        return false;
    const qgEngineDx* engine = qgEngineDx::Get();
    // Without an engine there is no eye to measure from, so the graphic's answer stands.
    if (engine == nullptr || !node->IsType(Type_Billboard))
        return true;
    const float* eye = engine->GetEyePosition();
    const P3f place = node->GetWorldMatrix().GetTranslation();
    const float dx = place.x - eye[0], dy = place.y - eye[1], dz = place.z - eye[2];
    const float visibility = static_cast<const sgBillboard*>(node)->GetVisibilityDistance();
    // Compares squares to save the root. A node exactly at the limit is still entered: 6000 and
    // 8000 along two axes give 10000, which is not beyond a fade end of 10000. Written as a
    // negated less-than, the test also enters a node whose distance is not a number.
    return !(visibility * visibility < dx * dx + dy * dy + dz * dz);
}

bool sgBillboard::ActionDepthSort(float& depth, sgNode* node, const P3f& eye, sgActionDepthSort& action)
{
    return sgGraphic::ActionDepthSort(depth, node, eye, action);
}

sgBillboard::sgBillboard()
{
    SetDrawable(true);
}

sgBillboard::sgBillboard(const char* name)
{
    if (name != nullptr)
        SetName(qkString(name));
    SetDrawable(true);
}

void sgBillboard::Draw(qgRenderContext& context)
{
    sgGraphic::Draw(context);
    if (!m_KnownKind)
        return;
    const qgEngineDx* engine = qgEngineDx::Get();
    if (m_Billboard.GetWorldMatrix() != nullptr && engine != nullptr)
    {
        // The quad is worked out now but written only when the control fills the batch after the
        // pass's drawables, so these members carry it until WriteVertices reads them.
        const qgBillboardQuad quad = m_Billboard.Place(engine->GetViewMatrix(), engine->GetInverseViewMatrix());
        m_Centre = quad.m_Centre;
        m_Right = quad.m_Right;
        m_Up = quad.m_Up;
        m_Colour = quad.m_Colour;
    }
    qgBillboardCtrl* control = qgBillboardCtrl::GetInstance();
    // Registration waits for the first draw, when kind and texture are known, and happens again
    // after LoadSettings has set the index back to -1.
    if (m_BatchIndex < 0)
        control->Register(*this);
    control->AddToFrame(*this);
}

bool sgBillboard::LoadSettings(const qkString& path)
{
    qgBillboardSettings settings;
    // Cleared first, so a value that Read does not fill in holds its cleared state; the outcome of
    // Read is not looked at here.
    settings.Clear();
    qkString file = path;
    qkReplaceExtension(file, "bb");
    settings.Read(file);
    qkString folder;
    qkGetDirectory(folder, file);
    // One bad name drops both textures, so an image is never loaded without the alpha map that was
    // meant for it.
    const bool plain = IsPlainName(settings.m_TextureName) && IsPlainName(settings.m_AlphaTextureName);
    if (!plain)
        qkREPORT(qkERR_CORRUPT_DATA, "sgBillboard: <%s> names a texture outside its Textures folder", file.c_str());
    const qkString colourPath =
        settings.m_TextureName.IsEmpty() || !plain ? qkString() : folder + "\\Textures\\" + settings.m_TextureName;
    const qkString alphaPath = settings.m_AlphaTextureName.IsEmpty() || !plain
                                   ? qkString()
                                   : folder + "\\Textures\\" + settings.m_AlphaTextureName;
    m_Billboard.m_SpinFactor = settings.m_SpinFactor;
    m_Billboard.m_FadeStart = settings.m_FadeStart;
    m_Billboard.m_FadeEnd = settings.m_FadeEnd;
    m_Billboard.m_CameraOffset = settings.m_CameraOffset;
    m_Billboard.m_Size = settings.m_Size;
    m_Billboard.m_BlendKind = settings.m_BlendKind;
    // The record points at this node's own cached matrix, which lives as long as the node. Having
    // a matrix is also what makes Draw place the quad from now on.
    m_Billboard.SetWorldMatrix(&GetCachedWorldMatrix());
    m_Size = settings.m_Size;
    // The size is the radius of the node's sphere, around its place.
    SetBoundingSphere(0.0f, 0.0f, 0.0f, settings.m_Size);
    // The control knows kinds 0 to 2; a node of any other draws nothing.
    m_KnownKind = settings.m_BlendKind >= 0 && settings.m_BlendKind < 3;
    // The range is checked before the cast, as -1 would turn into a huge unsigned kind. An unknown
    // kind is stored as 0, but Draw returns before it submits the node.
    m_ShaderKind = m_KnownKind ? uint32_t(settings.m_BlendKind) : 0u;
    if (!m_KnownKind)
        qkREPORT(qkERR_CORRUPT_DATA, "sgBillboard: <%s> has the blend kind %d, which the billboard control lacks",
                 file.c_str(), settings.m_BlendKind);
    // Must follow the new shader kind, from which GetPassMask derives the mask.
    PassMaskChanged();
    Invalidate();
    if (colourPath.IsEmpty())
        return false;
    boost::shared_ptr<qgTextureDx> texture;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
    {
        if (!alphaPath.IsEmpty())
            engine->GetTextureCtrl().LoadTextureWithAlphaMap(texture, colourPath, alphaPath, 0);
        else
            engine->GetTextureCtrl().LoadTexture(texture, colourPath, 0);
    }
    // Replaces the old texture even when nothing was loaded. The next Draw then looks up the batch
    // of the new pair.
    m_Texture = texture;
    // A new texture is a new batch.
    m_BatchIndex = -1;
    // True says that a colour texture was named, not that it could be loaded: without an engine
    // the pointer is null here.
    return true;
}

void sgBillboard::WriteVertices(qgVBDx& buffer, uint32_t first) const
{
    struct Corner
    {
        // Multipliers of the half axes, -1 or 1, followed by the texture coordinates; v runs
        // downward, so the top corners have 0.
        float right;
        float up;
        float u;
        float v;
    };
    // Two triangles: bottom-left, top-left, bottom-right, then bottom-right, top-left, top-right.
    static const Corner corners[VERTICES] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1},
                                             {1, -1, 1, 1},  {-1, 1, 0, 0}, {1, 1, 1, 0}};
    // The common format (a position, the colour and one texture set inside each vertex) is written straight
    // into the lock, the four corners once each; any other goes through the buffer's checked writers.
    const uint32_t stride = buffer.GetStride();
    const uint32_t colourAt = buffer.GetDiffuseOffset();
    const uint32_t uvAt = buffer.GetTexCoordOffset(0);
    uint8_t* bytes = buffer.GetLockedVertices(first, VERTICES);
    // Each element must end within the stride. With a stride of 24, the colour at 12 and the
    // coordinates at 16, the ends are 16 and 24, and the direct path is taken.
    if (bytes != nullptr && stride >= 12 && colourAt + 4 <= stride && uvAt + 8 <= stride)
    {
        // Vertices 1 and 4 share the top-left corner, 2 and 3 the bottom-right. Working out each
        // corner once gives both triangles identical positions along their common edge.
        static const uint8_t cornerOf[VERTICES] = {0, 1, 2, 2, 1, 3};
        float positions[4][3];
        for (uint32_t k = 0; k < 4; ++k)
        {
            // Where each distinct corner first stands in the table above; the fourth, top-right,
            // comes only at index 5.
            static const uint8_t firstUse[4] = {0, 1, 2, 5};
            const Corner& c = corners[firstUse[k]];
            // With the centre at the origin and axes of (50, 0, 0) and (0, 0, 50), the top-left
            // corner (-1, 1) lands at (-50, 0, 50).
            positions[k][0] = m_Centre.x + c.right * m_Right.x + c.up * m_Up.x;
            positions[k][1] = m_Centre.y + c.right * m_Right.y + c.up * m_Up.y;
            positions[k][2] = m_Centre.z + c.right * m_Right.z + c.up * m_Up.z;
        }
        for (uint32_t i = 0; i < VERTICES; ++i, bytes += stride)
        {
            const Corner& c = corners[i];
            const float uv[2] = {c.u, c.v};
            // Copying bytes asks no alignment of the offsets, and the locked memory is only
            // written, never read back.
            std::memcpy(bytes, positions[cornerOf[i]], 12);
            std::memcpy(bytes + colourAt, &m_Colour, 4);
            std::memcpy(bytes + uvAt, uv, 8);
        }
        return;
    }
    for (uint32_t i = 0; i < VERTICES; ++i)
    {
        const Corner& c = corners[i];
        // Same sums as above, but the setters count vertices from the start of the buffer, hence
        // first + i.
        buffer.SetPosition(first + i, m_Centre.x + c.right * m_Right.x + c.up * m_Up.x,
                           m_Centre.y + c.right * m_Right.y + c.up * m_Up.y,
                           m_Centre.z + c.right * m_Right.z + c.up * m_Up.z);
        buffer.SetColor(first + i, m_Colour);
        buffer.SetTexCoord(first + i, c.u, c.v, 0);
    }
}
