// qkShowLastError: the last-error box of the window layer.
#pragma once

// When the window layer's last error is not 0, shows its text in a message box captioned
// "FormatErrorMessage" with the error icon and answers true; false when the last error is 0.
bool qkShowLastError();
