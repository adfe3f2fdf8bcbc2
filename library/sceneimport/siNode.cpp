// siNode: reading and writing a node record and its sons.
#include "siNode.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

#include <cstdio>

namespace {

// Marks the read as stopped and reports why, the first time only.
bool Stop(siReadState& state, const char* why)
{
    // Set on each call, while the report below is made once per state.
    state.m_Short = true;
    if (!state.m_Reported)
    {
        state.m_Reported = true;
        qkREPORT(qkERR_CORRUPT_DATA, "siGraph: <%s> stopped short: %s", state.m_Source, why);
    }
    return false;
}

bool Floats(qkStreamIO& stream, float* values, uint32_t count)
{
    // The stream answers the number of four-byte items moved; fewer than asked counts as a
    // failure.
    return stream.Serialize(values, 4, count) == count;
}

} // namespace

siNode::siNode() = default;

siNode::~siNode()
{
    ClearSons();
}

void siNode::ClearSons()
{
    // Deleting a son clears its own sons through the destructor, so the whole subtree goes.
    for (siNode* son : m_Sons)
        qkDELETE(son);
    m_Sons.clear();
}

void siNode::SetVector1(float x, float y, float z)
{
    m_Vector1[0] = x;
    m_Vector1[1] = y;
    m_Vector1[2] = z;
}

void siNode::SetVector2(float x, float y, float z)
{
    m_Vector2[0] = x;
    m_Vector2[1] = y;
    m_Vector2[2] = z;
}

void siNode::SetQuaternion(float x, float y, float z, float w)
{
    m_Quaternion[0] = x;
    m_Quaternion[1] = y;
    m_Quaternion[2] = z;
    m_Quaternion[3] = w;
}

void siNode::AddSon(siNode* son)
{
    if (son != nullptr)
        m_Sons.push_back(son);
}

bool siNode::Serialize(qkStreamIO& stream)
{
    // A fresh state has an empty source, so a report from this form names no file.
    siReadState state;
    return Serialize(stream, 0, state);
}

// Moves the version and the son count, then every son's complete record, and only then this node's
// own fields. A read that stops inside a son therefore leaves the fields of all its ancestors
// unread.
bool siNode::Serialize(qkStreamIO& stream, uint32_t depth, siReadState& state)
{
    qkPROBASE_SCOPE("siNode::Serialize");
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t version = VERSION;
    uint32_t count = reading ? 0 : GetNbSons();
    if (reading)
        ClearSons();
    if (stream.Serialize32(&version) != 1)
        return reading ? Stop(state, "the stream ends in a node's version") : false;
    if (reading)
        m_Version = version;
    if (stream.Serialize32(&count) != 1)
        return reading ? Stop(state, "the stream ends in a node's son count") : false;
    if (reading)
    {
        // A son count is trusted no further than the bytes left can hold, and no tree deeper than the bound.
        if (count > stream.GetRemaining() / SMALLEST_RECORD)
        {
            // The division rounds down: with 1000 bytes left, 1000 / 126 gives 7, so a count of 8
            // ends here, before anything is reserved for it.
            char why[96];
            std::snprintf(why, sizeof why, "%u sons cannot fit in the %u bytes left", count, stream.GetRemaining());
            return Stop(state, why);
        }
        // The root has depth 0, so a node at depth 256 is still accepted when it has no sons.
        if (count > 0 && depth >= MAX_DEPTH)
        {
            char why[96];
            std::snprintf(why, sizeof why, "a tree deeper than %u nodes", MAX_DEPTH);
            return Stop(state, why);
        }
        m_Sons.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            qkPROBASE_SCOPE("Serialize_Child");
            siNode* son = qkNEW(qkMEM_CAT_DEFAULT, siNode);
            if (son == nullptr)
                return Stop(state, "no memory for a son");
            // The son is attached before it is read, so that a read stopping inside it leaves the
            // partial son owned by the tree.
            m_Sons.push_back(son);
            if (!son->Serialize(stream, depth + 1, state))
                return false;
        }
    }
    else
    {
        for (siNode* son : m_Sons)
        {
            qkPROBASE_SCOPE("Serialize_Child");
            if (!son->Serialize(stream, depth + 1, state))
                return false;
        }
    }
    // The chain ends at the first field that fails, which leaves the later ones untouched.
    const bool fields = stream.Serialize32(&m_Kind) == 1 && m_Name.Serialize(stream) &&
                        m_SecondText.Serialize(stream) && Floats(stream, m_Matrix.GetElements(), 16) &&
                        Floats(stream, m_Vector1, 3) && Floats(stream, m_Quaternion, 4) && Floats(stream, m_Vector2, 3);
    if (!fields)
        return reading ? Stop(state, "the stream ends in a node's fields") : false;
    // When writing, the version is VERSION, so the flag is always written, even for a record read
    // as version 100. Reading such a record skips the byte and keeps the flag's present value.
    if (version >= FLAG_VERSION && stream.Serialize(&m_Flag, 1, 1) != 1)
        return reading ? Stop(state, "the stream ends in a node's flag") : false;
    return true;
}
