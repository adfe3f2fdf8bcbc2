// gmoUserValue: the kind-tagged user value that the game-mode interface keeps in a widget.
#pragma once

#include <cstdint>

class qoWidget;

// What a widget's user value holds. A value written as one kind reads back only as that kind; any other kind,
// or a value written without a kind, reads as none, so that a handler never takes a number for a pointer.
enum class gmoUserKind : uint8_t
{
    None = 0,
    Number = 1,
    Leaf = 2,
    Prototype = 3,
    Entity = 4,
    Citizen = 5,
    History = 6,
};

// The kind sits in the top byte of the pointer-sized value, the payload in the 56 bits below it: user-space
// addresses and 32-bit numbers both fit there.
class gmoUserValue
{
public:
    static void SetNumber(qoWidget* widget, int32_t number);
    // False, leaving out alone, when the widget is null or holds no number.
    static bool GetNumber(const qoWidget* widget, int32_t& out);
    // The number, or fallback when the widget holds none.
    static int32_t GetNumberOr(const qoWidget* widget, int32_t fallback);
    static void SetPointer(qoWidget* widget, gmoUserKind kind, const void* pointer);
    // The pointer of that kind, or null.
    static void* GetPointer(const qoWidget* widget, gmoUserKind kind);
    static gmoUserKind GetKind(const qoWidget* widget);
    static void Clear(qoWidget* widget);

    static intptr_t Pack(gmoUserKind kind, uint64_t payload);
    static gmoUserKind KindOf(intptr_t value);
    static uint64_t PayloadOf(intptr_t value);
};
