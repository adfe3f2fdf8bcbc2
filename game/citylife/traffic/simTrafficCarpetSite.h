// simTrafficCarpetSite: what a pavement asks of a ground-carpet scene that draws its passers-by in.
#pragma once

#include "P3f.h"
#include "simTrafficObjectId.h"

class simTrafficRoadSegment;

// A ground-carpet site registers link nodes on pavements; a pedestrian who reaches one walks into the site.
// The node is the site's own record, of which the pavement knows only its position.
class simTrafficCarpetSite
{
public:
    virtual ~simTrafficCarpetSite() = default;
    // The world position of one of the site's link nodes.
    virtual P3f GetLinkPosition(const void* node) const = 0;
    // The site takes the pedestrian in at the link node; false when it does not.
    virtual bool AddWalker(const void* node, TrafficObjectId id) = 0;
    // The segment's traffic goes away: the site forgets its links to it.
    virtual void RemovePavementLink(simTrafficRoadSegment* segment) = 0;
};
