// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes one 640-byte directory record the way a listing does: the short-name text and
// size, the long name and its display text, the size and type columns, and the player's
// bytes in both code pages the player uses.

#include "FuzzInput.h"
#include "platform/CodePage.h"
#include "playerfiles/DirectoryRecord.h"

#include <iconv.h>
#include <span>

namespace {

constexpr int KoreanLanguageId = 1042;
constexpr int WesternLanguageId = 1033;

void playerBytesInBothCodePages(std::string_view bytes) {
    for (int language : {KoreanLanguageId, WesternLanguageId}) {
        const std::u16string wide = platform::codePageToUtf16(bytes, platform::ansiCodePage(language));
        fuzzinput::require(fuzzinput::isUtf8(platform::utf16ToUtf8(wide)), "player bytes show as UTF-8");
    }
}

}  // namespace

// Each conversion opens and closes its converter; the last close of a code page unloads its
// module, and loading it again costs more than the decoding looked at. One converter per
// code page held open for the whole run keeps the modules loaded.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const iconv_t held[] = {::iconv_open("UTF-16LE", "CP949"), ::iconv_open("UTF-16LE", "CP1252"),
                                   ::iconv_open("UTF-8", "UTF-16LE")};
    static_cast<void>(held);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace playerfiles;
    const std::vector<unsigned char> record = fuzzinput::fixedBuffer(data, size, DirectoryRecordSize);

    const std::string shortText = shortNameText(record.data());
    fuzzinput::require(shortText.size() <= 12, "a short-name text has at most 12 characters");
    const std::string type = typeText(shortText);
    const std::string sizeColumn = sizeText(recordFileSize(record.data()));
    fuzzinput::require(sizeColumn.ends_with(" KB"), "the size column ends in KB");
    playerBytesInBothCodePages(shortText);
    playerBytesInBothCodePages(type);

    if (recordHasLongName(record.data())) {
        std::array<std::uint16_t, RecordLongNameUnits> units{};
        const int length = recordLongName(record.data(), units);
        fuzzinput::require(length >= 0 && length <= RecordLongNameUnits, "the long name fits its slots");
        const std::span<const std::uint16_t> kept(units.data(), static_cast<std::size_t>(length));
        for (std::uint16_t unit : kept)
            fuzzinput::require(unit != 0xFFFF, "the long name stops before an unused unit");
        fuzzinput::require(fuzzinput::isUtf8(longNameDisplay(kept)), "the long name shows as UTF-8");
    }
    return 0;
}
