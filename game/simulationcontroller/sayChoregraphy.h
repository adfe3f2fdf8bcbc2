// sayChoregraphy: the running copy of a choreography: per actor a track of elements, and the time elapsed.
#pragma once

#include "qkVector.h"
#include "sayChoreElt.h"

#include <cstdint>
#include <memory>

class sayCastActor;
class sayChoregraphyDscr;
class saySaynete;
class saySayneteListener;

// One actor's elements and the one playing.
struct sayChoreTrack
{
    size_t m_Current = 0;
    qkVector<std::unique_ptr<sayChoreElt>> m_Elements;
};

// Plays the tracks of a choreography description side by side; track i drives actor i, and a track
// without an actor stays unplayed.
class sayChoregraphy
{
public:
    sayChoregraphy(const sayChoregraphyDscr& description, saySaynete* owner);

    // Advances the time by the step and plays every track; false when no track had an element left.
    bool Update(float step, const qkVector<std::unique_ptr<sayCastActor>>& actors, saySayneteListener* listener);

    float GetElapsed() const { return m_Elapsed; }
    const qkVector<sayChoreTrack>& GetTracks() const { return m_Tracks; }

private:
    qkVector<sayChoreTrack> m_Tracks;
    float m_Elapsed = 0.0f;
};
