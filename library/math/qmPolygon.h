// qmPolygon: a 2-D outline as a core vector of points, and a list of such outlines.
#pragma once

#include "P2f.h"
#include "qkVector.h"

// The outline's points in order. It may be open or closed by repeating its first point at the end; the
// operations that care take a flag saying which.
using qmPolygon = qkVector<P2f>;
using qmPolygonList = qkVector<qmPolygon>;
