// wdNetworkSession: the program-wide flag that a network game is being played.
#pragma once

// The network layer sets it when a session opens and clears it when the session ends; it is clear in a game
// of one player. Commands that would change the map of one machine only (the terrain's reset) refuse to run
// while it is set, since every machine of a session must keep the same city.
bool wdIsNetworkSession();
void wdSetNetworkSession(bool on);

// Whether this machine is the host of the network game (true outside a network game). Only the host runs the
// arrivals of citizens and the demography, which reach the other machines as game commands.
bool wdIsNetworkHost();
void wdSetNetworkHost(bool host);
