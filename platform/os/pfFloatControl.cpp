// pfFloatControl: reading and writing the precision field of the x87 control word.
#include "pfFloatControl.h"

#if defined(__x86_64__) || defined(__i386__)
// Reads and writes the precision bits of the x87 control word through inline assembly on x86
// processors; elsewhere the setter does nothing and the getter gives a fixed answer.
#define PF_HAVE_X87 1
#else
#define PF_HAVE_X87 0
#endif

namespace {

// Bits 8 and 9 of the control word: 00 = 24 bits, 10 = 53 bits, 11 = 64 bits (01 is reserved).
constexpr uint16_t s_PrecisionMask = 0x0300;
constexpr uint16_t s_Precision24 = 0x0000;
constexpr uint16_t s_Precision53 = 0x0200;
constexpr uint16_t s_Precision64 = 0x0300;

#if PF_HAVE_X87
uint16_t ReadControlWord()
{
    uint16_t word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}

void WriteControlWord(uint16_t word)
{
    __asm__ __volatile__("fldcw %0" : : "m"(word));
}
#endif

} // namespace

void pfSetFloatPrecision(pfFloatPrecision precision)
{
#if PF_HAVE_X87
    // A value other than Bits24 and Bits53 selects the full 64 bits.
    uint16_t field = s_Precision64;
    if (precision == pfFloatPrecision::Bits24)
        field = s_Precision24;
    else if (precision == pfFloatPrecision::Bits53)
        field = s_Precision53;
    // The old field is cleared before the new one is put in, so no stale bit survives: 0x037F with
    // Bits53 becomes 0x007F | 0x0200 = 0x027F.
    WriteControlWord(static_cast<uint16_t>((ReadControlWord() & ~s_PrecisionMask) | field));
#else
    (void)precision;
#endif
}

pfFloatPrecision pfGetFloatPrecision()
{
#if PF_HAVE_X87
    switch (ReadControlWord() & s_PrecisionMask)
    {
    case s_Precision24:
        return pfFloatPrecision::Bits24;
    case s_Precision53:
        return pfFloatPrecision::Bits53;
    // Covers 0x0300 and also the reserved pattern 0x0100.
    default:
        return pfFloatPrecision::Bits64;
    }
#else
    return pfFloatPrecision::Bits53;
#endif
}
