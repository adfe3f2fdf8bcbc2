// netNetworkController: the game's network controller, which shows the network's errors and keeps the game's
// session flags.
#include "netNetworkController.h"

#include "appGameCommandsManager.h"
#include "netgSessionManager.h"
#include "qgScreenMessages.h"
#include "qkStreamBin.h"
#include "wdNetworkSession.h"

namespace {

appGameCommandsManager* s_StreamTarget = nullptr;

// The command manager's send function: the stream holding one finished command record goes to the network.
void SendStream(qkStreamBin& stream)
{
    if (netaGetNetworkCallbacks().m_SendCommands != nullptr)
        netaGetNetworkCallbacks().m_SendCommands(stream.GetBuffer(), stream.Tell());
}

} // namespace

netNetworkController::~netNetworkController()
{
    if (m_SessionRunning)
        SetSessionRunning(false, true);
}

appGameCommandsManager* netNetworkController::GetStreamTarget()
{
    return s_StreamTarget;
}

void netNetworkController::Init(const netaNetworkParams& params)
{
    netaNetworkController::Init(params);
    m_Commands = static_cast<appGameCommandsManager*>(params.m_CommandManager);
    s_StreamTarget = m_Commands;
    if (m_Commands != nullptr)
        m_Commands->SetSendCallback(SendStream);
}

void netNetworkController::Shutdown()
{
    netaNetworkController::Shutdown();
    if (m_Commands != nullptr)
        m_Commands->SetSendCallback(nullptr);
    if (s_StreamTarget == m_Commands)
        s_StreamTarget = nullptr;
    m_Commands = nullptr;
    SetSessionRunning(false, true);
}

qkUniString netNetworkController::FormatChatLine(const char16_t* sender, const char16_t* message)
{
    qkUniString line;
    const char16_t* text = message != nullptr ? message : u"";
    if (sender != nullptr && sender[0] != 0)
        line.Sprintf(u"%s:%s", sender, text);
    else
        line.Sprintf(u"%s", text);
    return line;
}

void netNetworkController::DisplayChatMessage(const char16_t* sender, const char16_t* message)
{
    // Formed and dropped: no chat window shows it.
    (void)FormatChatLine(sender, message);
}

void netNetworkController::DisplayMessage(const char*, float) {}

const char* netNetworkController::GetConnectionErrorText(int code)
{
    static const char* const kTexts[] = {"Server lost", "Name already used", "Server lost", "Wrong version",
                                         "Server full"};
    return code >= 0 && code <= 4 ? kTexts[code] : nullptr;
}

void netNetworkController::DisplayConnectionError(int code)
{
    const char* text = GetConnectionErrorText(code);
    if (text == nullptr)
        return;
    if (qgScreenMessages* lines = qgScreenMessages::Get())
        lines->Add(qkString(text), ERROR_DURATION);
    m_SessionResetPending = true;
    if (netgSessionManager* session = GetSessionManager())
        session->RequestReset();
    // The connection to the server is gone: this machine plays no session any more.
    SetSessionRunning(false, true);
}

void netNetworkController::SetSessionRunning(bool running, bool host)
{
    m_SessionRunning = running;
    wdSetNetworkSession(running);
    wdSetNetworkHost(running ? host : true);
}
