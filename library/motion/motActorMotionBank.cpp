// motActorMotionBank: lookup and addition of the bank's motions.
#include "motActorMotionBank.h"

#include "motActorMotion.h"

motActorMotionBank::motActorMotionBank() = default;

motActorMotionBank::~motActorMotionBank() = default;

boost::shared_ptr<motActorMotion> motActorMotionBank::Get(const qkString& name) const
{
    auto it = m_Motions.find(name);
    return it != m_Motions.end() ? it->second : boost::shared_ptr<motActorMotion>();
}

void motActorMotionBank::Add(const boost::shared_ptr<motActorMotion>& motion)
{
    if (motion)
        m_Motions[motion->GetName()] = motion;
}
