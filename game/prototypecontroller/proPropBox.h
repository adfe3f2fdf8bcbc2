// proPropBox: the box record of a carpet prop's prototype, which keeps street furniture off the prop.
#pragma once

// The box a prop stands in, in its own frame: its extent along the prop's Y axis, its extent along its Z axis,
// and the value the street furniture reads with it.
struct proPropBox
{
    float m_Extents[2] = {0.0f, 0.0f};
    float m_Value = 0.0f;
};
