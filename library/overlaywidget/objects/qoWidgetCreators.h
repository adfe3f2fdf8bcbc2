// qoWidgetCreators: installs the controls' creators in the widget factory.
#pragma once

// The creators of the eleven controls' classes (the plain widget's is built in).
void qoRegisterWidgetCreators();
