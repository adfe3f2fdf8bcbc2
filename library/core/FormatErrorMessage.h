// FormatErrorMessage: the message box that shows the text of the calling thread's last system error.
#pragma once

// Shows the system's text for the calling thread's last error code in a modal box captioned
// "FormatErrorMessage" with the error icon and the single OK button. False, showing nothing, when the last
// error code is 0. The window layer calls it when one of its system calls fails.
bool FormatErrorMessage();
