// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/DirectoryRecord.h"

#include "link/LongNameSlot.h"
#include "link/PacketLayout.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"

namespace playerfiles {

namespace {

// Reads fields out of a raw directory record and turns them into the texts a file list shows. The
// functions share no state, and a record pointer carries no length, so it must point at a whole
// record. The units recordLongName extracts are what longNameDisplay takes. typeText depends on
// shortNameText's layout, with the dot at index 8 and the extension at 9 to 11.
constexpr std::size_t SizeOffset = playerlink::dirrecord::FileSizeAt;
constexpr std::size_t SlotsOffset = playerlink::dirrecord::SlotsAt;
constexpr std::size_t SlotBytes = playerlink::LongNameSlotBytes;
constexpr std::uint16_t UnusedUnit = 0xFFFF;

using playerlink::LongNameUnitOffsets;
// These equalities keep recordLongName inside its output array: 19 slots of 13 units fill exactly
// 247 entries.
static_assert(playerlink::UnitsPerLongNameSlot == UnitsPerSlot);
static_assert(playerlink::dirrecord::Size == DirectoryRecordSize && playerlink::dirrecord::Slots == LongNameSlots);

}  // namespace

std::string shortNameText(const unsigned char* record) {
    std::string text;
    for (int i = 0; i < 11; ++i) {
        // The dot goes in before byte 8 is tested, so a name without an extension gives 9
        // characters, ending in the dot.
        if (i == 8)
            text.push_back('.');
        if (record[i] == 0)
            break;
        text.push_back(static_cast<char>(record[i]));
    }
    return text;
}

std::uint32_t recordFileSize(const unsigned char* record) { return platform::loadLittleEndian32(record + SizeOffset); }

bool recordHasLongName(const unsigned char* record) { return record[SlotsOffset] != 0; }

int recordLongName(const unsigned char* record, std::array<std::uint16_t, RecordLongNameUnits>& units) {
    int length = 0;
    for (int slot = 0; slot < LongNameSlots; ++slot) {
        const unsigned char* s = record + SlotsOffset + SlotBytes * static_cast<std::size_t>(slot);
        for (std::size_t offset : LongNameUnitOffsets) {
            const std::uint16_t unit = platform::loadLittleEndian16(s + offset);
            // Ends the whole scan, not just this slot. A 0x0000 terminator before it is already
            // counted: "abc.mp3" returns 8.
            if (unit == UnusedUnit)
                return length;
            units[static_cast<std::size_t>(length++)] = unit;
        }
    }
    return length;
}

std::string longNameDisplay(std::span<const std::uint16_t> units) {
    std::u16string text;
    for (std::uint16_t unit : units) {
        if (unit == 0)
            break;
        text.push_back(static_cast<char16_t>(unit));
    }
    // A surrogate without its partner is no character: it is replaced here, alone, so
    // the conversion cannot take the unit after it along.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        const bool pairedHigh = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        // Steps over the low half too, which would otherwise be judged alone on the next turn and
        // replaced.
        if (pairedHigh)
            ++i;
        else if (high || low)
            text[i] = u'\uFFFD';
    }
    return platform::utf16ToUtf8(text);
}

std::string playerBytesDisplay(std::string_view bytes, int languageId) {
    const int codePage = platform::ansiCodePage(languageId);
    return platform::utf16ToUtf8(platform::codePageToUtf16(bytes, codePage));
}

std::string sizeText(std::uint32_t size) {
    if (size == 0)
        return "0 KB";
    if (size < 1024)
        return "1 KB";
    // Rounds up without adding to size first, which could wrap near 4 GiB: 1025 bytes give 2.
    const std::uint32_t kilobytes = size / 1024 + (size % 1024 != 0 ? 1 : 0);
    const std::string digits = std::to_string(kilobytes);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: "1500" gets it before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped + " KB";
}

std::string typeText(std::string_view shortText) {
    if (shortText.size() < 12)
        return "UnKnown File";
    std::string text{shortText[9], shortText[10], shortText[11]};
    text += " File";
    // A 0x7F among the extension characters ends the text where it stands.
    const std::size_t end = text.find('\x7F');
    // Without a 0x7F, end is npos, and resizing to that would throw.
    if (end < 3)
        text.resize(end);
    return text;
}

}  // namespace playerfiles
