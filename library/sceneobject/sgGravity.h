// sgGravity: the gravity force-field node.
#pragma once

#include "sgForceField.h"

class qkString;

// A force field whose force pulls along the node's local z axis through its world rotation (length 1.6).
class sgGravity : public sgForceField
{
public:
    // With the flag, the node starts with a default gravity force; without it, with none.
    explicit sgGravity(bool makeForce = false);
    explicit sgGravity(const qkString& fileName);

    int32_t GetType() const override { return Type_Gravity; }
    bool IsType(int32_t type) const override { return type == Type_Gravity || sgForceField::IsType(type); }
    const char* GetClassName() const override { return "sgGravity"; }

    // Reads the force from a gravity file (making the force first when the node has none). False, with a
    // report, when the file cannot be opened.
    virtual bool Load(const qkString& fileName);
    // Only when the node moved: its world matrix brought up to date, and the force's direction from it.
    void UpdateForce() override;
    // A gravity channel (F1) sets the force's strength; every other channel, transforms too, is ignored, and
    // so is any channel while the node has no force.
    void ApplyTrack(const motMotion& channel) override;

protected:
    // The force object of the node's class.
    virtual sysGravityForce* MakeForce() const;
    // Opens the file and lets the force read itself; the report names the class.
    bool LoadForce(const qkString& fileName, const char* failure);
};
