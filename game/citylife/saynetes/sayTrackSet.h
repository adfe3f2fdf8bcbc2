// sayTrackSet: the tracks of a playing choreography, one per part of the saynete, and their placing at the start.
#pragma once

#include "qkVector.h"
#include "sayChoreElt.h"

#include <memory>

class sayCastActor;

// One actor's elements, in the order of their descriptions, and the one playing.
struct sayChoreTrack
{
    size_t m_Current = 0;
    qkVector<std::unique_ptr<sayChoreElt>> m_Elements;
};

// Track i drives part i of the saynete.
class sayTrackSet
{
public:
    // Puts each part whose track has an element at the first pose of that track's first element; a part without
    // elements, or whose first element gives no position of its own (it starts where the actor stands), stays.
    void PlaceAtStart(const qkVector<std::unique_ptr<sayCastActor>>& parts) const;

    const qkVector<sayChoreTrack>& GetTracks() const { return m_Tracks; }

protected:
    qkVector<sayChoreTrack> m_Tracks;
};
