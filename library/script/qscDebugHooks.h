// qscDebugHooks: the handlers through which a stop, a traced call or a refused call reaches the user.
#pragma once

#include <cstdint>

// The script editor fills this interface and installs it in the breakpoint controller. OnBreak runs while the
// interpreter is stopped: it normally runs a modal loop and, before returning, picks how to go on through the
// controller's Continue, StepLine or StepInstruction; false ends the run.
class qscDebugHooks
{
public:
    virtual ~qscDebugHooks() = default;
    // Whether this object handles stops; while the installed hooks do not, no stop ever happens.
    virtual bool HandlesStops() const = 0;
    virtual bool OnBreak(const char* file, uint32_t line) = 0;
    virtual void OnCall(int32_t function, bool latent) = 0;
    // A call refused because the function has no place or its file failed to compile; the place is the
    // function's declaration ("" and 0 when it has none).
    virtual void OnBlockedFunction(int32_t function, const char* file, int32_t line) = 0;
};

// The hooks of a run with no editor to show anything: scripts never stop, calls are not traced, and a
// refused call is reported to the error registry as a warning, since nobody sees a dialog.
class qscHeadlessDebugHooks : public qscDebugHooks
{
public:
    bool HandlesStops() const override { return false; }
    bool OnBreak(const char* file, uint32_t line) override;
    void OnCall(int32_t function, bool latent) override;
    void OnBlockedFunction(int32_t function, const char* file, int32_t line) override;
    static qscHeadlessDebugHooks& Get();
};
