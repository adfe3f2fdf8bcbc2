// qkClock: the out-of-line destructor that anchors the clock interface's virtual table.
#include "qkClock.h"

qkClock::~qkClock() = default;
