// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/ReasonTexts.h"

#include "platform/LanguageId.h"

#include <iterator>

namespace playerfiles {

namespace {

// Holds the reason wording in two constant tables, one per language, and turns link failures into
// phrases built from it. reasonTexts picks a table, and the methods then read their words from the
// object they are called on, so a report stays in one language. A failure and its wait go through
// cause, which uses fillIn for the figure; withCause joins the result to a reason, and refusal
// decides whether a cause is wanted at all. There is no mutable state and no required order of
// calls.
constexpr ReasonTexts English{
    .playerCannotBeReached = "the player cannot be reached",
    .noFileSelected = "no file selected",
    .cancelled = "cancelled",

    .existsOnPlayer = "exists on the player",
    .noBitRateFound = "no bit rate found (64 to 192 kbit/s are supported)",
    .bitRateNotSupported = "bit rate %1 kbit/s not supported (64 to 192 kbit/s are)",
    .bitRateSkipped = "bit rate not supported",
    .cannotBeRead = "cannot be read: %1",
    .isEmpty = "is empty (0 bytes)",
    .playerDidNotAnswer = "the player did not answer",
    .playerRefusedIt = "the player refused it",
    .refusedWithFigures =
        "the player refused it (when last listed it had %1 free and held %2 files; this name takes %3 "
        "of its directory entries): the player may hold no more names, as long names take several "
        "of its directory entries, or its memory is fuller than when it was listed",
    .refusedNameCharacters = "the player refused it: its name holds characters the player's memory cannot store (%1)",
    .linkFailedAtFileCommand = "the link failed while its command was sent",
    .changedWhileSent = "changed while it was being sent",
    .linkFailedBeforeData = "the link failed before the data",
    .cancelledWhileSent = "cancelled while it was being sent",
    .linkFailedDuringData = "the link failed during the data",
    .linkFailedAtFileEnd = "the link failed at the end of the file",
    .downloadFailed = "the download failed",
    .linkFailedAtDownloadEnd = "the link failed at the end of the download",
    .notEnoughSpace = "not enough space on the player: %1 needed, %2 free",

    .nameCannotNameFile = "its name cannot name a file in the folder",
    .existsInFolderKept = "exists in the folder and was kept",
    .pcFileNotWritten = "the PC file could not be written: %1",
    .copiedThenLinkFailed = "copied whole; the link failed as its exchange was closed",
    .cancelledWhileCopied = "cancelled while it was being copied",
    .linkFailed = "the link failed",
    .replyCannotBeRead = "the player's reply cannot be read",
    .linkFailedWhileCopied = "the link failed while it was being copied",
    .filesNotWritten = "%1 file(s) could not be written",

    .notConfirmed = "not confirmed",
    .playerRefusedFormat = "the player refused the format",
    .linkFailedAtFormatCommand = "the link failed while the format command was sent",
    .linkFailedDuringFormat = "the link failed during the format",
    .playerDidNotFinishFormat = "the player did not finish the format",
    .linkFailedAtFormatEnd = "the link failed at the end of the format",

    .notInFileTable = "not in the player file table",
    .rowWithoutEntry = "a selected row has no table entry",
    .playerDidNotEraseIt = "the player did not erase it",
    .playerDidNotErase = "the player did not erase %1",

    .directoryRequestNotTaken = "the player did not take the directory request",
    .directoryRequestNotAnswered = "the player did not answer the directory request",
    .linkFailedAfterDirectory = "the link failed after the directory request",
    .capacityNotTold = "the player did not tell its capacity",
    .directoryStopped = "the player stopped sending its directory",
    .linkFailedAtListingEnd = "the link failed at the end of the listing",

    .noAnswerWithin = "no answer within %1 s",
    .playerGone = "the player is gone (cable pulled?)",
    .replyShort = "the player's reply was short",
};

// Each text must use the same placeholder numbers as its English counterpart, since callers pass
// one list of values whatever the language. The numbers may stand anywhere in the sentence,
// because fillIn goes by number and not by position. The initializers follow the declaration order
// of the struct, as designated initializers must, and a member left out would become an empty
// text.
constexpr ReasonTexts Korean{
    .playerCannotBeReached = "플레이어에 연결할 수 없습니다",
    .noFileSelected = "선택한 파일이 없습니다",
    .cancelled = "취소되었습니다",

    .existsOnPlayer = "플레이어에 이미 있습니다",
    .noBitRateFound = "비트레이트를 찾을 수 없습니다 (64~192 kbit/s를 지원합니다)",
    .bitRateNotSupported = "비트레이트 %1 kbit/s는 지원되지 않습니다 (64~192 kbit/s를 지원합니다)",
    .bitRateSkipped = "지원되지 않는 비트레이트입니다",
    .cannotBeRead = "읽을 수 없습니다: %1",
    .isEmpty = "빈 파일입니다 (0바이트)",
    .playerDidNotAnswer = "플레이어가 응답하지 않았습니다",
    .playerRefusedIt = "플레이어가 거부했습니다",
    .refusedWithFigures =
        "플레이어가 거부했습니다 (마지막으로 읽었을 때 남은 공간 %1, 파일 %2개; 이 이름은 디렉터리 항목 "
        "%3개를 차지합니다): 긴 이름은 디렉터리 항목을 여러 개 차지하므로 플레이어에 이름을 더 넣을 수 "
        "없거나, 읽은 뒤로 메모리가 더 찼을 수 있습니다",
    .refusedNameCharacters = "플레이어가 거부했습니다: 이름에 플레이어의 메모리에 저장할 수 없는 문자가 있습니다 (%1)",
    .linkFailedAtFileCommand = "파일 명령을 보내는 중에 통신에 실패했습니다",
    .changedWhileSent = "보내는 동안 파일이 바뀌었습니다",
    .linkFailedBeforeData = "데이터를 보내기 전에 통신에 실패했습니다",
    .cancelledWhileSent = "보내는 중에 취소되었습니다",
    .linkFailedDuringData = "데이터를 보내는 중에 통신에 실패했습니다",
    .linkFailedAtFileEnd = "파일을 마무리하는 중에 통신에 실패했습니다",
    .downloadFailed = "다운로드에 실패했습니다",
    .linkFailedAtDownloadEnd = "다운로드를 마치는 중에 통신에 실패했습니다",
    .notEnoughSpace = "플레이어의 공간이 부족합니다: %1 필요, %2 남음",

    .nameCannotNameFile = "이 이름으로는 폴더에 파일을 만들 수 없습니다",
    .existsInFolderKept = "폴더에 이미 있어 기존 파일을 그대로 두었습니다",
    .pcFileNotWritten = "PC 파일을 저장하지 못했습니다: %1",
    .copiedThenLinkFailed = "모두 복사했지만 전송을 마무리하는 중에 통신에 실패했습니다",
    .cancelledWhileCopied = "복사하는 중에 취소되었습니다",
    .linkFailed = "통신에 실패했습니다",
    .replyCannotBeRead = "플레이어의 응답을 읽을 수 없습니다",
    .linkFailedWhileCopied = "복사하는 중에 통신에 실패했습니다",
    .filesNotWritten = "파일 %1개를 저장하지 못했습니다",

    .notConfirmed = "확인되지 않았습니다",
    .playerRefusedFormat = "플레이어가 포맷을 거부했습니다",
    .linkFailedAtFormatCommand = "포맷 명령을 보내는 중에 통신에 실패했습니다",
    .linkFailedDuringFormat = "포맷하는 중에 통신에 실패했습니다",
    .playerDidNotFinishFormat = "플레이어가 포맷을 끝내지 못했습니다",
    .linkFailedAtFormatEnd = "포맷을 마치는 중에 통신에 실패했습니다",

    .notInFileTable = "플레이어 파일 목록에 없습니다",
    .rowWithoutEntry = "선택한 행에 해당하는 항목이 없습니다",
    .playerDidNotEraseIt = "플레이어가 지우지 못했습니다",
    .playerDidNotErase = "플레이어가 %1 파일을 지우지 못했습니다",

    .directoryRequestNotTaken = "플레이어가 목록 요청을 받지 않았습니다",
    .directoryRequestNotAnswered = "플레이어가 목록 요청에 응답하지 않았습니다",
    .linkFailedAfterDirectory = "목록 요청 뒤에 통신에 실패했습니다",
    .capacityNotTold = "플레이어가 용량을 알려 주지 않았습니다",
    .directoryStopped = "플레이어가 목록을 보내다가 멈췄습니다",
    .linkFailedAtListingEnd = "목록을 마치는 중에 통신에 실패했습니다",

    .noAnswerWithin = "%1초 안에 응답이 없었습니다",
    .playerGone = "플레이어가 사라졌습니다 (케이블이 빠졌나요?)",
    .replyShort = "플레이어의 응답이 불완전했습니다",
};

// Pointers to members name a text without naming a language, so one list serves both tables. all()
// promises the header's order and takes it from here, so a new member goes in at the matching
// place. The size check below compares only the count: it does not notice a changed order, or one
// entry repeated in place of another.
constexpr std::string_view ReasonTexts::*Members[] = {
    &ReasonTexts::playerCannotBeReached,
    &ReasonTexts::noFileSelected,
    &ReasonTexts::cancelled,
    &ReasonTexts::existsOnPlayer,
    &ReasonTexts::noBitRateFound,
    &ReasonTexts::bitRateNotSupported,
    &ReasonTexts::bitRateSkipped,
    &ReasonTexts::cannotBeRead,
    &ReasonTexts::isEmpty,
    &ReasonTexts::playerDidNotAnswer,
    &ReasonTexts::playerRefusedIt,
    &ReasonTexts::refusedWithFigures,
    &ReasonTexts::refusedNameCharacters,
    &ReasonTexts::linkFailedAtFileCommand,
    &ReasonTexts::changedWhileSent,
    &ReasonTexts::linkFailedBeforeData,
    &ReasonTexts::cancelledWhileSent,
    &ReasonTexts::linkFailedDuringData,
    &ReasonTexts::linkFailedAtFileEnd,
    &ReasonTexts::downloadFailed,
    &ReasonTexts::linkFailedAtDownloadEnd,
    &ReasonTexts::notEnoughSpace,
    &ReasonTexts::nameCannotNameFile,
    &ReasonTexts::existsInFolderKept,
    &ReasonTexts::pcFileNotWritten,
    &ReasonTexts::copiedThenLinkFailed,
    &ReasonTexts::cancelledWhileCopied,
    &ReasonTexts::linkFailed,
    &ReasonTexts::replyCannotBeRead,
    &ReasonTexts::linkFailedWhileCopied,
    &ReasonTexts::filesNotWritten,
    &ReasonTexts::notConfirmed,
    &ReasonTexts::playerRefusedFormat,
    &ReasonTexts::linkFailedAtFormatCommand,
    &ReasonTexts::linkFailedDuringFormat,
    &ReasonTexts::playerDidNotFinishFormat,
    &ReasonTexts::linkFailedAtFormatEnd,
    &ReasonTexts::notInFileTable,
    &ReasonTexts::rowWithoutEntry,
    &ReasonTexts::playerDidNotEraseIt,
    &ReasonTexts::playerDidNotErase,
    &ReasonTexts::directoryRequestNotTaken,
    &ReasonTexts::directoryRequestNotAnswered,
    &ReasonTexts::linkFailedAfterDirectory,
    &ReasonTexts::capacityNotTold,
    &ReasonTexts::directoryStopped,
    &ReasonTexts::linkFailedAtListingEnd,
    &ReasonTexts::noAnswerWithin,
    &ReasonTexts::playerGone,
    &ReasonTexts::replyShort,
};
// The table holds texts only: a member left out of the list above changes the count.
static_assert(std::size(Members) * sizeof(std::string_view) == sizeof(ReasonTexts));

// Rounds up to whole seconds, so that a short wait is not told as 0 s: 1 ms gives "1", 1000 ms
// gives "1", 1500 ms gives 2499 / 1000 = "2". Only 0 ms gives "0".
std::string seconds(std::uint32_t ms) { return std::to_string((ms + 999) / 1000); }

}  // namespace

// The reference is to a constant with static storage, so a caller may keep its address, as
// PlayerFrame does. Both tables are compile-time constants and can be used even while other
// globals are being initialized.
const ReasonTexts& reasonTexts(int languageId) { return languageId == platform::KoreanLanguageId ? Korean : English; }

// Copies the views but not the characters. They point into string literals, so they stay valid
// after the vector and this object are gone.
std::vector<std::string_view> ReasonTexts::all() const {
    std::vector<std::string_view> texts;
    texts.reserve(std::size(Members));
    // The member pointer is applied to this object, which is what makes the result Korean or
    // English.
    for (const auto member : Members)
        texts.push_back(this->*member);
    return texts;
}

// waitMs matters only for a time-out; the other failures ignore it. An empty result means there is
// nothing to add, and withCause relies on that.
std::string ReasonTexts::cause(platform::LinkFailure failure, std::uint32_t waitMs) const {
    using platform::LinkFailure;
    switch (failure) {
    case LinkFailure::None: return {};
    // The temporary string from seconds() lives until the end of this full expression, so the view
    // that fillIn receives is still valid while it is read. 5000 ms gives "no answer within 5 s"
    // in English.
    case LinkFailure::TimedOut: return fillIn(noAnswerWithin, {seconds(waitMs)});
    case LinkFailure::DeviceGone: return std::string(playerGone);
    // Must stay the same text that operations give as their own reason for a refusal, because
    // withCause recognises the repetition by comparing the words.
    case LinkFailure::Refused: return std::string(playerRefusedIt);
    case LinkFailure::ShortReply: return std::string(replyShort);
    }
    // Reached only by a value with no case above. It then counts as no cause, and withCause leaves
    // the reason unchanged.
    return {};
}

std::string ReasonTexts::withCause(std::string_view reason, platform::LinkFailure failure, std::uint32_t waitMs) const {
    const std::string words = cause(failure, waitMs);
    // The comparison is of the whole text, so a repetition is dropped only when reason comes from
    // the same language table as this object. A longer reason that merely contains the cause still
    // gets it appended.
    if (words.empty() || words == reason)
        return std::string(reason);
    // With a time-out of 1500 ms, playerDidNotAnswer becomes "the player did not answer: no answer
    // within 2 s".
    return std::string(reason) + ": " + words;
}

std::string ReasonTexts::refusal(std::string_view refused, std::string_view otherwise, platform::LinkFailure failure,
                                 std::uint32_t waitMs) const {
    // Both cases return the refusal text alone, without a cause, since that text is already the
    // explanation. A time-out, a lost device or a short reply goes on to withCause: 3000 ms with
    // linkFailedAtFormatCommand gives "the link failed while the format command was sent: no
    // answer within 3 s".
    if (failure == platform::LinkFailure::None || failure == platform::LinkFailure::Refused)
        return std::string(refused);
    return withCause(otherwise, failure, waitMs);
}

// Copies the pattern byte by byte and puts in a value wherever a placeholder has one. Working on
// bytes suits UTF-8, where '%' and the digits never occur inside a multi-byte character. "%1
// needed, %2 free" with {"48 KB", "12 KB"} gives "48 KB needed, 12 KB free". The same number may
// occur more than once.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    // Only a starting size; the string grows when the values are longer than their placeholders.
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // The length test comes before the next byte is read, so a '%' at the very end is copied
        // as it is. Just one digit from 1 to 9 counts: "%0" and "%%" stay literal, and "%12" is
        // value 1 followed by the character 2.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A number beyond the given values falls through to the plain copy, so "%3" with two
            // values stays visible in the text as "%3".
            if (index < values.size()) {
                text += *(values.begin() + index);
                // Steps onto the digit, and the loop's own increment then steps past it. Without
                // this the digit would be printed after the value.
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

}  // namespace playerfiles
