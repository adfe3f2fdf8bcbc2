// srdRoadDynDraw: the road overlay renderer: coloured triangles over the roads, rebuilt every frame.
#pragma once

#include "qkBoost.h"
#include "qkVector.h"
#include "srdRoadOverlayVertex.h"

#include <cstdint>

class qgVBDx;
class shdFXDynRoad;
class srdRoadDynDrawListener;

// Draws the road colour views, the service display of a selected building and the station reach preview: the
// segments and points hand it their triangles (three overlay vertices each) between Begin and End, and it
// draws them from one dynamic buffer of 20000 vertices without indices, flushing when the buffer is full. The
// program's one renderer is reached through a program-wide pointer.
class srdRoadDynDraw
{
public:
    static constexpr int32_t CAPACITY = 20000;

    srdRoadDynDraw();
    ~srdRoadDynDraw();
    srdRoadDynDraw(const srdRoadDynDraw&) = delete;
    srdRoadDynDraw& operator=(const srdRoadDynDraw&) = delete;

    // The program's renderer, or null.
    static srdRoadDynDraw* Get();

    // A new effect of "RoadDyn.fx" (as the virtual file table names it) and a new buffer; false when the
    // effect did not load.
    bool Init();
    void CreateBuffer();
    // World matrix identity, the effect begun with the sector graph's render context and its pass run, the
    // buffer locked from its start with discard.
    void Begin();
    // Copies whole triangles; an array that does not fit the buffer's rest is drawn over several flushes.
    void AddTriangles(const qkVector<srdRoadOverlayVertex>& vertices);
    void AddTriangles(const srdRoadOverlayVertex* vertices, size_t count);
    // Unlocks and draws what the buffer holds.
    void Flush();
    // Flushes, then ends the effect.
    void End();
    void OnLostDevice();
    void OnResetDevice();

    shdFXDynRoad* GetEffect() const { return m_pEffect; }
    int32_t GetVertexCount() const { return m_nVertexCount; }
    int32_t GetCapacity() const { return m_nCapacity; }
    const boost::shared_ptr<qgVBDx>& GetBuffer() const { return m_VertexBuffer; }

private:
    void ReleaseBuffer();
    // Locks the buffer from its start with discard and starts counting again.
    void Relock();

    boost::shared_ptr<qgVBDx> m_VertexBuffer;
    int32_t m_nVertexCount = 0;
    int32_t m_nCapacity = 0;
    srdRoadOverlayVertex* m_pWrite = nullptr;
    shdFXDynRoad* m_pEffect = nullptr;
    srdRoadDynDrawListener* m_pListener = nullptr;
    bool m_bBegun = false;
};
