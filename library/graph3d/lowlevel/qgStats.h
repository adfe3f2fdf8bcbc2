// qgStats: the engine's statistics overlay, its 14 switches published as properties, and its log.
#pragma once

#include "qkSharedRef.h"
#include "qkString.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class qgResourceManagerQuery;
class qgVertexStatsQuery;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

extern template class qkSharedSlot<qgVertexStatsQuery>;
extern template class qkSharedSlot<qgResourceManagerQuery>;

// The overlay that the engine's EndScene draws with the debug font while the statistics display is on.
// Which parts it shows is a set of 14 flags, all set at construction, each a boolean property
// "qgStats/Fps" ... "qgStats/IndexBuffer" (bit 0 frame rate, 1 triangles, 2 draw calls, 3 video memory, 4
// stored only, 5 allocator table, 6 pool table, 7 to 13 the resource reports of types 1 to 7).
class qgStats : public qpIteratorMaster
{
public:
    qgStats();
    // Writes the log, then drops the queries.
    ~qgStats() override;
    qgStats(const qgStats&) = delete;
    qgStats& operator=(const qgStats&) = delete;

    static constexpr uint32_t FlagCount = 14;
    static constexpr uint32_t AllFlags = 0x3FFF;
    void SetFlag(uint32_t bits, bool on) { m_Flags = on ? (m_Flags | bits) : (m_Flags & ~bits); }
    bool IsFlag(uint32_t bits) const { return (m_Flags & bits) == bits; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags & AllFlags; }

    // The property set of the flags, made and registered with the property manager at the first request;
    // null while the property system is not started.
    static qpPropertySet<qgStats>* GetPropertySet();
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }

    // The overlay, drawn with shadow (black one pixel lower right, then white) with the engine's debug font;
    // nothing without the engine or its debug font.
    void Draw();
    // Appends the log text to "EngineStats.log" in the working folder and empties it; nothing when the text
    // is empty or the file does not open.
    void WriteLog();
    qkString& GetLogText() { return m_LogText; }
    const qkString& GetOverlayText() const { return m_OverlayText; }

    // The queries are released at a device loss and made again at a reset (each is counted).
    void OnLostDevice();
    void OnResetDevice();
    // Makes the queries on the engine's device: the engine makes them on its first device and on every device it
    // creates, and each reset again.
    void MakeQueries();
    uint32_t GetLossCount() const { return m_Losses; }
    uint32_t GetResetCount() const { return m_Resets; }
    qgVertexStatsQuery* GetVertexStatsQuery() const;
    qgResourceManagerQuery* GetResourceQuery() const;

    // The bit accessors that the properties bind.
    template <uint32_t Bit> bool GetFlagBit() const { return (m_Flags & (1u << Bit)) != 0; }
    template <uint32_t Bit> void SetFlagBit(bool on) { SetFlag(1u << Bit, on); }

private:
    // Draws the text in black at (x + 1, y + 1), then in white at (x, y).
    static void DrawShadowed(float x, float y, const char* text);

    qkString m_OverlayText;
    qkString m_TableText;
    uint32_t m_Flags = AllFlags;
    qkString m_LogText;
    qkString m_LineText;
    qkSharedSlot<qgVertexStatsQuery> m_VertexStats;
    qkSharedSlot<qgResourceManagerQuery> m_Resources;
    uint32_t m_Losses = 0;
    uint32_t m_Resets = 0;
};

// Makes the property sets of the graphics classes that publish properties and registers them with the
// property manager (the class registry's start-up step).
void qgRegisterGraphicsPropertySets();
