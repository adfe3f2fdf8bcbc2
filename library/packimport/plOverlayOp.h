// plOverlayOp: the operation that adds a widget section to an overlay file.
#pragma once

#include "plImportOperation.h"

#include <cstdint>

// The operation that adds a widget section to an overlay file (kind Overlay): the section made with its keys, unless it
// is there.
class plOverlayOp final : public plImportOperation
{
public:
    void Read(int32_t kind, const qkString& section, qkINI& ini) override;
    int32_t Check() override;
    int32_t Apply(const qkString& packFolder) override;

    const qkString& GetIniSection() const { return m_IniSection; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    const qkString& GetSkipList() const { return m_SkipList; }
    int32_t GetObjectCount() const { return m_ObjectCount; }
    const qkString& GetFileName() const { return m_FileName; }

protected:
    int32_t EditIni(qkIniEditable& ini, bool& save) override;

private:
    qkString m_IniSection;
    int32_t m_Height = 0;
    int32_t m_Width = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    qkString m_SkipList;
    int32_t m_ObjectCount = 0;
    qkString m_FileName;
};
