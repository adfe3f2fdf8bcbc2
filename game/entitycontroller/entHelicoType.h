// entHelicoType: the settings of one helicopter kind: models, times, speed and heights.
#pragma once

#include "qkString.h"
#include "simHelicoTable.h"

#include <cstdint>

class entBase;

// The settings of a helicopter kind; the helicopter module makes one for each kind 0 to 5, in that order, and
// switches on the kind. The television models and their animations are listed by culture. The city parameters
// ("Helico/...", "Zeppelin/...") read and write the fields in place.
class entHelicoType : public simHelicoSettings
{
public:
    static constexpr int32_t KINDS = 6;
    static constexpr int32_t CULTURES = 6;
    static constexpr const char* MODEL = "helico01.sg";
    static constexpr const char* ANIMATION = "helico01.anim";
    static constexpr const char* TELEVISION_MODELS[CULTURES] = {"Veh_Helico_TV_Sui.sg", "Veh_Helico_TV_pre.sg",
                                                                "Veh_Helico_TV_All.sg", "Veh_Helico_TV_low.sg",
                                                                "Veh_Helico_TV_fri.sg", "Veh_Helico_TV_Bob.sg"};
    static constexpr const char* TELEVISION_ANIMATIONS[CULTURES] = {"Veh_Helico_TV_Sui.anim", "Veh_Helico_TV_pre.anim",
                                                                    "Veh_Helico_TV_All.anim", "Veh_Helico_TV_low.anim",
                                                                    "Veh_Helico_TV_fri.anim", "Veh_Helico_TV_Bob.anim"};

    // The defaults: the model and animation above, a stay of 10 s, 5000 units a second, a range of 20000, a
    // height of 1000 above the target, no offset.
    explicit entHelicoType(int32_t kind);
    virtual ~entHelicoType() = default;

    int32_t GetKind() const { return m_Kind; }
    // The time an order waits or stays, in milliseconds: the time of stay in seconds × 1000.
    int64_t GetWaitMilliseconds() const;
    // The duration of a flight over that length, in milliseconds: trunc(length / speed) × 1000; a speed of 0
    // or less, or a length that gives no finite time, makes a flight of no duration.
    int64_t GetFlightMilliseconds(float length) const;

    qkString m_TVMesh[CULTURES];
    qkString m_TVAnim[CULTURES];
    entBase* m_Object = nullptr;

private:
    int32_t m_Kind;
};
