// genListenerParams: where the listener stands for one camera type, and the runtime's Doppler and roll-off factors.
#pragma once

#include "qpIteratorMaster.h"

class qpVariable;
template <class T> class qpPropertySet;

// One camera type's listener settings: Coeff places the listener on the line from the eye (0) to the target (1);
// the two factors are the runtime listener's, global to it, so setting one writes the listener's whole state.
class genListenerParams : public qpIteratorMaster
{
public:
    // The INI defaults, also the values before the INI or the sound configuration set them.
    static constexpr float DEFAULT_COEFF = 0.7f;
    static constexpr float DEFAULT_FACTOR = 1.0f;

    // "Coeff", "DopplerFactor" and "RolloffFactor"; null without the property manager.
    static qpPropertySet<genListenerParams>* GetPropertyTable();
    qpIterator GetIterator();
    qpVariable* FindVariable(const char* path);

    void SetDopplerFactor(float factor);
    void SetRolloffFactor(float factor);
    float GetDopplerFactor() const { return m_DopplerFactor; }
    float GetRolloffFactor() const { return m_RolloffFactor; }

    float m_Coeff = DEFAULT_COEFF;

private:
    float m_DopplerFactor = DEFAULT_FACTOR;
    float m_RolloffFactor = DEFAULT_FACTOR;
};
