// shdPerfViewSetting: the common part of the performance view's setting objects: render attribute and properties.
#include "shdPerfViewSetting.h"

#include "shdPerfViewBatchSize.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewWireframe.h"

void shdRegisterPerfViewPropertySets()
{
    shdPerfViewEnable::GetPropertySet();
    shdPerfViewBatchSize::GetPropertySet();
    shdPerfViewDrawCount::GetPropertySet();
    shdPerfViewOptimalSize::GetPropertySet();
    shdPerfViewDeltaTexture::GetPropertySet();
    shdPerfViewWireframe::GetPropertySet();
}
