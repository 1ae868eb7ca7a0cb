// Turning one file's analysis into its list rows: the file row and, when split, its chapter rows.
#pragma once

#include "analysis/CueSheet.h"
#include "analysis/FileRow.h"
#include "analysis/TagRec.h"
#include "analysis/VideoFileInfo.h"

#include <QString>
#include <optional>
#include <vector>

/// The language texts the rows carry.
struct TRowTexts
{
    QString ready = QStringLiteral("Ready");        // Main.Ready
    QString channels = QStringLiteral("Channels:"); // FileInfo.lblChannels
};

/// What the analysis gave for one file.
struct TAddedFileFacts
{
    QString fullName; // absolute path
    bool checked = true;
    bool analysed = false; // quick or full mode: the analysis cells are filled
    bool splitChapters = false;
    qint64 size = 0; // GetFileSizeInt
    TVideoFileInfo info;
    TTagRec tags;
    std::optional<TCueSheet> sheet; // the file is cut by this sheet's tracks, not by its chapters
};

/// The codec text of an audio stream: "(Windows Media Audio)" dropped, MPEG-1 layer 3 as "MP3".
QString AudioCodecText(const TAudioStreamInfo& audio);
/// "MP3, 128 kbit/s CBR, Channels: 2" style summary of the first audio stream.
QString AudioSummary(const TAudioStreamInfo& audio, const QString& channelsLabel);
/// "h264, 1 145 kbit/s, 1 280 x 720" style summary of the first video stream.
QString VideoSummary(const TVideoStreamInfo& video);
/// R(size x (chapter ms x 100 / file ms) / 100) when all three are usable, else 0.
double ChapterSizeEstimate(double fileSize, double fileDurationMs, int chapterMs);

/// The file row first, then one row per chapter when the file is split (more than one chapter), or
/// one row per track of its sheet.
/// colNo and colIcon are left for the list to set when it appends the rows.
std::vector<TFileRow> BuildFileRows(const TAddedFileFacts& facts, const TRowTexts& texts);
