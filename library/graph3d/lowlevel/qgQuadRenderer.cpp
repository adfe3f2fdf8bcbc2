// qgQuadRenderer: the screen drawer's passes, buffers and calls.
#include "qgQuadRenderer.h"

#include "dispDev.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"

#include <algorithm>

namespace {

// Draws lines, fans and rectangles in screen coordinates through three dynamic vertex buffers that
// are filled piece by piece. CreateDeviceObjects builds the two state sets and the buffers and has
// to run before a shape can reach the device. A drawing call lets the pending hook draw, hands the
// engine a record of the shape, and then writes vertices if the buffers exist. Untextured shapes
// go through Stream and textured ones through DrawQuad; both advance a position in their buffer
// and start over at its end. The RS_, TSS_, TOP_, TA_ and PT_ values are Direct3D 9's own numbers.
constexpr uint32_t RS_FILLMODE = 8, RS_SHADEMODE = 9, RS_SRCBLEND = 19, RS_DESTBLEND = 20, RS_CULLMODE = 22,
                   RS_ALPHATESTENABLE = 15, RS_ALPHAREF = 24, RS_ALPHABLENDENABLE = 27, RS_CLIPPING = 136,
                   RS_LIGHTING = 137, RS_SPECULARENABLE = 29, RS_NORMALIZENORMALS = 143, RS_DIFFUSEMATERIALSOURCE = 145,
                   RS_SPECULARMATERIALSOURCE = 146, RS_AMBIENTMATERIALSOURCE = 147, RS_EMISSIVEMATERIALSOURCE = 148,
                   RS_COLORWRITEENABLE = 168;
constexpr uint32_t TSS_COLOROP = 1, TSS_COLORARG1 = 2, TSS_COLORARG2 = 3, TSS_ALPHAOP = 4, TSS_ALPHAARG1 = 5,
                   TSS_ALPHAARG2 = 6;
constexpr uint32_t TOP_DISABLE = 1, TOP_SELECTARG1 = 2, TOP_MODULATE = 4, TA_DIFFUSE = 0, TA_TEXTURE = 2;
// Red, green and blue are 1, 2 and 4 in the write mask; the 8 for alpha is left out.
constexpr uint32_t WRITE_RGB = 7;
constexpr uint32_t PT_LINELIST = 2, PT_LINESTRIP = 3, PT_TRIANGLEFAN = 6;
constexpr uint32_t MASK_SCREEN = 0x20, MASK_SCREEN_TEXTURED = 0x10120;
constexpr uint32_t WHITE = 0xFFFFFFFFu;

void Record(const qgDrawRecord& record)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RecordDraw(record);
}

qgDrawRecord PointsRecord(qgDrawRecord::Kind kind, const P2f* points, uint32_t count, float z, uint32_t colour)
{
    qgDrawRecord record;
    record.m_Kind = kind;
    record.m_Depth = z;
    record.m_Colour = colour;
    for (uint32_t i = 0; i < count; ++i)
        record.m_Points.emplace_back(points[i].x, points[i].y, z);
    return record;
}

qgDrawRecord RectRecord(qgDrawRecord::Kind kind, const qgScreenRect& rect, float z)
{
    qgDrawRecord record;
    record.m_Kind = kind;
    record.m_X = rect.x;
    record.m_Y = rect.y;
    record.m_Width = rect.width;
    record.m_Height = rect.height;
    record.m_Depth = z;
    return record;
}

// Both corners lie inside the rectangle, hence the + 1: corners at x 10 and 19 make a width of 10.
qgScreenRect RectOfCorners(const P2f& p0, const P2f& p1)
{
    return {p0.x, p0.y, p1.x - p0.x + 1.0f, p1.y - p0.y + 1.0f};
}

} // namespace

// The three buffers are present together or not at all, so testing m_Buffers is enough before
// using one of them.
struct qgQuadRenderer::Buffers
{
    qgVBCtrl::Ref m_Line;
    qgVBCtrl::Ref m_Fan;
    qgVBCtrl::Ref m_Quad;
};

// Sized for the four corners of a fill and the five points of a closed outline, which
// EmitFillOutline puts in them.
qgQuadRenderer::qgQuadRenderer() : m_Corners(4), m_Outline(5) {}

// Null until CreateDeviceObjects has succeeded, as for the two getters below.
const qgVBDx* qgQuadRenderer::GetLineBuffer() const
{
    return m_Buffers ? m_Buffers->m_Line.get() : nullptr;
}

const qgVBDx* qgQuadRenderer::GetFanBuffer() const
{
    return m_Buffers ? m_Buffers->m_Fan.get() : nullptr;
}

const qgVBDx* qgQuadRenderer::GetQuadBuffer() const
{
    return m_Buffers ? m_Buffers->m_Quad.get() : nullptr;
}

// Defined here because destroying the owned Buffers needs its complete type.
qgQuadRenderer::~qgQuadRenderer() = default;

void qgQuadRenderer::CreateDeviceObjects()
{
    // The untextured pass: the vertex colour blended by its alpha over the picture, unlit, nothing culled, no
    // alpha written; pixels of alpha 0 are left out.
    shdStateSet& flat = m_UntexturedPass;
    flat = shdStateSet();
    flat.SetRenderState(RS_COLORWRITEENABLE, WRITE_RGB);
    flat.SetRenderState(RS_FILLMODE, 3);
    flat.SetRenderState(RS_CULLMODE, 1);
    flat.SetRenderState(RS_SHADEMODE, 2);
    flat.SetRenderState(RS_CLIPPING, 0);
    flat.SetRenderState(RS_ALPHABLENDENABLE, 1);
    // Source alpha against one minus source alpha: a vertex alpha of 0x40 lays about a quarter of
    // the colour over three quarters of the picture.
    flat.SetRenderState(RS_SRCBLEND, 5);
    flat.SetRenderState(RS_DESTBLEND, 6);
    flat.SetRenderState(RS_ALPHATESTENABLE, 1);
    flat.SetRenderState(RS_ALPHAREF, 1);
    flat.SetRenderState(RS_LIGHTING, 0);
    flat.SetRenderState(RS_NORMALIZENORMALS, 0);
    flat.SetRenderState(RS_SPECULARENABLE, 0);
    flat.SetRenderState(RS_DIFFUSEMATERIALSOURCE, 1);
    flat.SetRenderState(RS_SPECULARMATERIALSOURCE, 2);
    flat.SetRenderState(RS_AMBIENTMATERIALSOURCE, 2);
    flat.SetRenderState(RS_EMISSIVEMATERIALSOURCE, 0);
    flat.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    flat.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
    flat.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    flat.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
    // A disabled stage ends the chain, so whatever other draws left in later stages has no effect.
    flat.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    flat.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);

    // The textured pass: the same, the texture modulated by the vertex colour.
    m_TexturedPass = flat;
    shdStateSet& textured = m_TexturedPass;
    textured.SetRenderState(RS_COLORWRITEENABLE, WRITE_RGB);
    // Modulate multiplies two arguments, so this pass needs the second one that the flat pass does
    // without: texel times vertex colour, and the same for alpha.
    textured.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    textured.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    textured.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    textured.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    textured.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    textured.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    textured.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    textured.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);

    // Buffers and cursors are reset together, because a cursor of 0 is what makes the first lock
    // of a new buffer a discarding one.
    m_Buffers.reset();
    m_LineCursor = m_FanCursor = m_QuadCount = 0;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    constexpr uint32_t usage = qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY;
    qgVBCtrl::Ref lines = engine->GetVBCtrl().CreateVB(BUFFER_VERTICES, usage, MASK_SCREEN, PT_LINESTRIP);
    qgVBCtrl::Ref fans = engine->GetVBCtrl().CreateVB(BUFFER_VERTICES, usage, MASK_SCREEN, PT_TRIANGLEFAN);
    qgVBCtrl::Ref quads = engine->GetVBCtrl().CreateVB(BUFFER_VERTICES, usage, MASK_SCREEN_TEXTURED, PT_TRIANGLEFAN);
    // One failure leaves m_Buffers null; the drawing calls then still record their shapes but send
    // nothing to the device.
    if (!lines || !fans || !quads)
        return;
    // The buffers come back locked over their whole length.
    lines->Unlock();
    fans->Unlock();
    quads->Unlock();
    m_Buffers = std::make_unique<Buffers>();
    m_Buffers->m_Line = lines;
    m_Buffers->m_Fan = fans;
    m_Buffers->m_Quad = quads;
}

// The user pointer goes back to the hook untouched, so what it points at has to live as long as
// the hook is set. A null hook turns the pending draw off.
void qgQuadRenderer::SetPendingDraw(PendingDrawHook hook, void* user)
{
    m_PendingDraw = hook;
    m_PendingDrawUser = user;
}

void qgQuadRenderer::DrawPending()
{
    // The hook is taken away while it runs, so that whatever it draws through this renderer does not call it
    // again.
    PendingDrawHook hook = m_PendingDraw;
    if (hook == nullptr)
        return;
    m_PendingDraw = nullptr;
    hook(m_PendingDrawUser);
    // The hook is put back and so runs before the next shape too; this replaces whatever
    // SetPendingDraw set while it ran.
    m_PendingDraw = hook;
}

// Appends the vertices at the cursor and draws just that range. With oneColour set, only
// colours[0] is read, so callers may pass the address of a single colour; otherwise there must be
// one colour per point.
void qgQuadRenderer::Stream(qgVBDx& buffer, uint32_t& cursor, const P2f* points, uint32_t count, float z,
                            const uint32_t* colours, bool oneColour)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || buffer.GetDeviceBuffer() == nullptr || count == 0)
        return;
    engine->GetDispDev().ApplyStateSet(m_UntexturedPass);
    // The test is >=, so count has to stay below BUFFER_VERTICES. Were the capacity 100, 4
    // vertices at cursor 96 would start over at 0, while 3 would still go in at 96.
    if (cursor + count >= BUFFER_VERTICES)
    {
        buffer.MarkDirty();
        cursor = 0;
    }
    // Discarding gives fresh storage while the device may still be reading the old. No-overwrite
    // is a promise to leave vertices already handed over alone, and it holds because the cursor
    // only moves forward between discards.
    if (buffer.Lock(cursor, count, cursor == 0 ? qgVBDx::LOCK_DISCARD : qgVBDx::LOCK_NOOVERWRITE) == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The index counts from the start of the locked range, not of the buffer, whereas the draw
        // below needs the cursor as its start.
        buffer.SetPosition4(i, points[i].x, points[i].y, z, 1.0f);
        buffer.SetColor(i, oneColour ? colours[0] : colours[i]);
    }
    buffer.Unlock();
    buffer.Activate(0);
    buffer.Draw(cursor, qgVBDx::GetPrimitiveCount(buffer.GetPrimitiveType(), count));
    // Advanced only after the draw, which starts at the old value; a failed lock leaves the cursor
    // where it was.
    cursor += count;
}

void qgQuadRenderer::DrawLine(const P2f& p0, const P2f& p1, float z, uint32_t colour)
{
    const P2f points[2] = {p0, p1};
    DrawPending();
    Record(PointsRecord(qgDrawRecord::Kind_ScreenLines, points, 2, z, colour));
    if (!m_Buffers)
        return;
    // One line: the strip buffer drawn as a list of one line.
    m_Buffers->m_Line->SetPrimitiveType(PT_LINELIST);
    Stream(*m_Buffers->m_Line, m_LineCursor, points, 2, z, &colour, true);
    // Set back because strips and outlines share this buffer: drawn as a list, the five points of
    // an outline would make 2 separate lines instead of 4 joined ones.
    m_Buffers->m_Line->SetPrimitiveType(PT_LINESTRIP);
}

// Returns the line cursor after the draw, which is the vertex following the strip's last piece. It
// is unchanged when there are fewer than two points or no buffers.
uint32_t qgQuadRenderer::DrawLineStrip(const std::vector<P2f>& points, float z, uint32_t colour)
{
    if (points.size() < 2)
        return m_LineCursor;
    DrawPending();
    Record(PointsRecord(qgDrawRecord::Kind_ScreenLines, points.data(), uint32_t(points.size()), z, colour));
    if (!m_Buffers)
        return m_LineCursor;
    // A strip longer than a buffer goes on from the last point of the piece before.
    constexpr uint32_t piece = BUFFER_VERTICES - 1;
    // Each step is one less than a piece, so neighbouring pieces share a point. Were a piece 5
    // points, 9 points would go out as 0 to 4 and 4 to 8, and the loop would end because first = 8
    // has no point after it.
    for (size_t first = 0; first + 1 < points.size(); first += piece - 1)
    {
        const uint32_t n = uint32_t(std::min<size_t>(piece, points.size() - first));
        Stream(*m_Buffers->m_Line, m_LineCursor, points.data() + first, n, z, &colour, true);
    }
    return m_LineCursor;
}

void qgQuadRenderer::DrawFan(const std::vector<P2f>& points, float z, uint32_t colour)
{
    if (points.size() < 3)
        return;
    DrawPending();
    Record(PointsRecord(qgDrawRecord::Kind_ScreenFan, points.data(), uint32_t(points.size()), z, colour));
    if (!m_Buffers)
        return;
    // A polygon of more points than a buffer holds is drawn as fans about its first point.
    std::vector<P2f> part;
    std::vector<uint32_t> colours;
    constexpr uint32_t piece = BUFFER_VERTICES - 1;
    // A part is point 0 plus up to piece - 1 rim points, and the step of piece - 2 repeats the
    // last rim point so that no triangle is lost. Were a piece 5 points, 8 points would go out as
    // 0 with 1 to 4 and 0 with 4 to 7: 3 + 3 triangles, the 6 of the whole fan.
    for (size_t first = 1; first + 1 < points.size(); first += piece - 2)
    {
        part.assign(1, points[0]);
        const size_t end = std::min(points.size(), first + piece - 1);
        part.insert(part.end(), points.begin() + long(first), points.begin() + long(end));
        Stream(*m_Buffers->m_Fan, m_FanCursor, part.data(), uint32_t(part.size()), z, &colour, true);
    }
}

void qgQuadRenderer::DrawFanColours(const std::vector<P2f>& points, float z, const std::vector<uint32_t>& colours)
{
    // There must be exactly one colour per point, since Stream reads the colours by vertex index;
    // a mismatch draws nothing.
    if (points.size() < 3 || colours.size() != points.size())
        return;
    DrawPending();
    qgDrawRecord record =
        PointsRecord(qgDrawRecord::Kind_ScreenFan, points.data(), uint32_t(points.size()), z, colours[0]);
    Record(record);
    if (!m_Buffers)
        return;
    if (points.size() > BUFFER_VERTICES - 1)
    {
        DrawFan(points, z, colours[0]);
        return;
    }
    Stream(*m_Buffers->m_Fan, m_FanCursor, points.data(), uint32_t(points.size()), z, colours.data(), false);
}

// Writes the vertices only; the callers have already run the pending hook and made the record. A
// null colour leaves its part out.
void qgQuadRenderer::EmitFillOutline(const qgScreenRect& rect, float z, const uint32_t* outlineColour,
                                     const uint32_t* fillColour)
{
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    if (fillColour != nullptr && m_Buffers)
    {
        // The fill reaches to x + w while the outline runs along the last pixel, x + w - 1: for x
        // = 10 and w = 20 the fill ends at 30 and the right line lies at 29. The fill goes first
        // so that the outline is drawn over it.
        m_Corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        Stream(*m_Buffers->m_Fan, m_FanCursor, m_Corners.data(), 4, z, fillColour, true);
    }
    if (outlineColour != nullptr && m_Buffers)
    {
        // The first point is repeated as the fifth to close the strip.
        m_Outline = {{x, y}, {x + w - 1.0f, y}, {x + w - 1.0f, y + h - 1.0f}, {x, y + h - 1.0f}, {x, y}};
        Stream(*m_Buffers->m_Line, m_LineCursor, m_Outline.data(), 5, z, outlineColour, true);
    }
}

void qgQuadRenderer::DrawRect(const qgScreenRect& rect, float z, uint32_t colour, bool filled)
{
    DrawPending();
    // An unfilled rectangle is recorded as the filled-and-outlined kind with just its outline set,
    // so its colour is found in m_SecondColour and not in m_Colour.
    qgDrawRecord record = RectRecord(filled ? qgDrawRecord::Kind_Rect : qgDrawRecord::Kind_RectFilledOutlined, rect, z);
    record.m_Colour = filled ? colour : 0;
    record.m_SecondColour = filled ? 0 : colour;
    record.m_Filled = filled;
    record.m_Outlined = !filled;
    Record(record);
    EmitFillOutline(rect, z, filled ? nullptr : &colour, filled ? &colour : nullptr);
}

void qgQuadRenderer::DrawRectFillOutline(const qgScreenRect& rect, float z, const uint32_t* outlineColour,
                                         const uint32_t* fillColour)
{
    // With neither part to draw, the call returns before the pending hook runs and leaves no
    // record.
    if (outlineColour == nullptr && fillColour == nullptr)
        return;
    DrawPending();
    qgDrawRecord record = RectRecord(qgDrawRecord::Kind_RectFilledOutlined, rect, z);
    record.m_Filled = fillColour != nullptr;
    record.m_Outlined = outlineColour != nullptr;
    record.m_Colour = fillColour != nullptr ? *fillColour : 0;
    record.m_SecondColour = outlineColour != nullptr ? *outlineColour : 0;
    Record(record);
    EmitFillOutline(rect, z, outlineColour, fillColour);
}

void qgQuadRenderer::DrawRectFilledOutlined(float x, float y, float width, float height, uint32_t flags,
                                            const uint32_t* outlineColour, const uint32_t* fillColour)
{
    if (outlineColour == nullptr && fillColour == nullptr)
        return;
    DrawPending();
    const qgScreenRect rect{x, y, width, height};
    qgDrawRecord record = RectRecord(qgDrawRecord::Kind_RectFilledOutlined, rect, 0.0f);
    // The flags go into the record alone; the drawing below does not depend on them, and the depth
    // is fixed at 0.
    record.m_Flags = flags;
    record.m_Filled = fillColour != nullptr;
    record.m_Outlined = outlineColour != nullptr;
    record.m_Colour = fillColour != nullptr ? *fillColour : 0;
    record.m_SecondColour = outlineColour != nullptr ? *outlineColour : 0;
    Record(record);
    EmitFillOutline(rect, 0.0f, outlineColour, fillColour);
}

void qgQuadRenderer::DrawRectCorners(const P2f& p0, const P2f& p1, float z, uint32_t colour, bool filled)
{
    DrawRect(RectOfCorners(p0, p1), z, colour, filled);
}

void qgQuadRenderer::DrawRectCornersFillOutline(const P2f& p0, const P2f& p1, float z, const uint32_t* outlineColour,
                                                const uint32_t* fillColour)
{
    DrawRectFillOutline(RectOfCorners(p0, p1), z, outlineColour, fillColour);
}

void qgQuadRenderer::DrawTexturedRect(const P2f& p0, const P2f& p1, float z, qgTextureDx& texture, bool pixelExact,
                                      const uint32_t* colours)
{
    // The corners name pixel centres, so the edges lie half a pixel further out: 10 to 19 becomes
    // 9.5 to 19.5, which covers ten pixels.
    const float x0 = p0.x - 0.5f, y0 = p0.y - 0.5f, x1 = p1.x + 0.5f, y1 = p1.y + 0.5f;
    const P2f corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    float u1 = 1.0f, v1 = 1.0f;
    const uint32_t width = texture.GetWidth(), height = texture.GetHeight();
    // Pixel-exact drawing maps one texel to one pixel: 10 pixels of a texture 64 wide end at u =
    // 0.15625. Otherwise, or when the texture reports a size of 0, the whole texture is stretched
    // over the rectangle.
    if (pixelExact && width != 0 && height != 0)
    {
        u1 = (x1 - x0) / float(width);
        v1 = (y1 - y0) / float(height);
    }
    const P2f coordinates[4] = {{0.0f, 0.0f}, {u1, 0.0f}, {u1, v1}, {0.0f, v1}};
    DrawQuad(corners, coordinates, z, texture, colours);
}

void qgQuadRenderer::DrawTexturedRectWH(const qgScreenRect& rect, float z, qgTextureDx& texture, bool pixelExact,
                                        const uint32_t* colours)
{
    // Goes from a size to the inclusive far corner: x = 10 and width 10 give 19, and
    // DrawTexturedRect then adds its half pixel on each side.
    DrawTexturedRect(P2f{rect.x, rect.y}, P2f{rect.x + rect.width - 1.0f, rect.y + rect.height - 1.0f}, z, texture,
                     pixelExact, colours);
}

void qgQuadRenderer::DrawTexturedRectPart(const qgScreenRect& source, const qgScreenRect& target, float z,
                                          qgTextureDx& texture, const uint32_t* colours)
{
    const float x0 = target.x - 0.5f, y0 = target.y - 0.5f;
    const float x1 = target.x + target.width - 0.5f, y1 = target.y + target.height - 0.5f;
    const P2f corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // The source rectangle is in texels: x = 16 and width 32 in a texture 64 wide give u from 0.25
    // to 0.75. The lower bound of 1 avoids dividing by zero.
    const float width = float(std::max(texture.GetWidth(), 1u)), height = float(std::max(texture.GetHeight(), 1u));
    const float u0 = source.x / width, v0 = source.y / height;
    const float u1 = (source.x + source.width) / width, v1 = (source.y + source.height) / height;
    const P2f coordinates[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    DrawQuad(corners, coordinates, z, texture, colours);
}

// colours is null or holds one entry per corner, in the order of the corners; the record keeps the
// first. Null means white, which leaves the texture unchanged when modulated.
void qgQuadRenderer::DrawQuad(const P2f corners[4], const P2f coordinates[4], float z, qgTextureDx& texture,
                              const uint32_t* colours)
{
    DrawPending();
    qgDrawRecord record =
        PointsRecord(qgDrawRecord::Kind_TexturedQuad, corners, 4, z, colours != nullptr ? colours[0] : WHITE);
    record.m_Font = &texture;
    Record(record);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Buffers || m_Buffers->m_Quad->GetDeviceBuffer() == nullptr)
        return;
    engine->GetDispDev().ApplyStateSet(m_TexturedPass);
    // Counts whole quads, not vertices, so MAX_QUADS times four must fit in the buffer.
    if (m_QuadCount >= MAX_QUADS)
    {
        m_Buffers->m_Quad->MarkDirty();
        m_QuadCount = 0;
    }
    qgVBDx& buffer = *m_Buffers->m_Quad;
    // Quad number 3 takes vertices 12 to 15. As in Stream, only the first quad discards the old
    // storage.
    if (buffer.Lock(4 * m_QuadCount, 4, m_QuadCount == 0 ? qgVBDx::LOCK_DISCARD : qgVBDx::LOCK_NOOVERWRITE) == nullptr)
        return;
    // The corners lie half a pixel out from the pixel centres, so each pixel centre already samples a texel
    // centre: half a texel more on the coordinates would sample between two texels.
    for (uint32_t i = 0; i < 4; ++i)
    {
        buffer.SetPosition4(i, corners[i].x, corners[i].y, z, 1.0f);
        buffer.SetColor(i, colours != nullptr ? colours[i] : WHITE);
        buffer.SetTexCoord(i, coordinates[i].x, coordinates[i].y, 0);
    }
    buffer.Unlock();
    buffer.Activate(0);
    texture.Activate(0);
    // The four corners form a fan of two triangles; the count goes up only afterwards, so a failed
    // lock uses no slot.
    buffer.Draw(4 * m_QuadCount, 2);
    ++m_QuadCount;
}
