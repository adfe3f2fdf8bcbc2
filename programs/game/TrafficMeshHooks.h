// TrafficMeshHooks: the street traffic's car meshes, loaded through the engine's mesh bank and drawn instanced.
#pragma once

// Fills the traffic's two mesh entries. A car mesh file loads through the engine's mesh bank with the load
// option (10, 5 or 2 by detail level) as its instance count, so that the car shader draws that many copies a
// call; a file that gives no drawable mesh answers null. A mesh drawn is one the hook gave and the bank still
// holds: it draws in each of the main pass kinds (1, then 2) its shaders take part in, with the context's
// instance attribute holding every car of its batch; anything else draws nothing.
void FillTrafficMeshHooks();
