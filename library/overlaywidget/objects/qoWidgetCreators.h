// qoWidgetCreators: installs the controls' creators in the widget factory.
#pragma once

// The creators of the button, the progress bar, the list box and the video widget; the other controls' classes
// install theirs as they come.
void qoRegisterWidgetCreators();
