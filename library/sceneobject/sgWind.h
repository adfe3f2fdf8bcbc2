// sgWind: the wind force-field node.
#pragma once

#include "sgGravity.h"

// A gravity node whose force is a wind: beside the direction, the force takes the node's world position.
class sgWind : public sgGravity
{
public:
    // With the flag, the node starts with a default wind force; without it, with none.
    explicit sgWind(bool makeForce = false);
    explicit sgWind(const qkString& fileName);

    int32_t GetType() const override { return Type_Wind; }
    bool IsType(int32_t type) const override { return type == Type_Wind || sgGravity::IsType(type); }
    const char* GetClassName() const override { return "sgWind"; }

    // Reads the force from a wind file. False, with a report, when the file cannot be opened.
    bool Load(const qkString& fileName) override;
    void UpdateForce() override;
    // The same for a wind channel (F2); a gravity channel is ignored.
    void ApplyTrack(const motMotion& channel) override;

protected:
    sysGravityForce* MakeForce() const override;
};
