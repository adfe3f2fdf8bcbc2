// wdMessageCodes: the message codes through which the framework tells what it notices.
#pragma once

#include <cstdint>

// Plain keys of the error registry; none of them stops the program. The program's start-up gives them their
// handler (the error log); until then they reach the registry's default handler.
enum : uint32_t
{
    wdMSG_INFO = 0x10000002,
    wdMSG_ERROR = 0x10000003,
    wdMSG_WARNING = 0x10000004,
    wdMSG_TODO = 0x10000005,
};
