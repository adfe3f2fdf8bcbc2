// FormatErrorMessage: the last error code, its text from the system, and the box that shows it.
#include "FormatErrorMessage.h"

#include "pfLastError.h"
#include "pfMessageBox.h"
#include "qkString.h"

bool FormatErrorMessage()
{
    if (pfGetLastError() == 0)
        return false;
    qkString message;
    // The code is read again, as the box's text must be that of the error still pending.
    const uint32_t code = pfGetLastError();
    if (code != 0)
    {
        char text[512];
        message.Assign(pfGetErrorText(code, text, sizeof text));
    }
    pfMessageBox("FormatErrorMessage", message.c_str(), pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error);
    return true;
}
