// srdRoadBridgePatternElt: one part kind of a bridge pattern (abutment, deck, pier or main pier).
#pragma once

#include "qkString.h"
#include "qpIteratorMaster.h"

class qkINI;
class qkStreamIO;
template <class T> class qpPropertySet;

// A part kind of a bridge: the prototype that shows it, its length along the bridge and the length of its
// ground footprint (a pier width below 0.01 does not touch the ground).
class srdRoadBridgePatternElt : public qpIteratorMaster
{
public:
    static constexpr uint32_t VERSION = 1;

    // The class's properties ("Prototype", "Length", "PierWidth"), registered with the property manager;
    // null without one.
    static qpPropertySet<srdRoadBridgePatternElt>* GetPropertySet();

    // Reads "Proto", "Length" and "PierWidth" of the part's section.
    void Read(qkINI& ini, const char* section);
    // The prototype cache form. False for a cut record or one of a newer version than this code reads.
    bool Serialize(qkStreamIO& stream);

    qkString m_Prototype;
    float m_fLength = 2000.0f;
    float m_fPierWidth = 0.0f;
};
