// qkHashString: the string hash of the string-keyed hash tables and their list of bucket counts.
#pragma once

#include <cstdint>

class qkString;

// The bucket of a key: h = 0, then h = (h * 2) XOR c for each byte c of the text taken as a signed byte, in
// unsigned 32-bit arithmetic; the bucket is h mod bucketCount. A key without a buffer (or a null text) and a
// bucket count of 0 give bucket 0.
uint32_t qkHashString(const qkString& key, uint32_t bucketCount);
uint32_t qkHashString(const char* text, uint32_t bucketCount);

// The 28 bucket counts of the hash tables, each prime about twice the one before: 53 to 4294967291.
constexpr uint32_t qkHASH_PRIME_COUNT = 28;
extern const uint32_t g_qkHashPrimes[qkHASH_PRIME_COUNT];

// The first prime of the list not below n; the last prime for n above it.
uint32_t qkHashPrimeAtLeast(uint32_t n);
