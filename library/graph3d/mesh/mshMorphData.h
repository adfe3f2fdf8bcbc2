// mshMorphData: a morph file's targets, kept as differences from the base mesh data.
#pragma once

#include "P4f.h"
#include "qgTriMeshdata.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// The morph file (a version, the target names, the base name; no magic) and the mesh data it names beside
// it. Each stream that some target changes is flagged, and every target keeps target minus base in its
// flagged streams; colours are kept as four floats in 0..1. A target whose stream counts differ from the
// base's is refused (reported), as is a name that leaves the morph's folder; an unreadable morph has no
// targets.
class mshMorphData
{
public:
    enum : int
    {
        STREAM_POSITIONS,
        STREAM_NORMALS,
        STREAM_BINORMALS,
        STREAM_TANGENTS,
        STREAM_TEXTURE0,
        STREAM_TEXTURE1,
        STREAM_COLORS,
        STREAM_COUNT,
    };
    static constexpr uint32_t VERSION = 101;

    mshMorphData() = default;
    virtual ~mshMorphData();

    // Reads the file and the mesh data it names.
    void Load(const char* path);
    // The header alone: version, target names, base name; false, reported, when cut short.
    bool SerializeHeader(qkStreamIO& stream);

    uint32_t GetTargetCount() const { return uint32_t(m_TargetNames.size()); }
    const qkString& GetTargetName(uint32_t i) const { return m_TargetNames[i]; }
    bool IsTargetAccepted(uint32_t i) const { return i < m_Accepted.size() && m_Accepted[i] != 0; }
    bool IsFlagged(int stream) const { return m_Flags[stream]; }

    qkString m_BaseName;
    qkVString m_TargetNames;
    qkVector<qgTriMeshdata> m_Targets;
    qkVector<qkVector<P4f>> m_ColorDeltas;
    qkVector<P4f> m_BaseColors;
    bool m_Flags[STREAM_COUNT] = {false, false, false, false, false, false, false};

private:
    void Clear();

    qkVector<uint8_t> m_Accepted;
};

// The colour word (ARGB) as four floats R, G, B, A in 0..1.
P4f mshColorToFloats(uint32_t color);
