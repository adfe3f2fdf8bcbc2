// fvGameOptions: the game program's command-line options, read through the command-line tokenizer.
#include "fvGameOptions.h"

#include "fvCmdLine.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"

#include <cstdlib>
#include <cstring>

const char* const fvGAME_LONG_OPTIONS[] = {
    "width:", "height:",    "situation:", "fullscreen", "ingame", "editor",   "novit",
    "load",   "autodesign", "host",       "join:",      "name:",  "players:", ""};

namespace {

enum : int8_t
{
    OPTION_WIDTH = -1,
    OPTION_HEIGHT = -2,
    OPTION_SITUATION = -3,
    OPTION_FULLSCREEN = -4,
    OPTION_INGAME = -5,
    OPTION_EDITOR = -6,
    OPTION_NOVIT = -7,
    OPTION_LOAD = -8,
    OPTION_AUTODESIGN = -9,
    OPTION_HOST = -10,
    OPTION_JOIN = -11,
    OPTION_NAME = -12,
    OPTION_PLAYERS = -13,
};

// The longest player name, and the most players of a session.
const size_t kMaximumName = 32;
const int kMaximumPlayers = 4;

// The smallest and largest screen side the start-up takes.
const int kMinimumSide = 320;
const int kMaximumSide = 16384;

void Warn(fvGameOptions& options, int8_t code, const char* text)
{
    ++options.m_Warnings;
    qkREPORT(wdMSG_WARNING, "[main] error while decoding command line: optval=%c, optarg=\"%s\"",
             fvCmdLineCodeChar(code), text != nullptr ? text : "");
}

// A side given on the command line (atoi of the value; a non-number is 0): out of range, the side is kept.
void SetSide(fvGameOptions& options, uint32_t& side, int8_t code, const char* value)
{
    const int number = std::atoi(value != nullptr ? value : "");
    if (number < kMinimumSide || number > kMaximumSide)
    {
        Warn(options, code, value);
        return;
    }
    side = uint32_t(number);
}

} // namespace

void fvReadGameOptions(int argc, const char* const* argv, fvGameOptions& options)
{
    // The program's own path is not part of the command line: a path that begins with '/' would read as an
    // option.
    const bool hasPath = argc > 0;
    fvCmdLineInit(hasPath ? argc - 1 : 0, hasPath ? argv + 1 : argv, nullptr, "", fvGAME_LONG_OPTIONS);
    int8_t code = 0;
    const char* text = nullptr;
    bool proceed = false;
    for (;;)
    {
        const int result = fvCmdLineGetToken(code, text, proceed);
        proceed = true;
        if (result == fvCMDLINE_END)
            return;
        if (result != fvCMDLINE_TOKEN)
        {
            Warn(options, code, text);
            continue;
        }
        switch (code)
        {
        case OPTION_WIDTH:
            SetSide(options, options.m_Width, code, text);
            break;
        case OPTION_HEIGHT:
            SetSide(options, options.m_Height, code, text);
            break;
        case OPTION_SITUATION: {
            options.m_HasSituation = true;
            options.m_Situation = text != nullptr ? text : "";
            qkString stem;
            qkRemoveExtension(stem, options.m_Situation);
            options.m_LevelArchive = stem + "_level.zip";
            break;
        }
        case OPTION_FULLSCREEN:
            options.m_FullScreen = true;
            break;
        case OPTION_INGAME:
            options.m_InGame = true;
            break;
        case OPTION_LOAD:
            // The next token, whatever its kind, is taken and nothing is done with it.
            if (fvCmdLineGetToken(code, text, true) == fvCMDLINE_END)
                return;
            break;
        case OPTION_HOST:
            options.m_Host = true;
            options.m_Join = "";
            break;
        case OPTION_JOIN:
            options.m_Host = false;
            options.m_Join = text != nullptr ? text : "";
            break;
        case OPTION_NAME: {
            const size_t length = text != nullptr ? std::strlen(text) : 0;
            if (length == 0 || length > kMaximumName)
                Warn(options, code, text);
            else
                options.m_Name = text;
            break;
        }
        case OPTION_PLAYERS: {
            const int number = std::atoi(text != nullptr ? text : "");
            if (number < 1 || number > kMaximumPlayers)
                Warn(options, code, text);
            else
                options.m_Players = uint32_t(number);
            break;
        }
        case OPTION_AUTODESIGN:
            options.m_AutoDesign = true;
            return;
        default:
            // A plain argument (the program path among them), "editor" and "novit".
            break;
        }
    }
}
