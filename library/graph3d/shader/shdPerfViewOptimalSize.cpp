// shdPerfViewOptimalSize: the performance view's setting of kind 10: textures objects with a mip chain coloured by
// level, showing the size each needs.
#include "shdPerfViewOptimalSize.h"

#include "qpFlags.h"

void shdPerfViewOptimalSize::AddProperties(qpPropertySet<shdPerfViewOptimalSize>& set)
{
    // The legend's colours are shown, not changed.
    set.AddProperty<bool>("Perfview/Optimal Size", &shdPerfViewOptimalSize::m_Mode, 0, "");
    set.AddProperty<qgColor>("Perfview/Optimal Size/Purple - 1024x1024", &shdPerfViewOptimalSize::m_Purple,
                             qpEFlag_READONLY, "1024x1024");
    set.AddProperty<qgColor>("Perfview/Optimal Size/Red - 512x512", &shdPerfViewOptimalSize::m_Red, qpEFlag_READONLY,
                             "512x512");
    set.AddProperty<qgColor>("Perfview/Optimal Size/Orange - 256x256", &shdPerfViewOptimalSize::m_Orange,
                             qpEFlag_READONLY, "256x256");
    set.AddProperty<qgColor>("Perfview/Optimal Size/Yellow - 128x128", &shdPerfViewOptimalSize::m_Yellow,
                             qpEFlag_READONLY, "128x128");
    set.AddProperty<qgColor>("Perfview/Optimal Size/Green - 64x64", &shdPerfViewOptimalSize::m_Green, qpEFlag_READONLY,
                             "64x64");
    set.AddProperty<qgColor>("Perfview/Optimal Size/Blue - 32x32", &shdPerfViewOptimalSize::m_Blue, qpEFlag_READONLY,
                             "32x32");
}
