// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerRig.h"

#include <algorithm>
#include <stdexcept>

namespace testsupport {

namespace {

// Puts files straight onto a simulated volume, and reads or drives the recording window for the
// rig. Both writers follow one sequence: begin a file of a declared size, append its data, then
// commit. A step that fails throws with the volume's own error text, which ends the test. The list
// helpers work on the rows held by the window port, not on the volume.
constexpr std::size_t ShortNameLength = 11;
constexpr std::uint32_t ZeroPieceBytes = 65536;

playersim::FatNewFile newFile(const std::string& shortName11, const std::u16string& longName, std::uint32_t size) {
    playersim::FatNewFile file;
    // A shorter name is filled with spaces and a longer one is cut, so "A" becomes A and ten
    // spaces.
    for (std::size_t i = 0; i < ShortNameLength; ++i)
        file.shortName[i] = static_cast<std::uint8_t>(i < shortName11.size() ? shortName11[i] : ' ');
    file.longName.assign(longName.begin(), longName.end());
    file.size = size;
    return file;
}

}  // namespace

void putFileOn(playersim::FatVolume& volume, const std::string& shortName11, const std::u16string& longName,
               const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto writer = volume.beginFile(newFile(shortName11, longName, static_cast<std::uint32_t>(bytes.size())), &error);
    // The chain stops at the first failure, so commit is reached only after the whole content was
    // appended.
    if (!writer || !writer->append(bytes.data(), bytes.size(), &error) || !writer->commit(&error))
        throw std::runtime_error("cannot put a file on the player: " + error);
}

void putZeroFileOn(playersim::FatVolume& volume, const std::string& shortName11, const std::u16string& longName,
                   std::uint32_t size) {
    std::string error;
    auto writer = volume.beginFile(newFile(shortName11, longName, size), &error);
    if (!writer)
        throw std::runtime_error("cannot put a file on the player: " + error);
    // One block serves for all the pieces: 150000 bytes go out as 65536, 65536 and 18928, and a
    // size of 0 goes straight to the commit.
    const std::vector<std::uint8_t> zeros(ZeroPieceBytes, 0);
    for (std::uint32_t done = 0; done < size;) {
        const std::uint32_t part = std::min(size - done, ZeroPieceBytes);
        if (!writer->append(zeros.data(), part, &error))
            throw std::runtime_error("cannot write a file on the player: " + error);
        done += part;
    }
    if (!writer->commit(&error))
        throw std::runtime_error("cannot commit a file on the player: " + error);
}

playersim::FatVolume& memoryOf(playersim::SimulatedPlayer& sim, playersim::Memory memory) {
    playersim::FatVolume* volume = sim.player().volume(memory);
    if (!volume)
        throw std::runtime_error("no such memory in the player");
    return *volume;
}

std::vector<std::string> listedNames(const RecordingFrame& ui) {
    std::vector<std::string> names;
    names.reserve(ui.rows.size());
    for (const auto& row : ui.rows)
        names.push_back(row[0]);
    return names;
}

void selectListed(RecordingFrame& ui, const std::vector<std::string>& names) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < ui.rows.size(); ++i)
        if (std::find(names.begin(), names.end(), ui.rows[i][0]) != names.end())
            rows.push_back(static_cast<int>(i));
    // Comparing the counts finds a missing name without a second search. A name given twice but
    // listed once, or given once but listed twice, throws as well.
    if (rows.size() != names.size())
        throw std::runtime_error("a name to select is not in the player file list");
    ui.selectPlayerRows(rows);
}

// The rows, the selection and any queued answers are left alone, so a list set up before the call
// is still there for the next command.
void forgetWindowLog(RecordingFrame& ui) {
    ui.events.clear();
    ui.boxes.clear();
    ui.armCount = 0;
    ui.timerRunning = false;
    ui.lastDialogValue.clear();
}

}  // namespace testsupport
