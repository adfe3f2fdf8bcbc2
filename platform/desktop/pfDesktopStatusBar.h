// pfDesktopStatusBar: the status bar at a frame's bottom edge, with its parts and their texts.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class pfDesktopFrame;

// The bar keeps itself at the bottom edge of its frame whatever it is told; its parts are given by their right
// edges in pixels (the last one -1 reaching the frame's edge), each with a text. It starts with one part.
class pfDesktopStatusBar final : public pfDesktopWindow
{
public:
    pfDesktopStatusBar(pfDesktopFrame* frame, int32_t id);

    // False for an empty list; texts of parts that remain are kept.
    bool SetParts(const std::vector<int32_t>& rightEdges);
    const std::vector<int32_t>& GetParts() const { return m_Parts; }
    size_t GetPartCount() const { return m_Parts.size(); }
    bool SetPartText(size_t part, const std::string& text);
    std::string GetPartText(size_t part) const;

    enum : uint32_t
    {
        ChangeParts = 100,
        ChangePartText,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    std::vector<int32_t> m_Parts{-1};
    std::vector<std::string> m_Texts{std::string()};
};
