// gmoGraphHoverValue: the value a graph shows under the mouse, for the graph hints.
#pragma once

// The graph's plot starts 40 pixels right of and 30 pixels below the widget's corner (x, y) and spans 0.8 of its
// width W and 0.6 of its height H (h). With ex = mx - x - 40 and ey = my - y - 30: -1 when ex < 0 or ex > 0.8 W, or
// when ey < -d or ey > h + d (d the tolerance); else the scale a at or above the top (ey <= 0), 0 at or below the
// bottom (ey >= h), and (1 - ey / h) a between.
float gmoGraphHoverValue(float scale, float x, float y, float width, float height, float mouseX, float mouseY,
                         float tolerance);
