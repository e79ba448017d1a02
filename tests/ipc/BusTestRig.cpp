// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusTestRig.h"

#include <QTest>

namespace bustest {

void BusTest::SetUp() {
    ownTitle = titleFor("test program");
    // The message is stored before the answer is chosen, so an `answer` function already finds it
    // as the last entry of `delivered`.
    ASSERT_TRUE(bus.registerWindow(ownTitle, [this](const ipc::BusMessage& m, const ipc::BusPeer& from) {
        delivered.push_back({m, from});
        return answer ? answer(m) : 0;
    }));
}

// Must run inside a test, as current_test_info() is null elsewhere. Test Echo of suite BusTest
// gives "BusTest.Echo — test program" in SetUp().
QString BusTest::titleFor(const char* purpose) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("%1.%2 \u2014 %3").arg(test->test_suite_name(), test->name(), purpose);
}

ipc::BusMessage BusTest::message(std::uint32_t id, std::int64_t lParam) {
    ipc::BusMessage m;
    m.id = id;
    m.lParam = lParam;
    return m;
}

bool BusTest::pumpUntil(const std::function<bool()>& condition, int limitMs) {
    return QTest::qWaitFor(condition, limitMs);
}

}  // namespace bustest
