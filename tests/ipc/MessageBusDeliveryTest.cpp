// SPDX-License-Identifier: GPL-3.0-or-later
// Messages between two real programs on the window-message bus: in order, each send
// waiting for the receiver's handler, messages sent to a waiting program handled, both
// programs sending to each other at once, copy-data records delivered intact.

#include "BusPeerProcess.h"
#include "BusTestRig.h"

#include "ipc/MessageBusFrame.h"

using namespace bustest;
using ipc::BusMessage;
using ipc::CopyData;
using ipc::SendResult;
using ipc::SendStatus;

namespace {

constexpr int SendTimeoutMs = 10000;

QString handledLine(std::uint32_t id, std::int64_t lParam) {
    return QStringLiteral("handled %1 %2").arg(id).arg(lParam);
}

}  // namespace

TEST_F(BusTest, MessagesArriveInTheOrderSentAndEachSendWaitsForItsHandler) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    constexpr int Messages = 20;
    for (int i = 1; i <= Messages; ++i) {
        const SendResult r = bus.sendMessage(peer.title(), message(Count, i), SendTimeoutMs);
        ASSERT_EQ(r.status, SendStatus::Handled) << "message " << i;
        EXPECT_EQ(r.result, i);  // the i-th message the peer handled
    }
    // The handler blocks, then writes its log line and answers: the send returns after it.
    constexpr std::int64_t HandlerMs = 300;
    const SendResult slept = bus.sendMessage(peer.title(), message(Sleep, HandlerMs), SendTimeoutMs);
    ASSERT_EQ(slept.status, SendStatus::Handled);
    EXPECT_EQ(slept.result, HandlerMs);
    const QStringList log = peer.log();
    ASSERT_EQ(log.size(), Messages + 1);
    for (int i = 1; i <= Messages; ++i)
        EXPECT_EQ(log[i - 1], handledLine(Count, i));
    EXPECT_EQ(log.back(), handledLine(Sleep, HandlerMs));
}

TEST_F(BusTest, AProgramWaitingForItsSendHandlesTheMessagesSentToIt) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    // While the peer handles CallBack it sends us Items and waits; while we wait for
    // CallBack we handle each Item by sending Count to the peer, which handles it while
    // it waits for us.
    answer = [this, &peer](const BusMessage& m) -> std::int64_t {
        if (m.id != Item)
            return 0;
        return bus.sendMessage(peer.title(), message(Count), SendTimeoutMs).result;
    };
    constexpr int Items = 5;
    const SendResult r = bus.sendMessage(peer.title(), message(CallBack, Items), SendTimeoutMs);
    ASSERT_EQ(r.status, SendStatus::Handled);
    // CallBack was the peer's first message; the Counts its 2nd to 6th.
    EXPECT_EQ(r.result, 2 + 3 + 4 + 5 + 6);
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(Items));
    for (int i = 0; i < Items; ++i) {
        EXPECT_EQ(delivered[i].message.id, Item);
        EXPECT_EQ(delivered[i].message.lParam, i + 1);
        EXPECT_EQ(delivered[i].from.title, peer.title());
        EXPECT_EQ(delivered[i].from.pid, peer.pid());
    }
}

TEST_F(BusTest, TwoProgramsSendingToEachOtherAtOnceBothComplete) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    constexpr int Messages = 50;
    // The peer starts sending its Items as soon as it has answered Burst, while we send
    // our Counts: each program waits for the other while handling the other's messages.
    ASSERT_EQ(bus.sendMessage(peer.title(), message(Burst, Messages), SendTimeoutMs).status, SendStatus::Handled);
    for (int i = 1; i <= Messages; ++i) {
        const SendResult r = bus.sendMessage(peer.title(), message(Count), SendTimeoutMs);
        ASSERT_EQ(r.status, SendStatus::Handled) << "message " << i;
        EXPECT_EQ(r.result, i + 1);  // after Burst, in order
    }
    auto doneArrived = [this] { return !delivered.empty() && delivered.back().message.id == Done; };
    ASSERT_TRUE(pumpUntil(doneArrived));
    EXPECT_EQ(delivered.back().message.lParam, Messages);  // all the peer's sends handled
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(Messages + 1));
    for (int i = 0; i < Messages; ++i) {
        EXPECT_EQ(delivered[i].message.id, Item);
        EXPECT_EQ(delivered[i].message.lParam, i + 1);
    }
}

TEST_F(BusTest, CopyDataRecordsUpToTheBusLimitArriveIntactAndLargerOnesAreRefused) {
    BusPeerProcess peer(titleFor("peer"));
    ASSERT_TRUE(peer.ready());
    // The converter's limit, closing zero included, and the most the bus carries.
    constexpr std::size_t ConverterRecordLimit = 512;
    constexpr std::uint32_t VoiceFileTag = 4;
    constexpr std::uint64_t SenderHandle = 0x1234;
    for (const std::size_t size : {ConverterRecordLimit, ipc::busframe::MaxCopyDataBytes}) {
        SCOPED_TRACE(size);
        delivered.clear();
        BusMessage m = message(ipc::WmCopyData, 0);
        m.wParam = SenderHandle;
        CopyData record;
        record.tag = VoiceFileTag;
        for (std::size_t i = 0; i + 1 < size; ++i)
            record.bytes.push_back(static_cast<std::uint8_t>(1 + i % 255));  // every byte but zero
        record.bytes.push_back(0);
        m.copyData = record;
        // The peer sends the record back before it answers.
        const SendResult r = bus.sendMessage(peer.title(), m, SendTimeoutMs);
        ASSERT_EQ(r.status, SendStatus::Handled);
        EXPECT_EQ(r.result, static_cast<std::int64_t>(size));
        ASSERT_EQ(delivered.size(), 1u);
        const BusMessage& back = delivered[0].message;
        EXPECT_EQ(back.id, ipc::WmCopyData);
        EXPECT_EQ(back.wParam, SenderHandle);
        ASSERT_TRUE(back.copyData.has_value());
        EXPECT_EQ(back.copyData->tag, VoiceFileTag);
        EXPECT_EQ(back.copyData->bytes, record.bytes);
    }

    BusMessage tooLarge = message(ipc::WmCopyData, 0);
    tooLarge.copyData = CopyData{VoiceFileTag, std::vector<std::uint8_t>(ipc::busframe::MaxCopyDataBytes + 1, 'x')};
    EXPECT_EQ(bus.sendMessage(peer.title(), tooLarge, SendTimeoutMs).status, SendStatus::Refused);
    EXPECT_EQ(peer.log().size(), 2);  // the two records above only
}
