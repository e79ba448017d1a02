// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of what an operation reported: its outcome with a reason of its own, and the
// results of its files in order.

#include "playerfiles/OperationReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

// A failure must say why, in its own words: the placeholder of a way out that forgot to
// say how it ended is not a reason.
inline void expectOutcome(const playerfiles::OperationReport& report, playerfiles::Outcome outcome) {
    EXPECT_EQ(report.outcome, outcome) << report.reason;
    if (outcome == playerfiles::Outcome::Completed)
        EXPECT_EQ(report.reason, "");
    else
        EXPECT_NE(report.reason, "");
    EXPECT_NE(report.reason, playerfiles::OperationReport::NoOutcome);
}

inline std::vector<playerfiles::FileResult> resultsOf(const playerfiles::OperationReport& report) {
    std::vector<playerfiles::FileResult> results;
    for (const playerfiles::FileReport& file : report.files)
        results.push_back(file.result);
    return results;
}

}  // namespace testsupport
