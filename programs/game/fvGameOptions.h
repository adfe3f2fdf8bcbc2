// fvGameOptions: the game program's command-line options, read through the command-line tokenizer.
#pragma once

#include "qkString.h"

#include <cstdint>

// What the command line asks of the start-up.
struct fvGameOptions
{
    // The screen size: 1024 x 768 unless "width:" and "height:" give a size from 320 to 16,384.
    uint32_t m_Width = 1024;
    uint32_t m_Height = 768;
    // The game always runs full screen; "fullscreen" sets it once more.
    bool m_FullScreen = true;
    // "situation:" names a situation file, and as that name without its extension followed by
    // "_level.zip" its level archive.
    bool m_HasSituation = false;
    qkString m_Situation;
    qkString m_LevelArchive;
    // "ingame": the game state 13, in game.
    bool m_InGame = false;
    // "autodesign": the batch runs and the program ends; nothing after it is read.
    bool m_AutoDesign = false;
    // "host": this machine hosts a network session on the settings' port; "join:" names the server to join
    // (a dotted IPv4 address with an optional ":port"). The last of the two given holds.
    bool m_Host = false;
    qkString m_Join;
    // "name:": the player's name, 1 to 32 characters ("Player" otherwise).
    qkString m_Name{"Player"};
    // "players:": the players the host waits for before it starts the game, 1 to 4 (2 otherwise).
    uint32_t m_Players = 2;
    // The warnings logged ("[main] error while decoding command line: ...").
    uint32_t m_Warnings = 0;
};

// The game program's long options in their order (codes -1 to -13), ended by an empty name.
extern const char* const fvGAME_LONG_OPTIONS[];
// Reads the arguments with the tokenizer (no short options): a plain argument, the program path among them,
// is passed over; a missing value, an unknown option, a size, a name or a player count out of range are logged as
// warnings and the reading goes on; "load" takes the next token, whatever it is, and does nothing with it.
void fvReadGameOptions(int argc, const char* const* argv, fvGameOptions& options);
