// Small encoder value rules: the volume factor text, the MP3 bitrate ladder, codec to file extension.
#pragma once

#include <QString>

/// percent * 0.01 with exactly two decimals and a point, whatever the locale: 150 -> "1.50".
QString VolumeToStr(int percent);
/// Raises b (as a 16-bit unsigned value) to the next MP3 bitrate (32 ... 320, then 384 to 1472 in
/// steps of 64; above that the default), then clamps by the original b to minimum/maximum.
int SnapMp3Bitrate(int bitrate, int def, int minimum, int maximum);
/// File extension (without dot) for an audio codec name; the default when no rule matches.
QString CodecToExt(const QString& codec, const QString& def);
