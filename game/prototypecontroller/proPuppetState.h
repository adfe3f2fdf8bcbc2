// proPuppetState: the base of the behaviour states that drive a puppet walker step by step.
#pragma once

class proPuppetMaster;

// A behaviour state is one shared object (made by the puppet module) that drives any number of walkers;
// each walker keeps the state's step counter on its own stack. Enter and Update answer true to keep the
// state and false when it has nothing more to do; the walker's evaluation then pops it.
class proPuppetState
{
public:
    proPuppetState() = default;
    virtual ~proPuppetState() = default;
    proPuppetState(const proPuppetState&) = delete;
    proPuppetState& operator=(const proPuppetState&) = delete;

    // Reads the state's own settings from the global settings file.
    virtual void LoadSettings() {}
    // Whether the walker's stack owns the state (none of the five shared states).
    virtual bool IsTemporary() const { return false; }
    virtual bool Enter(proPuppetMaster& walker);
    virtual bool Update(proPuppetMaster& walker);
    virtual void Pop(proPuppetMaster& walker);
};
