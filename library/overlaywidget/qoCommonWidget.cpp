// qoCommonWidget: the published set of the common flags, one bit a property.
#include "qoCommonWidget.h"

#include "qoClassPropertySet.h"

namespace {

// Publishes single bits of the m_Flags word as named boolean properties, each bound at compile
// time to its bit number through GetBit and SetBit. Setting "Enable", bit 1, on a word of 5 gives
// 7 and leaves the other bits alone. The numbers do not follow the order of the list: AlignRight
// is bit 14 and AlignTop is bit 13.
void Declare(qpPropertySet<qoCommonWidget>& set)
{
    using C = qoCommonWidget;
    set.AddProperty<bool>("VisibleInEditor", &C::GetBit<2>, &C::SetBit<2>, 0,
                          "This widget is always visible in Overlay Editor");
    set.AddProperty<bool>("Visible", &C::GetBit<0>, &C::SetBit<0>);
    set.AddProperty<bool>("Enable", &C::GetBit<1>, &C::SetBit<1>);
    set.AddProperty<bool>("Movable", &C::GetBit<5>, &C::SetBit<5>);
    set.AddProperty<bool>("Draggable", &C::GetBit<6>, &C::SetBit<6>);
    set.AddProperty<bool>("HasBorder", &C::GetBit<7>, &C::SetBit<7>);
    set.AddProperty<bool>("HasBackground", &C::GetBit<8>, &C::SetBit<8>);
    set.AddProperty<bool>("AlignLeft", &C::GetBit<12>, &C::SetBit<12>);
    set.AddProperty<bool>("AlignRight", &C::GetBit<14>, &C::SetBit<14>);
    set.AddProperty<bool>("AlignTop", &C::GetBit<13>, &C::SetBit<13>);
    set.AddProperty<bool>("AlignBottom", &C::GetBit<15>, &C::SetBit<15>);
    set.AddProperty<bool>("AlignCenter", &C::GetBit<16>, &C::SetBit<16>);
    set.AddProperty<bool>("AlignCenterX", &C::GetBit<17>, &C::SetBit<17>);
    set.AddProperty<bool>("AlignCenterY", &C::GetBit<18>, &C::SetBit<18>);
    set.AddProperty<bool>("AlignCenterRelativeX", &C::GetBit<19>, &C::SetBit<19>);
    set.AddProperty<bool>("AlignCenterRelativeY", &C::GetBit<20>, &C::SetBit<20>);
}

// Construction only stores the function pointer; Declare runs when Get first finds a property
// manager, so static initialization order does not matter here.
qoClassPropertySet<qoCommonWidget> s_Set(&Declare);

} // namespace

qpPropertySet<qoCommonWidget>* qoCommonWidget::RegisterProperties()
{
    return s_Set.Get();
}

qpIterator qoCommonWidget::GetIterator()
{
    return s_Set.Iterate(this);
}
