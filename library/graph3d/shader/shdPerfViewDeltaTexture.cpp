// shdPerfViewDeltaTexture: the performance view's setting of kind 11: textures objects with a mip chain that shows how
// far their own texture is from the size they need.
#include "shdPerfViewDeltaTexture.h"

#include "qpFlags.h"

void shdPerfViewDeltaTexture::AddProperties(qpPropertySet<shdPerfViewDeltaTexture>& set)
{
    // The legend's colours are shown, not changed.
    set.AddProperty<bool>("Perfview/Delta Texture", &shdPerfViewDeltaTexture::m_Mode, 0, "");
    set.AddProperty<qgColor>("Perfview/Delta Texture/Blue - Bigger!", &shdPerfViewDeltaTexture::m_Blue,
                             qpEFlag_READONLY, "");
    set.AddProperty<qgColor>("Perfview/Delta Texture/Green - Ok", &shdPerfViewDeltaTexture::m_Green, qpEFlag_READONLY,
                             "");
    set.AddProperty<qgColor>("Perfview/Delta Texture/Yellow - 2x", &shdPerfViewDeltaTexture::m_Yellow, qpEFlag_READONLY,
                             "");
    set.AddProperty<qgColor>("Perfview/Delta Texture/Orange - 4x", &shdPerfViewDeltaTexture::m_Orange, qpEFlag_READONLY,
                             "");
    set.AddProperty<qgColor>("Perfview/Delta Texture/Red - 8x", &shdPerfViewDeltaTexture::m_Red, qpEFlag_READONLY, "");
}
