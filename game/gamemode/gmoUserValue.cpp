// gmoUserValue: the kind-tagged user value that the game-mode interface keeps in a widget.
#include "gmoUserValue.h"

#include "qoWidget.h"

namespace {

constexpr unsigned s_KindShift = 56;
// The low 56 bits set, 0x00FFFFFFFFFFFFFF: whatever lies outside them belongs to the kind.
constexpr uint64_t s_PayloadMask = (uint64_t(1) << s_KindShift) - 1;

} // namespace

intptr_t gmoUserValue::Pack(gmoUserKind kind, uint64_t payload)
{
    // The payload is masked so that its high bits cannot change the kind. The number 5 is packed
    // as 0x0100000000000005.
    return intptr_t((uint64_t(kind) << s_KindShift) | (payload & s_PayloadMask));
}

gmoUserKind gmoUserValue::KindOf(intptr_t value)
{
    // The shift is done on the unsigned value, so a set top bit is not smeared into the kind. Only
    // 1 to 6 are known kinds; 0, or 7 and above, reads as None. A kind added after History needs
    // this upper bound moved.
    const uint64_t kind = uint64_t(value) >> s_KindShift;
    return kind >= uint64_t(gmoUserKind::Number) && kind <= uint64_t(gmoUserKind::History) ? gmoUserKind(kind)
                                                                                           : gmoUserKind::None;
}

uint64_t gmoUserValue::PayloadOf(intptr_t value)
{
    return uint64_t(value) & s_PayloadMask;
}

void gmoUserValue::SetNumber(qoWidget* widget, int32_t number)
{
    // The number passes through uint32_t so that a negative one is not sign-extended: -1 becomes
    // the payload 0xFFFFFFFF, and GetNumber's casts turn it back into -1.
    if (widget != nullptr)
        widget->SetUserId(Pack(gmoUserKind::Number, uint32_t(number)));
}

bool gmoUserValue::GetNumber(const qoWidget* widget, int32_t& out)
{
    if (widget == nullptr || KindOf(widget->GetUserId()) != gmoUserKind::Number)
        return false;
    out = int32_t(uint32_t(PayloadOf(widget->GetUserId())));
    return true;
}

int32_t gmoUserValue::GetNumberOr(const qoWidget* widget, int32_t fallback)
{
    // GetNumber leaves its argument alone when it fails, so the fallback put in beforehand
    // survives and its result need not be tested.
    int32_t number = fallback;
    GetNumber(widget, number);
    return number;
}

void gmoUserValue::SetPointer(qoWidget* widget, gmoUserKind kind, const void* pointer)
{
    if (widget == nullptr)
        return;
    // A null pointer passes the tests below and is stored with its kind: GetKind then reports that
    // kind while GetPointer returns null.
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(pointer));
    // An address that does not fit below the kind byte, or a kind that is no pointer, is stored as none.
    if (kind == gmoUserKind::None || kind == gmoUserKind::Number || (address & ~s_PayloadMask) != 0)
        widget->SetUserId(0);
    else
        widget->SetUserId(Pack(kind, address));
}

void* gmoUserValue::GetPointer(const qoWidget* widget, gmoUserKind kind)
{
    if (widget == nullptr || kind == gmoUserKind::Number || KindOf(widget->GetUserId()) != kind)
        return nullptr;
    return reinterpret_cast<void*>(uintptr_t(PayloadOf(widget->GetUserId())));
}

gmoUserKind gmoUserValue::GetKind(const qoWidget* widget)
{
    return widget != nullptr ? KindOf(widget->GetUserId()) : gmoUserKind::None;
}

void gmoUserValue::Clear(qoWidget* widget)
{
    if (widget != nullptr)
        widget->SetUserId(0);
}
