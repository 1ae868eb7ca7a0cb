// A CUE sheet read by libcue: the one file it describes and its tracks with their texts and ranges.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

/// The extension of a sheet's file name, upper case with its dot.
inline constexpr char kCueSheetExt[] = ".CUE";

/// CUE positions count frames of 1/75 s, as CDs do.
inline constexpr int kCueFramesPerSecond = 75;

/// One track of a sheet. Its range runs from its INDEX 01 to the next track's INDEX 01, so a pregap
/// (INDEX 00) belongs to the track before, as most rippers cut it.
struct TCueTrack
{
    int number = 0; // from 1, in sheet order
    QString title;
    QString performer;
    QString songwriter;
    qint64 startFrame = 0; // INDEX 01 in the file
    qint64 endFrame = -1;  // the next track's INDEX 01; -1: to the end of the file

    bool operator==(const TCueTrack&) const = default;
};

/// What a sheet says of its album and tracks.
struct TCueSheet
{
    QString file; // the FILE it names, as written
    QString albumTitle;
    QString albumPerformer;
    QString date;  // REM DATE
    QString genre; // REM GENRE
    int disc = 0;  // REM DISCNUMBER, 0 none
    int discs = 0; // REM TOTALDISCS, 0 none
    QList<TCueTrack> tracks;

    bool operator==(const TCueSheet&) const = default;
};

/// What a track row of a sheet carries beyond a chapter row's cells: its exact range and the texts
/// its output's tags get. startFrame -1: not a sheet's track.
struct TCueRowFacts
{
    qint64 startFrame = -1;
    qint64 endFrame = -1; // -1: to the end of the file
    QString performer;    // the track's, else the album's
    QString songwriter;
    QString album;
    QString date;
    QString genre;
    int disc = 0;
    int discs = 0;

    bool operator==(const TCueRowFacts&) const = default;
};

/// The sheet's bytes as text: UTF-8 (with or without a byte-order mark) when they are valid UTF-8,
/// else decoded from the named code page ("windows-1250"; empty: the system's). None when the code
/// page is unknown.
std::optional<QString> CueSheetText(const QByteArray& bytes, const QString& encoding);
/// The sheet read from its bytes. None, with *error set (never empty), when libcue cannot read it,
/// it has no tracks, or its tracks name more than one file or none.
std::optional<TCueSheet> ParseCueSheet(const QByteArray& bytes, const QString& encoding, QString* error);
/// Whether a name is a sheet's (".cue", any case).
bool IsCueSheetName(const QString& fileName);
/// A sheet file read, its FILE made the absolute path of the file beside it. None, with *error set,
/// when the sheet cannot be read, cannot be cut, or its file is not there.
std::optional<TCueSheet> ReadCueSheetFile(const QString& sheetPath, const QString& encoding, QString* error);
/// The sheet that cuts a media file: a sheet beside it ("album.cue" or "album.flac.cue") naming it,
/// else one embedded in its CUESHEET tag. None when it has neither (or they cannot be read).
std::optional<TCueSheet> SheetForMediaFile(const QString& mediaPath, const QString& encoding);

/// The row facts of one track of the sheet.
TCueRowFacts CueRowFacts(const TCueSheet& sheet, const TCueTrack& track);
/// Frames to samples at a rate: exact for every rate that is a multiple of 75 (44100, 48000, 96000).
qint64 CueFramesToSamples(qint64 frames, int sampleRate);
