// saySayneteType: the questions asked of a saynete type.
#include "saySayneteType.h"

bool saySayneteType::HasPlayableDescription() const
{
    for (const auto& description : m_Descriptions)
        if (description->IsPlayable())
            return true;
    return false;
}
