// CEditorSceneLight: the day light and the trees the editor's special views draw their scenes with.
#pragma once

#include <cstdint>

class envDayEffect;
class qgCamera;

// The trees the scene's draw queued with the tree controller, lit by the day effect's diffuse and ambient colours
// and multiplier (the environment's current day effect when none is given; plain daylight without either), swayed
// to the time in milliseconds; the controller's visible lists are emptied afterwards for the world's next frame.
void CEditorDrawTrees(const envDayEffect* day, uint64_t nowMs);
// The sector graph module's level-of-detail camera (and so the frustum the graphics choose their details by):
// the view's camera.
void CEditorUseLodCamera(qgCamera& camera);
// The global clock's milliseconds, or 0 without a clock.
uint64_t CEditorClockMs();
