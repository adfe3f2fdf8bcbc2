// shdPerfViewDrawCount: the performance view's setting of kind 9: paints objects by their number of draw calls.
#include "shdPerfViewDrawCount.h"

#include "qpFlags.h"

// Runs once for each property set that GetPropertySet builds. The shader reads only the mode and
// the count from this object and paints from its own table, s_CallColours, so a colour changed
// here must be changed there too.
void shdPerfViewDrawCount::AddProperties(qpPropertySet<shdPerfViewDrawCount>& set)
{
    // The legend's colours are shown, not changed.
    set.AddProperty<bool>("Perfview/DrawPrim Count", &shdPerfViewDrawCount::m_Mode, 0, "");
    set.AddProperty<qgColor>("Perfview/DrawPrim Count/Green 1 call", &shdPerfViewDrawCount::m_Green, qpEFlag_READONLY,
                             "");
    set.AddProperty<qgColor>("Perfview/DrawPrim Count/Yellow 2 calls", &shdPerfViewDrawCount::m_Yellow,
                             qpEFlag_READONLY, "");
    set.AddProperty<qgColor>("Perfview/DrawPrim Count/Orange 3 calls", &shdPerfViewDrawCount::m_Orange,
                             qpEFlag_READONLY, "");
    set.AddProperty<qgColor>("Perfview/DrawPrim Count/Red 4 calls", &shdPerfViewDrawCount::m_Red, qpEFlag_READONLY, "");
    set.AddProperty<qgColor>("Perfview/DrawPrim Count/Pink 5 calls", &shdPerfViewDrawCount::m_Pink, qpEFlag_READONLY,
                             "");
    // The last entry stands for all higher counts, as the shader limits its table index to 5; a
    // count of 0 or below is painted in it as well.
    set.AddProperty<qgColor>("Perfview/DrawPrim Count/Purple 6(+) calls", &shdPerfViewDrawCount::m_Purple,
                             qpEFlag_READONLY, "");
}
