// simJobMoves: the job moves of one workplace group, the culture upgrades at work and the spread of job values.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entBase;
class simCitoyen;
class simJobComponent;

// For each culture and workplace of the group: one culture upgrade attempt, then each worker of the culture
// quits a job it can no longer reach or switches to a clearly better one.
void RevaluateJobGroup(const qkVector<entBase*>& workplaces);
// At most one worker of the culture at the workplace rises to one of its culture's targets.
bool TryCultureUpgradeAtWork(simJobComponent* job, int32_t culture);
// The upgrade of one worker to culture target; true when it happened.
bool TryUpgradeWorker(simCitoyen* worker, simJobComponent* job, int32_t target);
// Each workplace of the group spreads its job satisfaction for every culture into the work values (activity 3)
// without clearing them first.
void SpreadJobRoadValues(const qkVector<entBase*>& workplaces);
// The cultures a worker of a culture may rise to (count 0 for none).
int32_t simGetUpgradeTargets(int32_t culture, const int32_t*& targets);
