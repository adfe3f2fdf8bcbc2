// qgDeviceListener: a listener leaves the engine's list when it goes.
#include "qgDeviceListener.h"

#include "qgEngineDx.h"

qgDeviceListener::~qgDeviceListener()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RemoveDynamicTextureOwner(this);
}
