// saySayneteListener: what a street site is told by the saynete it plays.
#pragma once

struct P3f;
class sgNode;

// Told by a playing saynete: the shadow pass lets it adjust an actor's shadow anchor and orientation, and
// every animation step of an element hands it the actor's node.
class saySayneteListener
{
public:
    virtual ~saySayneteListener() = default;
    virtual void AdjustShadow(sgNode* /*actor*/, P3f& /*position*/, P3f& /*axisX*/, P3f& /*axisY*/) {}
    virtual void OnActorAnimated(sgNode* /*actor*/) {}
};
