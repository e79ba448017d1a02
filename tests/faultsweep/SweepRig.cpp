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

constexpr std::uint64_t InternalBytes = 8u << 20;
constexpr std::uint64_t CardBytes = 4u << 20;
constexpr std::uint32_t ClusterBytes = 4096;
constexpr const char* MemoryFolder = "/dev/shm";

// Where the rig's folders go: in memory when the system has such a folder.
std::string scratchParent() {
    std::error_code ec;
    if (std::filesystem::is_directory(MemoryFolder, ec) && ::access(MemoryFolder, W_OK | X_OK) == 0)
        return MemoryFolder;
    return std::filesystem::temp_directory_path().string();
}

std::string fileKey(const playersim::FatFileInfo& file) {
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

Bytes patterned(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    std::uint32_t x = seed * 2654435761u + 12345u;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

SweepRig::SweepRig(playersim::Memory memory_)
    : memory(memory_),
      playerDir(scratchParent()),
      pc(scratchParent()),
      sim(playerDir.path(), sweepPlayerOptions(), clock),
      plug(sim.channel(), sim.player()),
      channel(plug),
      ui(clock),
      link(channel, [this] { ui.armPollTimer(); }),
      frame(link, ui, platform::EnglishLanguageId) {
    link.f_internal = memory == playersim::Memory::Internal ? playerlink::InternalMemorySelected : playerlink::CardSelected;
    ui.pcFolderPath = pc.path() + "/";
}

SweepRig::~SweepRig() = default;

playersim::FatVolume& SweepRig::volume(playersim::Memory which) {
    playersim::FatVolume* v = sim.player().volume(which);
    if (!v)
        throw std::runtime_error("no such memory in the player");
    return *v;
}

void SweepRig::putOnPlayer(playersim::Memory which, const std::string& shortName11, const std::u16string& longName,
                           const Bytes& bytes) {
    playersim::FatNewFile file;
    for (std::size_t i = 0; i < file.shortName.size(); ++i)
        file.shortName[i] = static_cast<std::uint8_t>(i < shortName11.size() ? shortName11[i] : ' ');
    file.longName.assign(longName.begin(), longName.end());
    file.size = static_cast<std::uint32_t>(bytes.size());
    std::string error;
    auto writer = volume(which).beginFile(file, &error);
    if (!writer || !writer->append(bytes.data(), bytes.size(), &error) || !writer->commit(&error))
        throw std::runtime_error("cannot put a file on the player: " + error);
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

std::vector<std::string> SweepRig::rowNames() const {
    std::vector<std::string> names;
    for (const auto& row : ui.rows)
        names.push_back(row[0]);
    return names;
}

void SweepRig::selectRows(const std::vector<std::string>& names) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < ui.rows.size(); ++i)
        if (std::find(names.begin(), names.end(), ui.rows[i][0]) != names.end())
            rows.push_back(static_cast<int>(i));
    ui.selectPlayerRows(rows);
}

void SweepRig::clearWindowLog() {
    ui.events.clear();
    ui.boxes.clear();
    ui.armCount = 0;
    ui.timerRunning = false;
    ui.lastDialogValue.clear();
}

std::vector<testsupport::ChannelEvent> SweepRig::requestsSince(std::size_t from) const {
    std::vector<testsupport::ChannelEvent> requests;
    for (std::size_t i = from; i < channel.events.size(); ++i)
        if (channel.events[i].kind != testsupport::ChannelEvent::Open &&
            channel.events[i].kind != testsupport::ChannelEvent::Close)
            requests.push_back(channel.events[i]);
    return requests;
}

}  // namespace faultsweep
