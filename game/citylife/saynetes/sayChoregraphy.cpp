// sayChoregraphy: building the running tracks and playing them.
#include "sayChoregraphy.h"

#include "sayCastActor.h"
#include "sayChoregraphyDscr.h"

// Builds a running element for each described one and plays the tracks in parallel on one shared
// clock. Each track advances through its own elements by index, and the elements refer to the
// descriptions, which must outlive this object.
sayChoregraphy::sayChoregraphy(const sayChoregraphyDscr& description, saySaynete* owner)
{
    m_Tracks.resize(description.GetTrackCount());
    for (uint32_t t = 0; t < description.GetTrackCount(); ++t)
        for (const auto& element : description.GetTrack(t))
            m_Tracks[t].m_Elements.push_back(std::make_unique<sayChoreElt>(*element, owner));
}

bool sayChoregraphy::Update(float step, const qkVector<std::unique_ptr<sayCastActor>>& actors,
                            saySayneteListener* listener)
{
    m_Elapsed += step;
    bool active = false;
    for (size_t i = 0; i < m_Tracks.size() && i < actors.size(); ++i)
    {
        sayChoreTrack& track = m_Tracks[i];
        if (track.m_Current >= track.m_Elements.size())
            continue;
        // One element per track is updated in a call, so its successor starts at the next one. The
        // call that ends the last element still returns true.
        if (!track.m_Elements[track.m_Current]->Update(m_Elapsed, actors[i].get(), listener))
            ++track.m_Current;
        active = true;
    }
    return active;
}
