// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bus tests' fixture: this test program registers a window of its own on the bus and
// keeps every message delivered to it; a test may choose the answers.

#include "BusTestMessages.h"

#include "ipc/MessageBus.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace bustest {

struct Delivered {
    ipc::BusMessage message;
    ipc::BusPeer from;
};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override;

    // A title of its own for each test and purpose, so tests never meet each other's
    // programs.
    static QString titleFor(const char* purpose);

    static ipc::BusMessage message(std::uint32_t id, std::int64_t lParam = 0);

    // Handles events until `condition` holds; false when `limitMs` passed first.
    static bool pumpUntil(const std::function<bool()>& condition, int limitMs = 20000);

    QString ownTitle;
    ipc::MessageBus bus;
    std::vector<Delivered> delivered;
    // Chooses the answer to a delivered message; 0 when unset.
    std::function<std::int64_t(const ipc::BusMessage&)> answer;
};

}  // namespace bustest
