// genCameraTransitionListener: the camera type one subsystem shows while the camera blends between two types.
#pragma once

#include "genCameraParams.h"

#include <cstdint>

// One of a controller's eight listeners: it reports the previous type of a blend until the blend reaches the
// threshold its table gives for that pair of types, and the current type from then on; for a pair not in its
// table, and without a blend, the current type (Game without a set).
class genCameraTransitionListener
{
public:
    // The listener of an index 0 to 7 (another index gives listener 2's table).
    explicit genCameraTransitionListener(int32_t index);

    void Update(const genCameraParams* previous, const genCameraParams* current, float blend);
    E_GCM_CameraParam GetType() const { return m_Type; }

    // A pair of types and the blend from which the new one shows.
    struct Entry
    {
        int32_t m_From;
        int32_t m_To;
        float m_Threshold;
    };

private:
    const Entry* m_Entries = nullptr;
    int32_t m_EntryCount = 0;
    E_GCM_CameraParam m_Type = GCM_CAMERA_GAME;
};
