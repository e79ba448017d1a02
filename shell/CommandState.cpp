// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandState.h"

// Keeps two layers that meet only in the three getters at the end: rules, which the setters
// overwrite, and hold counts, which take() and release() move. A control shows enabled when its
// rule allows it and no hold covers it.
CommandState::CommandState() {
    rules_.fill(true);
    rules_[index(BarCommand::Delete)] = false;
}

void CommandState::lock() {
    rules_.fill(false);
    viewsRule_ = false;
    memoryButtonsRule_ = false;
    locked_ = true;
}

// Nothing from before lock() is restored: every rule goes on, Delete included.
void CommandState::unlock() {
    rules_.fill(true);
    viewsRule_ = true;
    memoryButtonsRule_ = true;
    locked_ = false;
}

void CommandState::setRule(BarCommand command, bool enabled) { rules_[index(command)] = enabled; }

void CommandState::playerCommandsAvailable(bool available) {
    for (BarCommand command :
         {BarCommand::DownLoad, BarCommand::Format, BarCommand::Delete, BarCommand::UpLoad, BarCommand::Convert})
        rules_[index(command)] = available;
}

void CommandState::setMemoryButtons(bool enabled) { memoryButtonsRule_ = enabled; }

void CommandState::take(Hold hold) { ++count(hold); }

void CommandState::release(Hold hold) {
    int& held = count(hold);
    // An unmatched release is ignored; a count below zero would swallow the next take().
    if (held > 0)
        --held;
}

bool CommandState::enabled(BarCommand command) const {
    if (everything_ > 0 || (command == BarCommand::Convert && convert_ > 0))
        return false;
    return rules_[index(command)];
}

bool CommandState::viewsEnabled() const { return everything_ == 0 && viewsRule_; }

bool CommandState::memoryButtonsEnabled() const { return everything_ == 0 && memoryButtonsRule_; }
