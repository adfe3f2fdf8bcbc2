// pfWideName: conversion of 16-bit names to the 8-bit (UTF-8) names of the disk and back.
#pragma once

#include <string>

// The disk takes names as bytes, which this build reads as UTF-8. A 16-bit name becomes UTF-8 (a surrogate
// pair one four-byte character, a lone surrogate its own three bytes), and a disk name becomes 16-bit text
// again. A byte that is not part of valid UTF-8 becomes the character 0xDC00 + byte and goes back to the
// same byte, so that every name read from the disk can be passed back to it unchanged.
std::string pfWideToUtf8(const char16_t* text);
std::u16string pfUtf8ToWide(const char* text);
