// genListener: where the 3-D sound listener stands: on the line from the current camera's eye to its target.
#pragma once

#include "P3f.h"
#include "genListenerParams.h"
#include "qpIteratorMaster.h"

#include <cstdint>

// Owned by the game sound module, which places the listener with Update every frame in the game states. Each of
// the twelve camera types has its own parameters; the INI gives types 0 to 10 ("FPS" has no keys).
class genListener : public qpIteratorMaster
{
public:
    static constexpr int32_t TYPE_COUNT = 12;
    static constexpr int32_t INI_TYPE_COUNT = 11;
    static constexpr float MARKER_RADIUS = 1000.0f;
    static constexpr uint32_t MARKER_COLOUR = 0xFFFF0000u;

    // "Show", then the twelve sets "Up" ... "FPS"; null without the property manager.
    static qpPropertySet<genListener>* GetPropertyTable();
    qpIterator GetIterator();
    qpVariable* FindVariable(const char* path);

    // Places and orients the runtime listener from the camera module's current camera (nothing without one).
    void Update();
    // The placement itself: P = eye + Coeff x (target - eye), face = normalize(target - eye), up negated.
    void Place(const P3f& eye, const P3f& target, const P3f& up, int32_t cameraType);
    // [SOUND] sndListenerCoeff_i, sndDopplerFactor_i, sndRolloffFactor_i of the global settings, i = 0 ... 10.
    void LoadFromINI();
    // Writes them into the INI file (only changed keys), the old file kept as "<file>.bak" as every INI edit
    // of the editor keeps it; false when it cannot be loaded or saved (a write-protected file is reported).
    bool SaveToINI(const char* path = DEFAULT_INI);
    // The parameters of a camera type (the camera module's numbering); any other number gives Free.
    genListenerParams& GetParams(int32_t cameraType);
    void DrawDebug() const;

    const P3f& GetPosition() const { return m_Position; }
    bool m_Show = false;

    static constexpr const char* DEFAULT_INI = "../Data/DefaultGlobal.INI";

private:
    P3f m_Position;
    // In stored order: Up, Street, Neighbour, Game, HighGame, Mappy, FirstPerson, ThirdPerson, SevenDollar,
    // PostalCard, Free, FPS.
    genListenerParams m_Up, m_Street, m_Neighbour, m_Game, m_HighGame, m_Mappy, m_FirstPerson, m_ThirdPerson,
        m_SevenDollar, m_PostalCard, m_Free, m_Fps;
};
