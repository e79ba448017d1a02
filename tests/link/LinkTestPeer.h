// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted player for the link tests: answers like a player (Identify reply with a
// presence byte in byte 4), and can fail or withhold the answer to the n-th request.

#include "platform/SocketDeviceChannel.h"
#include "support/RecordingChannel.h"
#include "support/ScriptedPeer.h"
#include "support/TempDir.h"

#include <atomic>
#include <memory>

namespace linktest {

struct LinkPeer {
    explicit LinkPeer(unsigned char presenceByte = 3)
        : presence(presenceByte),
          peer(dir.file("Vexlink0"), [this](const testsupport::PeerRequest& r) { return answer(r); }),
          socket(dir.file("Vexlink0")),
          channel(socket) {}

    testsupport::PeerAction answer(const testsupport::PeerRequest& r) {
        const int n = ++count;
        testsupport::PeerAction a = testsupport::ScriptedPeer::plainAnswer(r);
        if (r.op == platform::wire::OpRead && r.length >= 5)
            a.payload[4] = presence;
        if (n == failAt)
            a.status = 1;
        if (n == silentAt)
            a.noReply = true;
        return a;
    }

    testsupport::TempDir dir;
    std::atomic<int> count{0};
    std::atomic<int> failAt{0};
    std::atomic<int> silentAt{0};
    std::atomic<unsigned char> presence;
    testsupport::ScriptedPeer peer;
    platform::SocketDeviceChannel socket;
    testsupport::RecordingChannel channel;
};

}  // namespace linktest
