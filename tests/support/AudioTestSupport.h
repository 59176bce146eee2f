#pragma once
// Sound tests play through SDL's disk driver, which writes what the device would hear to a file.
#include <cstdint>
#include <string>
#include <vector>

namespace PlumeTest
{

/// A mono 16-bit WAV at 44.1 kHz: a square wave of period 100 samples at `amplitude`.
std::vector<uint8_t> SquareWav(int samples, int16_t amplitude);

/// Points the disk driver at `path` (emptied first), one millisecond per buffer so that tests
/// stay short without an unbounded file.
void UseDiskAudioFile(const std::string& path);

/// What the disk driver wrote: interleaved 16-bit stereo frames.
std::vector<int16_t> ReadDiskAudio(const std::string& path);

/// The loudest sample in `samples`.
int PeakOf(const std::vector<int16_t>& samples);

} // namespace PlumeTest
