// simFunction: the sim-function scheduler of the city, so far its start.
#pragma once

// Runs the named simulation functions of SimFunctions.ini, normally one per step; the schedule comes with the
// scheduler. The one instance is published through a global pointer while it lives.
class simFunction
{
public:
    simFunction();
    // Readies the schedule; true once started.
    bool Start();
    bool IsStarted() const { return m_Started; }
    ~simFunction();
    simFunction(const simFunction&) = delete;
    simFunction& operator=(const simFunction&) = delete;

    // The published instance, or null.
    static simFunction* Get();

private:
    bool m_Started = false;
};
