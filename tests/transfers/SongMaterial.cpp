// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongMaterial.h"

#include "support/FileBytes.h"
#include "support/Patterned.h"
#include "support/ProgramRunner.h"

namespace transfertest {

namespace {

// Turns a program run into the error convention used here: an exit status of 0 gives an empty
// string, anything else the step's name, the status and the program's error output.
std::string failure(const testsupport::ProgramRun& run, const std::string& what) {
    return run.status == 0 ? std::string() : what + " failed (" + std::to_string(run.status) + "): " + run.err;
}

}  // namespace

std::string encodeUntaggedSong(const std::string& mp3Path, double seconds) {
    // The fixed seed makes the noise repeat from run to run, so decoded samples can be compared
    // exactly.
    const std::string noise =
        "anoisesrc=color=pink:sample_rate=44100:amplitude=0.3:seed=7:duration=" + std::to_string(seconds);
    // Metadata is dropped and both ID3v2 and ID3v1 writing are turned off, so the tests can put
    // their own tag in front and know where the song begins.
    return failure(testsupport::runProgram({"ffmpeg",
                                            "-v",
                                            "error",
                                            "-y",
                                            "-f",
                                            "lavfi",
                                            "-i",
                                            noise,
                                            "-ac",
                                            "1",
                                            "-c:a",
                                            "libmp3lame",
                                            "-b:a",
                                            "128k",
                                            "-map_metadata",
                                            "-1",
                                            "-id3v2_version",
                                            "0",
                                            "-write_id3v1",
                                            "0",
                                            "-f",
                                            "mp3",
                                            mp3Path}),
                   "ffmpeg LAME encoding");
}

std::string makeNoisePicture(const std::string& path, int width, int height, unsigned seed) {
    // The raw pixels are written beside the picture and stay there, so `path` should lie in a
    // temporary folder.
    const std::string raw = path + ".rgb";
    // Three bytes per pixel: 96 x 96 takes 27648 bytes. The cast comes first so that the product
    // is computed in std::size_t, not int.
    testsupport::writeFileBytes(raw, testsupport::patternBytes(static_cast<std::size_t>(width) * height * 3, seed));
    // Raw video has no header, so the pixel format and size must be given before the input.
    return failure(testsupport::runProgram({"ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                                            std::to_string(width) + "x" + std::to_string(height), "-i", raw,
                                            "-frames:v", "1", "-q:v", "2", path}),
                   "ffmpeg picture");
}

}  // namespace transfertest
