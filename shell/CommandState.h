// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which commands are enabled: the bar's nine controls, the views and the memory view's
// buttons, as the command bar's rules set them (the lock and unlock of a command, the
// clicks and first display the views report), and the holds the program keeps beside
// those rules while a delete or a conversion handoff runs. A hold switches controls off
// without touching the rules' state, so when it is let go every control is as the rules
// left it: a delete never enables a command the rules had disabled.

#include "views/BarCommand.h"

#include <array>

class CommandState {
public:
    // At start: every control enabled but Delete, which waits for the player.
    CommandState();

    // --- The rules.
    // A command's lock (DisableButton) and unlock (EnableButton): the nine controls, the
    // views and the memory view's buttons off, then on.
    void lock();
    void unlock();
    bool locked() const { return locked_; }
    void setRule(BarCommand command, bool enabled);
    // The memory view's first display: the five player commands follow whether a player
    // answered.
    void playerCommandsAvailable(bool available);
    // The memory view's two radio buttons (off while a format asks and runs).
    void setMemoryButtons(bool enabled);
    bool rule(BarCommand command) const { return rules_[index(command)]; }

    // --- The holds beside the rules; each may be taken more than once and counts.
    enum class Hold {
        Everything,  // a delete: every control and view, while its waits handle events
        Convert,     // a conversion handoff: a second one is not offered meanwhile
    };
    void take(Hold hold);
    void release(Hold hold);

    // --- What the controls show: the rules, less what a hold switches off.
    bool enabled(BarCommand command) const;
    bool viewsEnabled() const;
    bool memoryButtonsEnabled() const;

private:
    static std::size_t index(BarCommand command) { return static_cast<std::size_t>(command); }
    int& count(Hold hold) { return hold == Hold::Everything ? everything_ : convert_; }

    std::array<bool, BarCommandCount> rules_{};
    bool viewsRule_ = true;
    bool memoryButtonsRule_ = true;
    bool locked_ = false;
    int everything_ = 0;
    int convert_ = 0;
};
