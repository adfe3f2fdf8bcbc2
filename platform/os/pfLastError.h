// pfLastError: the calling thread's last system error code and its text.
#pragma once

#include <cstddef>
#include <cstdint>

// The error code of the calling thread's last failed system call (its errno), 0 when none is set.
uint32_t pfGetLastError();

// Sets the calling thread's last error code, as a failing service does; 0 clears it.
void pfSetLastError(uint32_t code);

// Writes the system's text for the code into buffer (at most size - 1 characters and a zero), as strerror_r
// gives it; an unknown code gives the system's "Unknown error" text. Returns buffer.
const char* pfGetErrorText(uint32_t code, char* buffer, std::size_t size);
