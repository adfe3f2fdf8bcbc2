// fxMotionBlur: the placeholder's destructor, which lets the engine go without touching it.
#include "fxMotionBlur.h"

fxMotionBlur::~fxMotionBlur()
{
    m_Engine = nullptr;
}
