// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's memories: the internal memory, always there, and the card, which can be
// taken out and put back. Each is a FAT volume in an image file of the player's folder;
// a missing image is created and formatted with the memory's options, an existing one is
// used as it is, once what a killed player left half done on it is put right (a log line
// per repair, naming the image). Either way the memory must be one the program can use (MemoryLimits.h):
// an image with other clusters or a larger size is refused, naming the file and why.

#include "playersim/fat/FatVolume.h"
#include "playersim/firmware/PlayerOptions.h"

#include <functional>
#include <memory>
#include <string>

namespace playersim {

class MemoryBank {
public:
    using Log = std::function<void(const std::string&)>;

    MemoryBank(std::string folder, PlayerOptions options, Log log);

    // Opens (or creates) the internal image, and the card's when the card starts inserted.
    bool start(std::string* error);

    FatVolume* volume(Memory memory);  // null for the card while it is out
    const FatVolume* volume(Memory memory) const;
    std::string imagePath(Memory memory) const;

    bool cardInserted() const { return card_ != nullptr; }
    bool insertCard(std::string* error);
    void ejectCard();

private:
    std::unique_ptr<FatVolume> openOrCreate(Memory memory, std::string* error);

    std::string folder_;
    PlayerOptions options_;
    Log log_;
    std::unique_ptr<FatVolume> internal_;
    std::unique_ptr<FatVolume> card_;
};

}  // namespace playersim
