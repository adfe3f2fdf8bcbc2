// sayGroundAnchorVisitor: what receives the ground anchors of a saynete's parts.
#pragma once

struct P3f;

// Told, for each anchored part of a saynete that shows, the point on the ground below it and the two axes of the
// ground there (the shadow pass lays the part's shadow with them).
class sayGroundAnchorVisitor
{
public:
    virtual ~sayGroundAnchorVisitor() = default;
    virtual void OnGroundAnchor(const P3f& position, const P3f& axisU, const P3f& axisV) = 0;
};
