// Sources broken the way real recordings break, made by ffmpeg on first use in the fixtures' folder.
#pragma once

#include <QString>

struct DamagedMedia
{
    /// Makes the files on first use; fails the calling test (and returns empty names) when it cannot.
    static const DamagedMedia& Get();

    QString truncatedMp3; // 10 s MP3 whose header still counts every frame, cut after 4 s
    QString damagedFlv;   // 8 s FLV (FLV1 video, MP3 audio) with 2 KiB overwritten in the middle
    QString cleanMp3;     // the 10 s MP3 whole
    QString gappedFlv;    // 30 s FLV (FLV1 video, MP3 audio) with a sixteenth of its bytes cut out at 40 %
};
