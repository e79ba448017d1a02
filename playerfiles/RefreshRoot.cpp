// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/RefreshRoot.h"

#include "link/CommandPackets.h"
#include "platform/ScopeExit.h"
#include "playerfiles/DirectoryRecord.h"
#include "playerfiles/ListingReplies.h"

#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

namespace playerfiles {

namespace {

using playerlink::ReplySize;
using playerlink::ShortPacketSize;

constexpr std::uint32_t DirectoryWaitMs = 100;

void writeCapacityTexts(PlayerFrame& frame) {
    const auto texts = capacityTexts(frame.table.ul_totalmemory, frame.table.ul_availmemory);
    frame.ui.setStatusText(PaneTotal, texts[0]);
    frame.ui.setStatusText(PaneUsed, texts[1]);
    frame.ui.setStatusText(PaneAvail, texts[2]);
}

// Entry i from its record once the record has been read: short-name text and size.
void storeShortNameAndSize(PlayerFileTable& table, int i, const unsigned char* record) {
    const auto at = static_cast<std::size_t>(i);
    table.szFilename[at] = shortNameText(record);
    table.szFileLength[at] = recordFileSize(record);
}

// The long name of entry i (or none), and its row in the player file list.
void storeLongNameAndInsertRow(PlayerFrame& frame, int i, const unsigned char* record) {
    PlayerFileTable& table = frame.table;
    const auto at = static_cast<std::size_t>(i);
    std::string name;
    if (recordHasLongName(record)) {
        std::array<std::uint16_t, RecordLongNameUnits> units{};
        const int length = recordLongName(record, units);
        std::copy(units.begin(), units.begin() + length, table.uniFileName[at].begin());
        table.uniFileLength[at] = length;
        name = longNameDisplay(std::span<const std::uint16_t>(units.data(), static_cast<std::size_t>(length)));
    } else {
        // No long name: the length says so; the entry's old units stay as they were.
        table.uniFileLength[at] = 0;
        name = playerBytesDisplay(table.szFilename[at], frame.languageId());
    }
    frame.ui.insertPlayerRow(i, name, sizeText(table.szFileLength[at]),
                             playerBytesDisplay(typeText(table.szFilename[at]), frame.languageId()));
}

// Every failure after the device was opened: the listing says why, with the cause of the
// failed request (the guard closes the device; the failed request has already armed the
// poll).
int failed(PlayerFrame& frame, std::string_view why) {
    frame.listing.fail(frame.afterLinkFailure(why));
    return 0;
}

}  // namespace

std::array<std::string, 3> capacityTexts(std::uint32_t reportedTotal, std::uint32_t available) {
    const double total = static_cast<double>(shownTotal(reportedTotal)) / 1024 / 1024;
    const double avail = static_cast<double>(available) / 1024 / 1024;
    char buffer[3][64];
    std::snprintf(buffer[0], sizeof buffer[0], "Total : %5.1fMB", total);
    std::snprintf(buffer[1], sizeof buffer[1], "Used : %5.1fMB", total - avail);
    std::snprintf(buffer[2], sizeof buffer[2], "Avail : %5.1fMB", avail);
    return {buffer[0], buffer[1], buffer[2]};
}

int B_RefreshRoot(PlayerFrame& frame) {
    playerlink::PlayerLink& link = frame.link;
    PlayerFileTable& table = frame.table;

    const ReasonTexts& reasons = frame.reasons();
    frame.listing.begin();
    frame.ui.deleteAllPlayerRows();
    if (!link.OpenDevice()) {
        frame.listing.fail(std::string(reasons.playerCannotBeReached));
        frame.ui.armPollTimer();
        return 0;
    }
    // Every way out closes the device; after a failure the failed request has already
    // armed the poll.
    const platform::ScopeExit closeDevice([&link] { link.CloseDevice(); });
    if (!link.B_StartCmd())
        return failed(frame, reasons.playerDidNotAnswer);

    // The Directory request; the player needs the pauses around it.
    const playerlink::ShortPacket directory = playerlink::buildDirectory(link.f_internal);
    unsigned char reply[ReplySize] = {0};
    frame.ui.sleep(DirectoryWaitMs);
    if (!link.B_WriteBulk(directory.data(), ShortPacketSize))
        return failed(frame, reasons.directoryRequestNotTaken);
    frame.ui.sleep(DirectoryWaitMs);
    if (!link.B_ReadBulk(reply, ReplySize))
        return failed(frame, reasons.directoryRequestNotAnswered);
    const int count = announcedRecordCount(reply);
    table.announcedFiles = count > 0 ? count : 0;

    if (!link.B_InCmd() || !link.B_EndCmd() || !link.B_StartCmd())
        return failed(frame, reasons.linkFailedAfterDirectory);

    // Finish: the reply carries the capacity of the memory.
    const playerlink::ShortPacket finish = playerlink::buildFinish();
    unsigned char capacity[ReplySize] = {0};
    if (!link.B_WriteBulk(finish.data(), ShortPacketSize) || !link.B_ReadBulk(capacity, ReplySize))
        return failed(frame, reasons.capacityNotTold);
    const ReportedCapacity reported = reportedCapacity(capacity);
    table.ul_totalmemory = reported.total;
    table.ul_availmemory = reported.available;

    if (count <= 0) {
        // An empty memory: the exchange is left without its end request.
        link.CloseDevice();
        writeCapacityTexts(frame);
        frame.ui.armPollTimer();
        frame.listing.complete();
        return 0;
    }

    // The records follow back to back, one read each. The table holds 255 entries: the
    // records beyond are read too, so the exchange stays in step, and dropped.
    const int kept = count < MaxPlayerFiles ? count : MaxPlayerFiles;
    std::vector<unsigned char> records(static_cast<std::size_t>(kept) * DirectoryRecordSize, 0);
    unsigned char dropped[DirectoryRecordSize];
    for (int i = 0; i < count; ++i) {
        unsigned char* record = i < kept ? records.data() + static_cast<std::size_t>(i) * DirectoryRecordSize : dropped;
        if (i >= kept)
            std::fill(std::begin(dropped), std::end(dropped), 0);
        if (!link.B_ReadBulk(record, DirectoryRecordSize))
            return failed(frame, reasons.directoryStopped);
        if (i < kept)
            storeShortNameAndSize(table, i, record);
    }

    frame.ui.deleteAllPlayerRows();
    for (int i = 0; i < kept; ++i)
        storeLongNameAndInsertRow(frame, i, records.data() + static_cast<std::size_t>(i) * DirectoryRecordSize);

    writeCapacityTexts(frame);
    if (!link.B_EndCmd())
        return failed(frame, reasons.linkFailedAtListingEnd);
    frame.listing.complete();
    return 1;
}

}  // namespace playerfiles
