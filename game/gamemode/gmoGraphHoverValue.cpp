// gmoGraphHoverValue: the value a graph shows under the mouse, for the graph hints.
#include "gmoGraphHoverValue.h"

float gmoGraphHoverValue(float scale, float x, float y, float width, float height, float mouseX, float mouseY,
                         float tolerance)
{
    const float ex = mouseX - x - 40.0f;
    const float ey = mouseY - y - 30.0f;
    const float h = 0.6f * height;
    if (ex < 0.0f || ex > 0.8f * width || ey < -tolerance || ey > h + tolerance)
        return -1.0f;
    if (ey <= 0.0f)
        return scale;
    if (ey >= h)
        return 0.0f;
    return (1.0f - ey / h) * scale;
}
