// simMapRenderCtrl: the render control of the simulation maps, owned by the map manager.
#pragma once

// Renders the maps through its own shaders once the render engine's map drawing exists; so far it is made,
// initialised and shut down with the map manager and keeps whether it is running.
class simMapRenderCtrl
{
public:
    bool Init()
    {
        m_Running = true;
        return true;
    }
    void Shutdown() { m_Running = false; }
    bool IsRunning() const { return m_Running; }

private:
    bool m_Running = false;
};
