// netNetworkController: the game's network controller, which shows the network's errors and keeps the game's
// session flags.
#pragma once

#include "netaNetworkController.h"
#include "qkUniString.h"

#include <cstdint>

class appGameCommandsManager;

// The application layer's controller specialised by the game: Init hands the parameters' command manager the
// network's send function and makes it the target of the frames' command streams; connection errors become
// on-screen lines; messages and chat lines are dropped. While a session's game runs it keeps the world's two
// session flags set (a network game, and whether this machine hosts it).
class netNetworkController : public netaNetworkController
{
public:
    // The on-screen time of a connection error, in milliseconds.
    static constexpr int64_t ERROR_DURATION = 5000;

    netNetworkController() = default;
    ~netNetworkController() override;

    void Init(const netaNetworkParams& params) override;
    void Shutdown() override;
    // Formats "<sender>:<message>" (the message alone without a sender) and drops it.
    void DisplayChatMessage(const char16_t* sender, const char16_t* message) override;
    // Does nothing: the network's notices ("&PlayerJoin", "&PlayerLeft", "&WaitingPlayers") are not shown.
    void DisplayMessage(const char* key, float seconds) override;
    // Codes 0 to 4: the code's text on screen for 5 s, the session reset asked for and the session flags
    // cleared; any other code does nothing.
    void DisplayConnectionError(int code) override;

    // The text of a connection error code, or null for a code without one.
    static const char* GetConnectionErrorText(int code);
    // The chat line as DisplayChatMessage forms it.
    static qkUniString FormatChatLine(const char16_t* sender, const char16_t* message);

    // A session's game starts (true, with whether this machine hosts it) or ends: the world's session flags.
    void SetSessionRunning(bool running, bool host);
    bool IsSessionRunning() const { return m_SessionRunning; }
    // Set by a connection error: the session manager resets itself at its next update.
    bool IsSessionResetPending() const { return m_SessionResetPending; }
    void ClearSessionResetPending() { m_SessionResetPending = false; }

    // The command manager that the frames' command streams run on, while a controller is initialised.
    static appGameCommandsManager* GetStreamTarget();

private:
    appGameCommandsManager* m_Commands = nullptr;
    bool m_SessionRunning = false;
    bool m_SessionResetPending = false;
};
