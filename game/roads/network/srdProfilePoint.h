// srdProfilePoint: one sample of a road's height profile.
#pragma once

// A road reference height at a plan distance from the start of the road (a segment or a planned piece).
struct srdProfilePoint
{
    float height = 0.0f;
    float distance = 0.0f;
};
