// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real parts of the tagged-song tests, made by ffmpeg: an MP3 encoded by LAME without
// any tag, and pictures of noise (JPEG or PNG) as large as real cover art. Each returns the
// text of a failure, or empty; a missing ffmpeg is a failure.

#include <string>

namespace transfertest {

// `seconds` of pink noise (always the same) at 128 kbit/s, mono, 44100 Hz.
std::string encodeUntaggedSong(const std::string& mp3Path, double seconds);

// A `width` x `height` picture of patterned noise, JPEG or PNG by the path's ending.
std::string makeNoisePicture(const std::string& path, int width, int height, unsigned seed);

}  // namespace transfertest
