// SPDX-License-Identifier: GPL-3.0-or-later
#include "SweepRig.h"

#include "link/MemorySelection.h"
#include "platform/CodePage.h"
#include "platform/LanguageId.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace faultsweep {

namespace {

// Builds the rig for one run and reads back what the run left. The setup gives the base rig small
// memories and a fault plug, and the constructor then selects the memory and points the window at
// the PC folder. Afterwards playerFiles and pcFiles turn a volume and the folder into maps that
// compare by name and content, and requestsSince cuts one operation's requests out of the channel
// log.
constexpr std::uint64_t InternalBytes = 8u << 20;
constexpr std::uint64_t CardBytes = 4u << 20;
constexpr std::uint32_t ClusterBytes = 4096;
constexpr const char* MemoryFolder = "/dev/shm";

// Where the rig's folders go: in memory when the system has such a folder.
std::string scratchParent() {
    std::error_code ec;
    // The error_code overload reports a missing folder as false instead of throwing. Creating
    // entries in a directory takes both write and search permission, hence the two access bits.
    if (std::filesystem::is_directory(MemoryFolder, ec) && ::access(MemoryFolder, W_OK | X_OK) == 0)
        return MemoryFolder;
    return std::filesystem::temp_directory_path().string();
}

std::string fileKey(const playersim::FatFileInfo& file) {
    // The first 11 bytes are the padded 8.3 name without a dot, so a file may get the key "ALPHA
    // BIN / alpha.bin". With both names in the key, a change to either one shows as a different
    // file.
    std::string key(file.shortEntry.begin(), file.shortEntry.begin() + 11);
    if (!file.longName.empty())
        key += " / " + platform::utf16ToUtf8(std::u16string(file.longName.begin(), file.longName.end()));
    return key;
}

}  // namespace

playersim::PlayerOptions sweepPlayerOptions() {
    playersim::PlayerOptions options;
    options.internal = {InternalBytes, ClusterBytes};
    options.card = {CardBytes, ClusterBytes};
    return options;
}

namespace {

testsupport::PlayerRig<>::Setup sweepSetup() {
    testsupport::PlayerRig<>::Setup setup;
    setup.options = sweepPlayerOptions();
    setup.scratchParent = scratchParent();
    setup.between = [](playersim::SimulatedPlayer& sim) -> std::unique_ptr<platform::DeviceChannel> {
        return std::make_unique<FaultPlug>(sim.channel(), sim.player());
    };
    return setup;
}

}  // namespace

// The static_cast is unchecked and holds only because sweepSetup puts a FaultPlug between the link
// and the player; the two must change together.
SweepRig::SweepRig(playersim::Memory memory_)
    : PlayerRig(sweepSetup()), memory(memory_), plug(static_cast<FaultPlug&>(between())), pc(scratchParent()) {
    selectMemory(memory);
    ui.pcFolderPath = pc.path() + "/";
}

void SweepRig::putOnPc(const std::string& name, const Bytes& bytes) const {
    testsupport::writeFileBytes(pc.file(name), bytes);
}

FileSet SweepRig::playerFiles(playersim::Memory which) {
    FileSet files;
    playersim::FatVolume& v = volume(which);
    const std::vector<playersim::FatFileInfo> list = v.list();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Bytes bytes;
        std::string error;
        // Throws rather than skipping the file, which would otherwise look like one the operation
        // had lost.
        if (!v.readFile(i, bytes, &error))
            throw std::runtime_error("cannot read a file of the player: " + error);
        files[fileKey(list[i])] = std::move(bytes);
    }
    return files;
}

FileSet SweepRig::pcFiles() const {
    FileSet files;
    for (const auto& entry : std::filesystem::directory_iterator(pc.path()))
        files[entry.path().filename().string()] = testsupport::readFileBytes(entry.path().string());
    return files;
}

// Leaves out opens and closes to match the plug's count, so with `from` taken just before an
// operation, element n - 1 is its n-th request.
std::vector<testsupport::ChannelEvent> SweepRig::requestsSince(std::size_t from) const {
    std::vector<testsupport::ChannelEvent> requests;
    for (std::size_t i = from; i < channel.events.size(); ++i)
        if (channel.events[i].kind != testsupport::ChannelEvent::Open &&
            channel.events[i].kind != testsupport::ChannelEvent::Close)
            requests.push_back(channel.events[i]);
    return requests;
}

}  // namespace faultsweep
