// TreeHooks: the sector frame's calls into the tree controller: its light, time and frame, the reflected
// trees and the trees' shadows.
#pragma once

class stCtrl;

// Where the hooks find the tree controller (null: no trees, nothing happens) and the frame clock's time in
// milliseconds (false: no clock, the tree time stays).
struct TreeHooksSources
{
    stCtrl* (*m_Trees)() = nullptr;
    bool (*m_Milliseconds)(float& out) = nullptr;
};

// Fills the sectors' seven tree entries. At the start of the main pass the trees take the day's diffuse and
// ambient colours and intensity and the frame clock's time, and their lists start empty; the main pass's tree
// nodes queue their trees, and once the graph is drawn the trees take the sun's direction and draw what was
// queued. The reflection draws the trees its walk queued. In the sun's shadow pass the walk's trees are queued
// afresh, the trees take the shadow texture matrix and cast their shadows. Without sources given, the trees
// are the prototype controller's and the clock the program's chronometer.
void FillTreeHooks(const TreeHooksSources& sources = TreeHooksSources());
