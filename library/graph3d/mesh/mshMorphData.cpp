// mshMorphData: the morph file, its base and targets, the flagged streams and the deltas.
#include "mshMorphData.h"

#include "mshArrayIO.h"
#include "qkFile.h"
#include "qkIsContainedName.h"
#include "qkPath.h"
#include "qkProbaseScope.h"

#include <algorithm>

namespace {

// Turns a morph file and the mesh files it names into per-target differences from a base mesh.
// Load reads the header through SerializeHeader, loads the base and then works in two passes over
// the targets. The first pass loads each target, refuses those that do not fit the base and
// gathers the stream flags; the second subtracts the base in the flagged streams. The flags are
// shared by all targets, so they must be final before the first subtraction.
const char* const s_MorphSource = "mshMorphData";

// The sizes are compared first because std::equal walks b for as many elements as a has. The
// comparison is exact, with no tolerance, so the smallest difference flags a stream.
template <class T> bool SameMorphStream(const qkVector<T>& a, const qkVector<T>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Runs over the target's count and indexes the base with it, so the base must be at least as long;
// the count check in Load ensures this.
template <class T> void SubtractBase(qkVector<T>& target, const qkVector<T>& base)
{
    for (size_t i = 0; i < target.size(); ++i)
        target[i] = target[i] - base[i];
}

bool MorphNameContained(const qkString& name, const char* what)
{
    if (qkIsContainedName(name.c_str()))
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "mshMorphData: %s name <%s> leaves the morph's folder", what, name.c_str());
    return false;
}

} // namespace

P4f mshColorToFloats(uint32_t color)
{
    // The scale is 1/255, so a byte of 255 becomes about 1.0 and 128 about 0.502. The word
    // 0x80FF0000 gives R 1, G 0, B 0, A 0.502.
    const float scale = 0.003921569f;
    return P4f(float((color >> 16) & 0xFFu) * scale, float((color >> 8) & 0xFFu) * scale, float(color & 0xFFu) * scale,
               float((color >> 24) & 0xFFu) * scale);
}

mshMorphData::~mshMorphData() = default;

void mshMorphData::Clear()
{
    m_BaseName = "";
    m_TargetNames.clear();
    m_Targets.clear();
    m_ColorDeltas.clear();
    m_BaseColors.clear();
    m_Accepted.clear();
    for (bool& flag : m_Flags)
        flag = false;
}

bool mshMorphData::SerializeHeader(qkStreamIO& stream)
{
    uint32_t version = VERSION;
    if (stream.Serialize32(&version) == 1 && mshSerializeNames(stream, m_TargetNames, "target names", s_MorphSource) &&
        m_BaseName.Serialize(stream))
        return true;
    // Only a failed read is reported here; a failed write just returns false.
    if (stream.GetMode() == qkSTREAM_MODE_READ)
        qkREPORT(qkERR_CORRUPT_DATA, "mshMorphData: the morph file is cut short");
    return false;
}

void mshMorphData::Load(const char* path)
{
    qkPROBASE_SCOPE("mshMorphData::Load");
    // The flags are only ever switched on below, so those of an earlier load must be reset first.
    Clear();
    const qkString file(path != nullptr ? path : "");
    {
        qkFile stream(file.c_str(), "rb");
        if (!stream.IsOpen())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", file.c_str());
            return;
        }
        stream.SetMode(qkSTREAM_MODE_READ);
        // The base name is checked before it becomes part of a path. Clearing on failure also
        // drops target names already read, so the target count falls back to 0.
        if (!SerializeHeader(stream) || !MorphNameContained(m_BaseName, "base"))
        {
            Clear();
            return;
        }
    }
    qkString folder;
    qkGetDirectory(folder, file);
    folder.Append("/");
    const qgTriMeshdata base((folder + m_BaseName).c_str());
    const uint32_t count = uint32_t(m_TargetNames.size());
    m_Targets.resize(count);
    m_ColorDeltas.resize(count);
    // These arrays run parallel to the target names. A skipped target keeps its slot, so with the
    // second of three refused the marks read 1, 0, 1 and no index shifts.
    m_Accepted.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!MorphNameContained(m_TargetNames[i], "target"))
            continue;
        qgTriMeshdata& target = m_Targets[i];
        target.Load((folder + m_TargetNames[i]).c_str());
        // Deltas run over the base's count, so every stream of a target must match it.
        const size_t counts[STREAM_COUNT][2] = {
            {target.m_Positions.size(), base.m_Positions.size()},
            {target.m_Normals.size(), base.m_Normals.size()},
            {target.m_Binormals.size(), base.m_Binormals.size()},
            {target.m_Tangents.size(), base.m_Tangents.size()},
            {target.m_TexCoords[0].size(), base.m_TexCoords[0].size()},
            {target.m_TexCoords[1].size(), base.m_TexCoords[1].size()},
            {target.m_Colors.size(), base.m_Colors.size()},
        };
        bool matches = true;
        for (int s = 0; s < STREAM_COUNT; ++s)
            matches = matches && counts[s][0] == counts[s][1];
        if (!matches)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "mshMorphData: target <%s> does not match the base's counts, refused",
                     m_TargetNames[i].c_str());
            target = qgTriMeshdata();
            continue;
        }
        m_Accepted[i] = 1;
        // Each flag is the OR over the accepted targets. If only the third target changes the
        // normals, the first gets normal differences too, all zero.
        m_Flags[STREAM_POSITIONS] = m_Flags[STREAM_POSITIONS] || !SameMorphStream(target.m_Positions, base.m_Positions);
        m_Flags[STREAM_NORMALS] = m_Flags[STREAM_NORMALS] || !SameMorphStream(target.m_Normals, base.m_Normals);
        m_Flags[STREAM_BINORMALS] = m_Flags[STREAM_BINORMALS] || !SameMorphStream(target.m_Binormals, base.m_Binormals);
        m_Flags[STREAM_TANGENTS] = m_Flags[STREAM_TANGENTS] || !SameMorphStream(target.m_Tangents, base.m_Tangents);
        m_Flags[STREAM_TEXTURE0] =
            m_Flags[STREAM_TEXTURE0] || !SameMorphStream(target.m_TexCoords[0], base.m_TexCoords[0]);
        m_Flags[STREAM_TEXTURE1] =
            m_Flags[STREAM_TEXTURE1] || !SameMorphStream(target.m_TexCoords[1], base.m_TexCoords[1]);
        m_Flags[STREAM_COLORS] = m_Flags[STREAM_COLORS] || !SameMorphStream(target.m_Colors, base.m_Colors);
    }
    if (m_Flags[STREAM_COLORS])
    {
        m_BaseColors.resize(base.m_Colors.size());
        for (size_t v = 0; v < base.m_Colors.size(); ++v)
            m_BaseColors[v] = mshColorToFloats(base.m_Colors[v]);
    }
    // A separate pass, since a later target may flag a stream that an earlier one leaves
    // unchanged.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!m_Accepted[i])
            continue;
        qgTriMeshdata& target = m_Targets[i];
        if (m_Flags[STREAM_POSITIONS])
            SubtractBase(target.m_Positions, base.m_Positions);
        if (m_Flags[STREAM_NORMALS])
            SubtractBase(target.m_Normals, base.m_Normals);
        if (m_Flags[STREAM_BINORMALS])
            SubtractBase(target.m_Binormals, base.m_Binormals);
        if (m_Flags[STREAM_TANGENTS])
            SubtractBase(target.m_Tangents, base.m_Tangents);
        if (m_Flags[STREAM_TEXTURE0])
            SubtractBase(target.m_TexCoords[0], base.m_TexCoords[0]);
        if (m_Flags[STREAM_TEXTURE1])
            SubtractBase(target.m_TexCoords[1], base.m_TexCoords[1]);
        // Colours get their own float array because a difference can be negative: a channel going
        // from 255 to 0 gives about -1, which the packed word cannot hold.
        if (m_Flags[STREAM_COLORS])
        {
            m_ColorDeltas[i].resize(target.m_Colors.size());
            for (size_t v = 0; v < target.m_Colors.size(); ++v)
                m_ColorDeltas[i][v] = mshColorToFloats(target.m_Colors[v]) - m_BaseColors[v];
        }
    }
}
