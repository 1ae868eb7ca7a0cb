// Time texts for the file list, the progress window and the ffmpeg time arguments.
#pragma once

#include <QString>

int SecToMs(int seconds);
/// "65.432" (width 0) or "0065.432" (width 4): seconds padded to the width, then 3 ms digits.
QString MsToSecStr(int ms, int width);
/// "HH:MM:SS" with the seconds rounded (carried into minutes/hours) or "HH:MM:SS.mmm";
/// "00:00:00[.000]" for 0 and negative values.
QString MsToTimeStr(int ms, bool withoutMs);
/// "HH:MM:SS" with the seconds truncated.
QString SecToTimeStr(int seconds);
