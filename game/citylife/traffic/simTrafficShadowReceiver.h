// simTrafficShadowReceiver: what takes the ground shadows of the street scenes' actors.
#pragma once

struct P3f;
class sgNode;

// Given, once a frame for each street-scene actor that shows its shadow, the actor, the point on the ground
// below it and the two ground axes the shadow is laid along.
class simTrafficShadowReceiver
{
public:
    virtual ~simTrafficShadowReceiver() = default;
    virtual void ReceiveShadow(const sgNode* actor, const P3f& position, const P3f& axisX, const P3f& axisY) = 0;
};
