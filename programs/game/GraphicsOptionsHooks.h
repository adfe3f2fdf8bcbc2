// GraphicsOptionsHooks: the graphics options and the system information at the frame's start-up.
#pragma once

void FillGraphicsOptionsHooks();
