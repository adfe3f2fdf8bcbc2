// gmoGameState: the one game state of the whole system, which says which screen is up.
#pragma once

#include <cstdint>

// The game state: 4 the main screen (the first value), 13 in game, 10 the cut-scene, the others the screens of
// the game-mode controller. Read directly by the other subsystems (through the world's hooks where they cannot
// link the game mode); the programs' "in game" start writes 13 here directly, and the first rendered frame
// applies it.
extern int32_t g_GameState;
// Set by SetGameState, cleared by ApplyGameState; true at the start, so that the first render applies the state.
extern bool g_GameStateChanged;

// Stores the state, sets the sandbox flag of the player manager for 16 (off) and 23 (on), applies the state at
// once, and chooses the overlay's filtering: point filtering in 13 (an edit box loses the keyboard focus
// first), linear filtering in every other state.
void SetGameState(int32_t value);
// Hides every screen, then shows the screen of the current state; clears the state-changed flag on every path.
void ApplyGameState();
// Hides every visible screen and suspends the second viewport.
void HideAllScreens();
