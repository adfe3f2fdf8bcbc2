// qpScriptFunctionRestriction: the script functions whose signature fits a property that names one.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkString;

// A property that names a script function to call (a widget event's handler, say) expects one signature;
// the editor's property grid offers, in its choice list, every declared script function of that signature.
class qpScriptFunctionRestriction
{
public:
    // The return-type code and the argument-type codes of the script runtime's type registry.
    struct Signature
    {
        int32_t m_ReturnType = 0;
        qkVector<int32_t> m_ArgTypes;
    };

    // Appends to the list the name of every declaration of the script runtime's function table, in its
    // order, whose return type and argument types (count, codes and order) are the signature's; a name
    // declared twice is listed twice. Nothing before the runtime exists.
    static void GetChoices(const Signature& signature, qkVector<qkString>& choices);
};
