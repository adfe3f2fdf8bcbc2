// qoGraphicCtrl: the overlay's bank of named graphics and its batched 2-D quad renderer with a text queue.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkVector.h"
#include "qoGraphicEntry.h"
#include "qoRect.h"
#include "qoTextCommand.h"

#include <cstdint>

class qgTextureDx;
class qgVBDeclaration;
class qgVBDx;
class qkINI;
class qoWidget;
class shdShader;

// A vertex of the overlay: screen position with its depth and rhw 1, the colour (0xAARRGGBB) and the texture
// coordinates; 28 bytes.
struct qoOverlayVertex
{
    float m_X;
    float m_Y;
    float m_Z;
    float m_Rhw;
    uint32_t m_Color;
    float m_U;
    float m_V;
};

// Knows every named graphic the widgets can show (looked up by upper-cased name, used by 16-bit index, 0xFFFF
// none), loads their textures on first use, and writes every picture of the overlay as two triangles into one
// dynamic vertex buffer of 4,096 vertices, drawn in one call per run of quads that share a texture. Texts are
// queued and drawn after the quads of the same batch. A second table keeps the scene-graph descriptions read
// from the same file. Pictures may be drawn only between BeginFrame and EndFrame.
class qoGraphicCtrl
{
public:
    static constexpr uint32_t s_BufferVertices = 4096;
    static constexpr uint32_t s_QuadVertices = 6;
    static constexpr uint16_t s_None = 0xFFFF;

    // Called when a "File" names a graphic that is not registered; it may register it.
    using MissingGraphicHook = void (*)(const qkString& name, qoWidget* owner);

    qoGraphicCtrl();
    ~qoGraphicCtrl();
    qoGraphicCtrl(const qoGraphicCtrl&) = delete;
    qoGraphicCtrl& operator=(const qoGraphicCtrl&) = delete;

    // Adds the graphics and scene-graph descriptions of a graphics INI and its includes to those already held;
    // false, reported, when the file cannot be loaded. A section whose values are out of range is refused and
    // reported with the file, the section and the key.
    bool Load(const qkString& fileName);
    // The sections of an INI already loaded, then those of its includes, recursively.
    void LoadSection(qkINI& ini, uint32_t depth = 0);
    // A graphic for a whole image file (a button's: 8 frames, only frame 4 present); the name is mapped as
    // given. The index.
    int32_t AddGraphicFromFile(const qkString& name, const qoWidget* widget);
    // The index of the name (case-insensitive), -1 when not registered.
    int32_t FindGraphic(const char* name) const;
    void GetGraphicName(int32_t index, qkString& name) const;
    // The entry of an index, null outside the table.
    qoGraphicEntry* GetGraphic(int32_t index) const;
    uint32_t GetGraphicCount() const { return static_cast<uint32_t>(m_Entries.size()); }
    const qoSceneGraphDesc* FindSceneGraph(const char* name) const;
    // False for 0xFFFF as index or frame, else whether the frame's bit (frame modulo 32) is clear.
    bool HasFrame(uint32_t index, uint32_t frame) const;
    // The number of present frames below the frame; 0 for a frame at or past the count, or skipped.
    static uint32_t GetFrameSlot(const qoGraphicEntry& entry, uint32_t frame);
    // The frame the slot of GetFrameSlot holds: the frame itself when it is below the frame count and present,
    // else the first present frame (0 when none is). A picture without pages draws this frame, so that it shows
    // what the page of that slot shows.
    static uint32_t GetDrawnFrame(const qoGraphicEntry& entry, uint32_t frame);
    // Whether the frame is drawn from a texture page: the builder gave its slot a page (a frame the pages
    // could not take is drawn from the entry's own texture).
    static bool HasPage(const qoGraphicEntry& entry, uint32_t frame);
    // The size the frames are cut from: the image file's, else (not read yet) the texture's.
    static float ImageWidth(const qoGraphicEntry& entry);
    static float ImageHeight(const qoGraphicEntry& entry);
    // The frame's pixel rectangle: the strip runs right, and a frame that would pass the texture's right edge
    // starts a new row at its left edge.
    void GetFrameRect(const qoGraphicEntry& entry, uint32_t frame, qoRect& rect) const;
    // The same walk over an image of the given width (0: no wrapping), as the texture page builder cuts the
    // frames out of an image it has not loaded.
    static void WalkFrameRect(const qoGraphicEntry& entry, uint32_t frame, float imageWidth, qoRect& rect);

    void DrawGraphic(const qoRect& rect, float depth, uint32_t index, uint32_t frame, uint32_t color,
                     const qoRotation* rotation);
    // The part of the frame that fills |across| per cent of the width and |down| per cent of the height
    // (both limited to 100), anchored at the right or bottom edge when negative.
    void DrawGraphicPart(const qoRect& rect, float across, float down, float depth, uint32_t index, uint32_t frame,
                         uint32_t color);
    // A source rectangle in texture coordinates onto a screen rectangle; a full buffer is drawn first. The
    // quad count since the last flush.
    uint32_t AddQuad(const qoRect& source, const qoRect& destination, float depth,
                     const boost::shared_ptr<qgTextureDx>& texture, uint32_t color, const qoRotation* rotation);
    void QueueText(const qoTextCommand& text);
    void QueueText(qoTextCommand&& text);

    void BeginFrame();
    void EndFrame();
    // Draws the quads written since the last flush with the batch texture, then the queued texts.
    void Flush();
    // Inside the frame: draws what was written and queued so far and goes on writing from the buffer's start.
    // Between BeginFrame and EndFrame the engine's quad renderer calls it before each of its draws.
    void DrawPending();
    bool IsInFrame() const { return m_Write != nullptr; }
    uint32_t GetQuadCount() const { return m_QuadCount; }
    uint32_t GetFlushCount() const { return m_FlushCount; }
    uint32_t GetTextQueueSize() const { return static_cast<uint32_t>(m_Texts.size()); }
    // The vertices written since the last flush (valid inside the frame bracket).
    const qoOverlayVertex* GetWrittenVertices() const { return m_Write; }

    // Makes the 4,096-vertex dynamic buffer (replacing one made before), unlocked.
    void CreateVertexBuffer();
    // The overlay shader's one pass: alpha blending and testing, no culling, texture colour, texture alpha
    // times vertex alpha, linear filtering.
    void CreateShader();
    // Linear (true) or point filtering of sampler 0 of the overlay shader's pass.
    void SetFiltering(bool linear);
    bool IsLinearFiltering() const { return m_Linear; }
    const boost::shared_ptr<shdShader>& GetShader() const { return m_Shader; }
    qgVBDx* GetVertexBuffer() const { return m_Buffer.get(); }

    // The entry's texture at full size, from the engine's texture manager.
    void LoadTexture(int32_t index);
    void ReleaseTexture(int32_t index);
    // Every entry deleted, the name table emptied.
    void Clear();

    static void SetMissingGraphicHook(MissingGraphicHook hook) { s_MissingGraphic = hook; }
    static MissingGraphicHook GetMissingGraphicHook() { return s_MissingGraphic; }

private:
    bool ReadGraphic(qkINI& ini, const qkString& section, qoGraphicEntry& entry) const;
    void Append(qoGraphicEntry* entry, const qkString& name);
    void Lock();
    void ReleaseVertexBuffer();
    void LetGoOfQuadRenderer();

    qkVector<qoGraphicEntry*> m_Entries;
    qkStringHashTable<int32_t> m_Names{100};
    qkVector<qoTextCommand> m_Texts;
    boost::shared_ptr<qgVBDx> m_Buffer;
    qoOverlayVertex* m_Write = nullptr;
    boost::shared_ptr<qgTextureDx> m_BatchTexture;
    uint32_t m_QuadCount = 0;
    boost::shared_ptr<shdShader> m_Shader;
    qkStringHashTable<qoSceneGraphDesc> m_SceneGraphs{100};
    uint32_t m_FlushCount = 0;
    bool m_Linear = true;
    static MissingGraphicHook s_MissingGraphic;
};
