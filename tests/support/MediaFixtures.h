// Test media made by ffmpeg from lavfi sources, once per test executable, in a temporary folder.
#pragma once

#include <QString>

struct MediaFixtures
{
    /// Makes the files on first use; later calls return the same set. Fails the calling test
    /// (and returns an empty set) when ffmpeg is missing or a file cannot be made.
    static const MediaFixtures& Get();

    QString dir;          // folder holding every file below
    QString flvMp3;       // 4 s, h264 160x120 + mp3 mono 44100 Hz 128k
    QString flvAac;       // 4 s, h264 + aac mono 44100 Hz 96k
    QString mp4TwoAudio;  // 4 s, h264 + aac stereo (eng) + aac mono (pol)
    QString mkvChapters;  // 9 s audio (vorbis) with chapters 0-3-6-9 s
    QString mp4Chapters;  // 9 s audio (aac) with the same chapters
    QString wav;          // 3 s pcm_s16le stereo 44100 Hz
    QString mp3Tagged;    // 3 s mp3 with ID3v2 title/artist/album/track/genre/date/comment
    QString empty;        // zero bytes, .flv
    QString garbageFlv;   // random bytes, .flv
    QString truncatedFlv; // the first half of flvAac
    QString blanksName;   // copy of flvMp3 named with blanks
    QString quotesName;   // copy of flvMp3 named with quotes, $ and ;
    QString nonLatinName; // copy of flvMp3 named with Polish, Cyrillic and CJK letters

    /// Titles of the three chapters, in order (hold ":" and "\").
    static QStringList ChapterTitles();
};

/// Runs ffmpeg with the arguments (no shell); true when it exits with 0.
bool RunFfmpegForTest(const QStringList& args, QString* errorText = nullptr);
