// sayTrackSet: placing the parts of a saynete at the start of their tracks.
#include "sayTrackSet.h"

#include "sayCastActor.h"
#include "sayChoreEltDscr.h"
#include "sgActor.h"

// Copies the start position in each track's first element to the node of the part with the same
// index, and leaves surplus tracks or parts alone when the counts differ.
void sayTrackSet::PlaceAtStart(const qkVector<std::unique_ptr<sayCastActor>>& parts) const
{
    for (size_t i = 0; i < m_Tracks.size() && i < parts.size(); ++i)
    {
        const sayChoreTrack& track = m_Tracks[i];
        if (track.m_Elements.empty() || parts[i] == nullptr || parts[i]->m_Node == nullptr)
            continue;
        const sayChoreEltDscr& first = track.m_Elements.front()->GetDescription();
        // An element without a start position must not reach the call below, which would move the
        // part away from where its actor stands.
        if (!first.HasStartPosition())
            continue;
        parts[i]->m_Node->SetLocalPosition(first.m_StartPos[0], first.m_StartPos[1], first.m_StartPos[2]);
    }
}
