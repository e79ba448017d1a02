// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reasons the operations give in their reports: why a command stopped and why a file
// was skipped or failed. The window shows them as a box's detail under the box's text,
// playerdesk-cli prints them (and sums files up by them). English or Korean by the
// language id, like the message texts (Korean for the Korean id, anything else English).
// UTF-8. Texts with figures hold %1, %2 where the figures go (fillIn).

#include "platform/LinkFailure.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace playerfiles {

struct ReasonTexts {
    // Any command.
    std::string_view playerCannotBeReached;
    std::string_view noFileSelected;
    std::string_view cancelled;

    // The download, per file.
    std::string_view existsOnPlayer;
    std::string_view noBitRateFound;
    std::string_view bitRateNotSupported;  // %1: the file's bit rate in kbit/s
    std::string_view bitRateSkipped;
    std::string_view cannotBeRead;  // %1: the system's words for why
    std::string_view isEmpty;
    std::string_view playerDidNotAnswer;
    std::string_view playerRefusedIt;
    // A refused Write file command, with what the PC knows: %1 the free space as last
    // listed ("2.8 MB"), %2 the files on the memory, %3 the directory entries of the name.
    std::string_view refusedWithFigures;
    // A refused Write file command for a name with characters a FAT name cannot hold (%1).
    std::string_view refusedNameCharacters;
    std::string_view linkFailedAtFileCommand;
    std::string_view changedWhileSent;
    std::string_view linkFailedBeforeData;
    std::string_view cancelledWhileSent;
    std::string_view linkFailedDuringData;
    std::string_view linkFailedAtFileEnd;
    // The download as a whole.
    std::string_view downloadFailed;
    std::string_view linkFailedAtDownloadEnd;
    std::string_view notEnoughSpace;  // %1: the space needed, %2: the space free ("48 KB")

    // The upload.
    std::string_view nameCannotNameFile;
    std::string_view existsInFolderKept;
    std::string_view pcFileNotWritten;  // %1: the system's words for why
    std::string_view copiedThenLinkFailed;
    std::string_view cancelledWhileCopied;
    std::string_view linkFailed;
    std::string_view replyCannotBeRead;
    std::string_view linkFailedWhileCopied;
    std::string_view filesNotWritten;  // %1: how many

    // The format.
    std::string_view notConfirmed;
    std::string_view playerRefusedFormat;
    std::string_view linkFailedAtFormatCommand;
    std::string_view linkFailedDuringFormat;
    std::string_view playerDidNotFinishFormat;
    std::string_view linkFailedAtFormatEnd;

    // The delete.
    std::string_view notInFileTable;
    std::string_view rowWithoutEntry;
    std::string_view playerDidNotEraseIt;
    std::string_view playerDidNotErase;  // %1: the file's name

    // The listing.
    std::string_view directoryRequestNotTaken;
    std::string_view directoryRequestNotAnswered;
    std::string_view linkFailedAfterDirectory;
    std::string_view capacityNotTold;
    std::string_view directoryStopped;
    std::string_view linkFailedAtListingEnd;

    // What the link said of its failed request, put after the reason it failed.
    std::string_view noAnswerWithin;  // %1: the request's time-out in seconds
    std::string_view playerGone;
    std::string_view replyShort;

    // Every text of the table, in the order of the members above.
    std::vector<std::string_view> all() const;

    // What the link said of its failed request in words: playerRefusedIt for a refusal,
    // empty for None.
    std::string cause(platform::LinkFailure failure, std::uint32_t waitMs) const;
    // `reason` with the cause after it ("the link failed during the data: the player is
    // gone (cable pulled?)"). A reason that already says the cause stays as it is (the
    // player refused it), and so does one the link saw no failure for.
    std::string withCause(std::string_view reason, platform::LinkFailure failure, std::uint32_t waitMs) const;
    // For a command the player may refuse: `refused` when the player refused it (or the
    // link saw no failure: its reply could not be used), else `otherwise` with the cause.
    std::string refusal(std::string_view refused, std::string_view otherwise, platform::LinkFailure failure,
                        std::uint32_t waitMs) const;
};

// The table of the language id.
const ReasonTexts& reasonTexts(int languageId);

// `pattern` with %1, %2, ... replaced by the values in order, in one pass (a value that
// holds "%2" stays as it is).
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace playerfiles
