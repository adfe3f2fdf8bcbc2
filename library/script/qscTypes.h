// qscTypes: the shapes that every table of the script runtime shares: stack entries, natives, type routines.
#pragma once

#include <cstddef>
#include <cstdint>

class qkString;

// An entry of the interpreter's value stack: the address of a value, of a frame object or of a code word.
// Entries are pointer-sized, so that every address fits whole; the code words themselves stay 32-bit.
using qscStackEntry = void*;

// A native receives P, the position just past the entries that its call pushed; it reads its operands and
// writes its result through the addresses below P and pops nothing.
using qscNativeFunction = void (*)(qscStackEntry* P);

// The routines of a script value type (see qscTypeInfo).
using qscCreateFunction = void* (*)();
using qscInitInPlaceFunction = void (*)(void* address);
using qscReleaseFunction = void (*)(void* address);
using qscTextFormFunction = void (*)(const void* value, qkString& text);

// Stack entries that a value of slotSize bytes covers when it is built in a frame: its real size rounded up
// to whole entries. The frame gives a local one more entry, which holds the value's address.
constexpr uint32_t qscValueEntries(int32_t slotSize)
{
    return slotSize <= 0 ? 0u
                         : static_cast<uint32_t>((static_cast<size_t>(slotSize) + sizeof(qscStackEntry) - 1) /
                                                 sizeof(qscStackEntry));
}

// Frame slots of a local or temporary of that size: its value entries and its address entry.
constexpr int32_t qscFrameSlots(int32_t slotSize)
{
    return static_cast<int32_t>(qscValueEntries(slotSize)) + 1;
}
