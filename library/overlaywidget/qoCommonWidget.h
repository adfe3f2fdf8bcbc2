// qoCommonWidget: the common flag word of a widget, a property object of its own shown under "Flags".
#pragma once

#include "qpIteratorMaster.h"

#include <cstdint>

class qpIterator;
template <class T> class qpPropertySet;

// The widget's 32-bit word of common flags (the bits of qoWidget::Flag). Its published properties read and
// write one bit each, without any notification.
class qoCommonWidget
{
public:
    uint32_t m_Flags = 0;

    template <uint32_t Bit> bool GetBit() const { return (m_Flags >> Bit & 1u) != 0; }
    template <uint32_t Bit> void SetBit(bool on) { m_Flags = on ? (m_Flags | 1u << Bit) : (m_Flags & ~(1u << Bit)); }

    qpIteratorMaster* GetIteratorMaster() { return &m_Master; }
    // The class's property set, built and registered with the property manager on the first call while the
    // property system runs (null while it does not).
    static qpPropertySet<qoCommonWidget>* RegisterProperties();
    qpIterator GetIterator();

private:
    qpIteratorMaster m_Master;
};
