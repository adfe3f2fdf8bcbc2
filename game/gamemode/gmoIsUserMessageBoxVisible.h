// gmoIsUserMessageBoxVisible: whether one of the game's modal message boxes is open.
#pragma once

// True when "BOX_USERMESSAGE_PAUSE_BLACK", "BOX_USERMESSAGE_DEFEAT_BLACK", "BOX_USERMESSAGE_VICTORY_BLACK" or
// "MS_BOXYESNO_BACK" exists and is visible: the key shortcuts do nothing behind them.
bool gmoIsUserMessageBoxVisible();
