// qkHashString: the string hash and the prime bucket counts of the string-keyed hash tables.
#include "qkHashString.h"

#include "qkString.h"

const uint32_t g_qkHashPrimes[qkHASH_PRIME_COUNT] = {
    53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
    6151u,      12289u,     24593u,     49157u,     98317u,      196613u,     393241u,
    786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
    100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u,
};

uint32_t qkHashString(const char* text, uint32_t bucketCount)
{
    if (!text || bucketCount == 0)
        return 0;
    uint32_t h = 0;
    for (const char* c = text; *c; ++c)
    {
        // The byte is signed: characters above 127 contribute their sign-extended value.
        h = (h * 2u) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
    }
    return h % bucketCount;
}

uint32_t qkHashString(const qkString& key, uint32_t bucketCount)
{
    return qkHashString(key.GetBuffer(), bucketCount);
}

uint32_t qkHashPrimeAtLeast(uint32_t n)
{
    for (uint32_t i = 0; i < qkHASH_PRIME_COUNT; ++i)
        if (g_qkHashPrimes[i] >= n)
            return g_qkHashPrimes[i];
    return g_qkHashPrimes[qkHASH_PRIME_COUNT - 1];
}
