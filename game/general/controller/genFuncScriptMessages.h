// genFuncScriptMessages: the natives of the script functions that talk to the player: messages, boxes, answers.
#pragma once

#include "qscTypes.h"

// MsgPlayer(text): the player output shows the text as it is. MessageUser(key), MessageUserPause(key) (queued),
// ShowWaitMessageUserPause(key) (at once, answered when closed): the key's text with the replacements applied.
// FreePlayerMessage(key, picture), FreePlayerValidMessage(key, picture, function), CloseFreePlayerMessage().
// LightMessage(key, picture, display, wait), LightMessageGoto(key, picture, x, y, z, display, wait).
// ShowPlayerYesNo(key), ShowPlayerYesNoSpec(key, yes, no), IsPlayerHasAnsweredYesNo() (once),
// GetPlayerYesNoAnswer(). InitPlayerPossibleEscape(), IsPlayerWantEscape(). ShowStartGame(key),
// ShowTutorialBox(), ShowScreenObjectif(). ReplaceTxtInNextMsg(key, text key | s32 | f32).
void genMsgPlayerNative(qscStackEntry* P);
void genMessageUserNative(qscStackEntry* P);
void genMessageUserPauseNative(qscStackEntry* P);
void genShowWaitMessageUserPauseNative(qscStackEntry* P);
void genIsPlayerHasAnsweredWaitMessageUserPauseNative(qscStackEntry* P);
void genFreePlayerMessageNative(qscStackEntry* P);
void genFreePlayerValidMessageNative(qscStackEntry* P);
void genCloseFreePlayerMessageNative(qscStackEntry* P);
void genLightMessageNative(qscStackEntry* P);
void genLightMessageGotoNative(qscStackEntry* P);
void genShowPlayerYesNoNative(qscStackEntry* P);
void genShowPlayerYesNoSpecNative(qscStackEntry* P);
void genIsPlayerHasAnsweredYesNoNative(qscStackEntry* P);
void genGetPlayerYesNoAnswerNative(qscStackEntry* P);
void genInitPlayerPossibleEscapeNative(qscStackEntry* P);
void genIsPlayerWantEscapeNative(qscStackEntry* P);
void genShowStartGameNative(qscStackEntry* P);
void genShowTutorialBoxNative(qscStackEntry* P);
void genShowScreenObjectifNative(qscStackEntry* P);
void genReplaceTxtKeyNative(qscStackEntry* P);
void genReplaceTxtS32Native(qscStackEntry* P);
void genReplaceTxtF32Native(qscStackEntry* P);
// The free player boxes' lists show their scroll bar only past this many lines.
constexpr int32_t genFREE_PLAYER_LINES = 12;
