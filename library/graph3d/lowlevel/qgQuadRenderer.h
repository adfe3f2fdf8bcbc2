// qgQuadRenderer: the engine's drawer of flat things in screen pixels: lines, fans, rectangles, textured quads.
#pragma once

#include "P2f.h"
#include "shdStateSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class qgTextureDx;
class qgVBDx;

// A screen rectangle in pixels: its top-left corner, its width and its height.
struct qgScreenRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Draws over the picture in screen pixels (pre-transformed vertices at the caller's depth). Every call draws
// at once: its few vertices go into one of three 512-vertex dynamic buffers behind a running cursor, locked
// without overwriting what earlier calls of the frame wrote, and one draw call follows; a buffer starts again
// with a discarding lock when the next call would not fit. Lines and fans draw in the untextured pass, quads
// in the textured one. Colours are packed (alpha in the top byte); an optional colour is a pointer, null for
// none. Every call is also kept in the engine's list of draws, which is all that happens before the device
// objects exist.
class qgQuadRenderer
{
public:
    static constexpr uint32_t BUFFER_VERTICES = 512;
    static constexpr uint32_t MAX_QUADS = BUFFER_VERTICES / 4;

    qgQuadRenderer();
    ~qgQuadRenderer();
    qgQuadRenderer(const qgQuadRenderer&) = delete;
    qgQuadRenderer& operator=(const qgQuadRenderer&) = delete;

    // Makes both passes and the three buffers (lines, fans, quads), the cursors at 0. The engine calls it in
    // Begin3D once the device state cache exists; calling it again remakes them.
    void CreateDeviceObjects();
    bool HasDeviceObjects() const { return m_Buffers != nullptr; }

    void DrawLine(const P2f& p0, const P2f& p1, float z, uint32_t colour);
    // A polyline through the points (n - 1 lines); answers the line buffer's cursor after it. Fewer than two
    // points draw nothing; more than one buffer holds go in several draws that join.
    uint32_t DrawLineStrip(const std::vector<P2f>& points, float z, uint32_t colour);
    // A filled convex polygon (n - 2 triangles) in one colour, or with a colour at each point (as many colours
    // as points, else nothing is drawn). Fewer than three points draw nothing.
    void DrawFan(const std::vector<P2f>& points, float z, uint32_t colour);
    void DrawFanColours(const std::vector<P2f>& points, float z, const std::vector<uint32_t>& colours);
    // Filled with the colour, or outlined one pixel wide inside the rectangle.
    void DrawRect(const qgScreenRect& rect, float z, uint32_t colour, bool filled);
    // Either colour may be null; the fill is drawn first.
    void DrawRectFillOutline(const qgScreenRect& rect, float z, const uint32_t* outlineColour,
                             const uint32_t* fillColour);
    // The overlay's form (x, y, width, height, its draw flags, which the list of draws keeps), at depth 0.
    void DrawRectFilledOutlined(float x, float y, float width, float height, uint32_t flags,
                                const uint32_t* outlineColour, const uint32_t* fillColour);
    // The same for the rectangle whose corners p0 and p1 are both inside it.
    void DrawRectCorners(const P2f& p0, const P2f& p1, float z, uint32_t colour, bool filled);
    void DrawRectCornersFillOutline(const P2f& p0, const P2f& p1, float z, const uint32_t* outlineColour,
                                    const uint32_t* fillColour);
    // The texture on the rectangle of corners p0 and p1 (both inside): with pixelExact one texel a pixel,
    // else stretched over it. colours is null (white) or four colours: top-left, top-right, bottom-right,
    // bottom-left.
    void DrawTexturedRect(const P2f& p0, const P2f& p1, float z, qgTextureDx& texture, bool pixelExact,
                          const uint32_t* colours);
    void DrawTexturedRectWH(const qgScreenRect& rect, float z, qgTextureDx& texture, bool pixelExact,
                            const uint32_t* colours);
    // The texel rectangle source of the texture onto the screen rectangle target.
    void DrawTexturedRectPart(const qgScreenRect& source, const qgScreenRect& target, float z, qgTextureDx& texture,
                              const uint32_t* colours);

    // While set, called before each draw (before it is listed too): a caller that batches its own drawing
    // draws what it holds first, so that its pictures and these draws land in the order they were asked.
    // Null for none.
    using PendingDrawHook = void (*)(void* user);
    void SetPendingDraw(PendingDrawHook hook, void* user);
    PendingDrawHook GetPendingDraw() const { return m_PendingDraw; }
    void* GetPendingDrawUser() const { return m_PendingDrawUser; }
    // The texture on any four corners (in drawing order) with their texture coordinates; colours as above.
    void DrawTexturedQuad(const P2f corners[4], const P2f coordinates[4], float z, qgTextureDx& texture,
                          const uint32_t* colours)
    {
        DrawQuad(corners, coordinates, z, texture, colours);
    }

    const shdStateSet& GetUntexturedPass() const { return m_UntexturedPass; }
    const shdStateSet& GetTexturedPass() const { return m_TexturedPass; }
    // The buffers (null before the device objects) and where the next call writes.
    const qgVBDx* GetLineBuffer() const;
    const qgVBDx* GetFanBuffer() const;
    const qgVBDx* GetQuadBuffer() const;
    uint32_t GetLineCursor() const { return m_LineCursor; }
    uint32_t GetFanCursor() const { return m_FanCursor; }
    uint32_t GetQuadCount() const { return m_QuadCount; }

private:
    // Writes the points into the buffer behind its cursor (from 0, discarding, when they do not fit) and
    // draws them in the untextured pass.
    void Stream(qgVBDx& buffer, uint32_t& cursor, const P2f* points, uint32_t count, float z, const uint32_t* colours,
                bool oneColour);
    void DrawQuad(const P2f corners[4], const P2f coordinates[4], float z, qgTextureDx& texture,
                  const uint32_t* colours);
    void EmitFillOutline(const qgScreenRect& rect, float z, const uint32_t* outlineColour, const uint32_t* fillColour);
    void DrawPending();

    shdStateSet m_UntexturedPass;
    shdStateSet m_TexturedPass;
    // The three buffers, null before the device objects.
    struct Buffers;
    std::unique_ptr<Buffers> m_Buffers;
    uint32_t m_LineCursor = 0;
    uint32_t m_FanCursor = 0;
    uint32_t m_QuadCount = 0;
    std::vector<P2f> m_Corners;
    std::vector<P2f> m_Outline;
    PendingDrawHook m_PendingDraw = nullptr;
    void* m_PendingDrawUser = nullptr;
};
