// motGroupMotion: a channel of five float sub-channels with a text and a sub-kind (shader parameter groups).
#pragma once

#include "motFloatMotion.h"
#include "motMotion.h"
#include "qkString.h"

#include <cstdint>

// Kind 26, as are its five sub-channels. Values 1 to 5 start at 0, 0, 1, 1, 0; a sub-channel that produces
// nothing leaves its value as it was. The range starts at frame 0 whatever the keys.
class motGroupMotion : public motMotion
{
public:
    motGroupMotion();

    bool Evaluate(float frame) override;
    float GetStartFrame() const override { return 0.0f; }
    float GetEndFrame() const override;

    int32_t m_SubKind = 0;
    float m_Values[5] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    qkString m_Text;
    motFloatMotion m_Channels[5];
};
