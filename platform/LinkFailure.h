// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a request on the device failed, as the device channel saw it and the link passes it
// on beside its 1/0.

namespace platform {

enum class LinkFailure {
    None,        // the request completed
    TimedOut,    // no answer within the request's time-out; the request was given up
    DeviceGone,  // the device went away (the cable pulled, the channel closed) or never opened
    Refused,     // the device answered with its refusal
    ShortReply,  // the answer had fewer bytes than it must, or could not be taken as an answer
};

}  // namespace platform
