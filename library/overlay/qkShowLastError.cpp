// qkShowLastError: the last-error box of the window layer.
#include "qkShowLastError.h"

#include "pfMessageBox.h"
#include "pfWindowSystem.h"

bool qkShowLastError()
{
    const uint32_t code = pfGetLastError();
    if (code == 0)
        return false;
    pfMessageBox("FormatErrorMessage", pfFormatErrorText(code), pfMessageBoxButtons::Ok, pfMessageBoxIcon::Error);
    return true;
}
