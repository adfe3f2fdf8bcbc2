// Fuzz target of the campaign progression file proc.sec: the bytes are read as the file; what is taken is written
// back, read again and must give the same bytes, and a refused file leaves the entries as they were.
#include "gmoCampaignProgress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gmoCampaignProgress progress;
    const std::vector<uint8_t> before = progress.Write();
    if (!progress.Read(data, size))
    {
        if (progress.Write() != before)
            std::abort();
        return 0;
    }
    if (progress.GetEntries().size() > gmoCampaignProgress::MAX_ENTRIES)
        std::abort();
    const std::vector<uint8_t> written = progress.Write();
    if (written.size() != 8 + progress.GetEntries().size() * gmoCampaignProgress::ENTRY_BYTES || written.size() > size)
        std::abort();
    gmoCampaignProgress again;
    if (!again.Read(written.data(), written.size()) || again.Write() != written)
        std::abort();
    // The flags are kept as set or not: a byte other than 0 or 1 comes back as 1.
    for (size_t i = 0; i < progress.GetEntries().size(); ++i)
        if (progress.GetEntries()[i].m_Unlocked != again.GetEntries()[i].m_Unlocked)
            std::abort();
    return 0;
}
