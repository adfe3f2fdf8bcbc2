// qvVideoFormat: the table of surface formats, copy modes and texture formats of the video engine.
#include "qvVideoFormat.h"

#include "pfRenderTypes.h"
#include "qkReportError.h"

// Two separate lookups: the copy mode follows the surface being written at each copy, while the
// colour type is chosen once, when a texture movie opens.
uint32_t qvCopyModeOf(uint32_t format, bool backBuffer)
{
    switch (format)
    {
    case pfD3DFMT_A8R8G8B8:
    case pfD3DFMT_X8R8G8B8:
        return 5;
    case pfD3DFMT_R5G6B5:
        return 10;
    case pfD3DFMT_X1R5G5B5:
    case pfD3DFMT_A1R5G5B5:
        return 11;
    case pfD3DFMT_A4R4G4B4:
        return 7;
    case pfD3DFMT_X4R4G4B4:
        if (backBuffer)
            return 7;
        break;
    default:
        break;
    }
    qkREPORT(qkERR_WARNING_ZERO, "surface format not implemented in Bink SDK");
    return 0;
}

uint32_t qvTextureColorTypeOf(uint32_t backBufferFormat, bool alpha)
{
    switch (backBufferFormat)
    {
    case pfD3DFMT_X8R8G8B8:
        // Only this format looks at the alpha request; the other cases ignore it.
        return alpha ? 10 : 11;
    case pfD3DFMT_R5G6B5:
        return 4;
    case pfD3DFMT_X1R5G5B5:
        return 7;
    case pfD3DFMT_A1R5G5B5:
        return 5;
    case pfD3DFMT_A4R4G4B4:
        return 7;
    // A8R8G8B8 ends here, as does the zero format left when no back buffer was found.
    default:
        return 10;
    }
}
