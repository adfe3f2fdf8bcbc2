// qgDeviceListener: the base of every object that must hear of the device's loss and reset.
#pragma once

// An owner of default-pool device resources: listed with the engine (AddDynamicTextureOwner), it is told
// before the device is reset (OnLostDevice: release them) and after (OnResetDevice: make them again). A
// listener destroyed while listed takes itself out of the list, so that the engine never calls a dead one.
class qgDeviceListener
{
public:
    qgDeviceListener() = default;
    qgDeviceListener(const qgDeviceListener&) = default;
    qgDeviceListener& operator=(const qgDeviceListener&) = default;
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}
    virtual ~qgDeviceListener();
};
