// sayChoregraphyDscr: the contents of one .cho file, one track of timed elements per actor.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "sayChoreEltDscr.h"

#include <cstdint>
#include <memory>

// The elements of one actor, in play order.
using sayChoreTrackDscr = qkVector<std::unique_ptr<sayChoreEltDscr>>;

// A choreography: track i belongs to actor i of its description.
class sayChoregraphyDscr
{
public:
    // Actors a choreography may address: an element naming another track is reported and skipped, so that
    // a damaged file can neither index below the first track nor make billions of empty ones.
    static constexpr int32_t MAX_TRACKS = 64;

    // Reads the .cho file at the path (a disk path); false, with no tracks, when it cannot be read.
    bool Load(const qkString& path);
    void Clear() { m_Tracks.clear(); }

    uint32_t GetTrackCount() const { return static_cast<uint32_t>(m_Tracks.size()); }
    const sayChoreTrackDscr& GetTrack(uint32_t index) const { return m_Tracks[index]; }

private:
    qkVector<sayChoreTrackDscr> m_Tracks;
};
