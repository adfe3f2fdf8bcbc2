// qgParticleDraw: what the engine asks of the particle draw control, which the particle library makes for it.
#include "qgParticleDraw.h"

qgParticleDraw::~qgParticleDraw() = default;
