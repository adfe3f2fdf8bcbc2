// sayChoregraphy: the running copy of a choreography: per actor a track of elements, and the time elapsed.
#pragma once

#include "qkVector.h"
#include "sayTrackSet.h"

#include <cstdint>
#include <memory>

class sayCastActor;
class sayChoregraphyDscr;
class saySaynete;
class saySayneteListener;

// Plays the tracks of a choreography description side by side; track i drives actor i, and a track
// without an actor stays unplayed.
class sayChoregraphy : public sayTrackSet
{
public:
    sayChoregraphy(const sayChoregraphyDscr& description, saySaynete* owner);

    // Advances the time by the step and plays every track; false when no track had an element left.
    bool Update(float step, const qkVector<std::unique_ptr<sayCastActor>>& actors, saySayneteListener* listener);

    float GetElapsed() const { return m_Elapsed; }

private:
    float m_Elapsed = 0.0f;
};
