// Cells of an added file's rows.
#include "filelist/FileRowBuilder.h"

#include "common/Conversion.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString& kChapterIndent = kChapterRowIndent;

QString Grouped(qint64 value)
{
    return InsertNumSeparators(value, QLatin1Char(' '));
}

bool HasAudio(const TVideoFileInfo& info)
{
    // Either a positive stream count or an existing first slot counts as having audio.
    return info.NumberOfAudioStreams > 0 || info.AudioStreams[0].Exists;
}

bool HasVideo(const TVideoFileInfo& info)
{
    return info.NumberOfVideoStreams > 0 || info.VideoStreams[0].Exists;
}

void FillAnalysisCells(TFileRow& row, const TAddedFileFacts& facts, const TRowTexts& texts)
{
    const TVideoFileInfo& info = facts.info;
    const TTagRec& tags = facts.tags;
    row.colDuration = info.Duration;
    row.colTagTitle = tags.Title;
    row.colTagArtist = tags.Artist;
    row.colTagAlbum = tags.Album;
    row.colTagYear = tags.Year;
    row.colTagGenre = tags.Genre;
    row.colTagTrackNo = tags.TrackNo;
    // The count is joined only when both parts are present: "3" and "12" give "3 / 12". A track
    // number without a count stays "3".
    if (!tags.TrackNo.isEmpty() && !tags.TrackCount.isEmpty())
        row.colTagTrackNo += QStringLiteral(" / ") + tags.TrackCount;
    if (HasVideo(info))
        row.colVideo = VideoSummary(info.VideoStreams[0]);
    // A file without audio keeps the default values in all of its audio cells.
    if (!HasAudio(info))
        return;
    const TAudioStreamInfo& a = info.AudioStreams[0];
    const QString codec = AudioCodecText(a);
    row.colAudioCodecID = a.CodecID;
    row.colAudioProfile = a.Profile;
    // An empty codec text leaves colAudioCodec as it was.
    if (!codec.isEmpty())
        row.colAudioCodec = codec;
    row.colAudio = AudioSummary(a, texts.channels);
    row.colAudioBitrate = a.Bitrate;
    row.colAudioChannels = a.Channels;
    row.colAudioSampling = a.SamplingRate;
    row.colAudioStreamSize = static_cast<double>(a.StreamSize);
}

// A piece of the file below its row: a chapter or a sheet's track, checked and ready.
TFileRow PieceRow(const TFileRow& fileRow, const TRowTexts& texts)
{
    TFileRow row;
    // Piece rows take colFileType 1 and start checked with the ready status, whatever the state of
    // the file row.
    row.colFileType = 1;
    row.colActive = true;
    // Both names get the kChapterRowIndent prefix, while the directory stays the file's own
    // directory.
    row.colFileName = kChapterIndent + fileRow.colFileName;
    row.colFullFileName = kChapterIndent + fileRow.colFullFileName;
    row.colDirectory = fileRow.colDirectory;
    row.colStatus = texts.ready;
    return row;
}

TFileRow ChapterRow(const TFileRow& fileRow, const TAddedFileFacts& facts, int index, const TRowTexts& texts)
{
    const TMediaChapter& ch = facts.info.Chapters[static_cast<size_t>(index)];
    TFileRow row = PieceRow(fileRow, texts);
    row.colChapterTitle = ch.Title;
    // Chapter numbers are 1-based: the slot at index 0 becomes chapter 1.
    row.colChapterNo = index + 1;
    row.colDuration = ch.DurationMs;
    row.colChapterStart = ch.StartTimeMs;
    row.colChapterEnd = ch.EndTimeMs;
    row.colSize = ChapterSizeEstimate(static_cast<double>(facts.size), facts.info.Duration, ch.DurationMs);
    return row;
}

int FrameMs(qint64 frame)
{
    // Multiplying before dividing keeps the fraction of a second in integer maths. qint64 holds
    // the product for long tracks.
    return int(frame * 1000 / kCueFramesPerSecond);
}

TFileRow CueTrackRow(const TFileRow& fileRow, const TAddedFileFacts& facts, const TCueTrack& track,
                     const TRowTexts& texts)
{
    TFileRow row = PieceRow(fileRow, texts);
    row.colChapterTitle = track.title;
    row.colChapterNo = track.number;
    row.colChapterStart = FrameMs(track.startFrame);
    // A negative end frame means the track runs to the end of the file, so the file's duration
    // ends it.
    row.colChapterEnd = track.endFrame >= 0 ? FrameMs(track.endFrame) : int(facts.info.Duration);
    // Clamping at 0 turns an end that lies before the start into a zero duration rather than a
    // negative one.
    row.colDuration = std::max(row.colChapterEnd - row.colChapterStart, 0);
    row.colSize =
        ChapterSizeEstimate(static_cast<double>(facts.size), facts.info.Duration, int(row.colDuration));
    row.cue = CueRowFacts(*facts.sheet, track);
    row.colTagTitle = track.title;
    row.colTagArtist = row.cue.performer;
    row.colTagAlbum = row.cue.album;
    row.colTagYear = row.cue.date;
    row.colTagGenre = row.cue.genre;
    // The track number is shown over the sheet's track count: track 3 of 12 gives "3 / 12".
    row.colTagTrackNo = QStringLiteral("%1 / %2").arg(track.number).arg(facts.sheet->tracks.size());
    return row;
}

} // namespace

QString AudioCodecText(const TAudioStreamInfo& audio)
{
    QString c = audio.Codec;
    const qsizetype wma = c.indexOf(QStringLiteral("(Windows Media Audio)"));
    // The 21 characters removed are the whole marker; trimmed() below then drops the space it
    // leaves behind.
    if (wma >= 0)
        c.remove(wma, 21);
    c = c.trimmed();
    const bool mpeg1Layer3 =
        c.contains(QStringLiteral("MPEG Audio - Version 1")) && audio.Profile == QStringLiteral("Layer 3");
    // Either MPEG version 1 with the profile "Layer 3", or a codec text already naming "(MP3)", is
    // shown as plain "MP3".
    if (mpeg1Layer3 || c.contains(QStringLiteral("(MP3)")))
        c = QStringLiteral("MP3");
    return c;
}

QString AudioSummary(const TAudioStreamInfo& audio, const QString& channelsLabel)
{
    QString s = AudioCodecText(audio);
    const QString bitrate = Grouped(audio.Bitrate);
    // Grouped(0) gives "0", so a zero bitrate adds no part. The bitrate mode appears only after a
    // bitrate.
    if (bitrate != QStringLiteral("0")) {
        s += QStringLiteral(", ") + bitrate + QStringLiteral(" kbit/s");
        if (!audio.BitrateMode.isEmpty())
            s += QLatin1Char(' ') + audio.BitrateMode;
    }
    if (audio.Channels != 0)
        s += QStringLiteral(", ") + channelsLabel + QLatin1Char(' ') + QString::number(audio.Channels);
    // With an empty codec the text starts with ", ". For example ", 128 kbit/s" becomes "128
    // kbit/s".
    if (s.startsWith(QStringLiteral(", ")))
        s.remove(0, 2);
    if (s.endsWith(QStringLiteral(", ")))
        s.chop(2);
    return s;
}

QString VideoSummary(const TVideoStreamInfo& video)
{
    QString s = video.Codec;
    // A negative bitrate is clamped to 0 and so treated as absent.
    const QString bitrate = Grouped(qMax(video.Bitrate, 0));
    if (bitrate != QStringLiteral("0"))
        s += QStringLiteral(", ") + bitrate + QStringLiteral(" kbit/s");
    if (video.Width > 0 && video.Height > 0)
        s += QStringLiteral(", ") + Grouped(video.Width) + QStringLiteral(" x ") + Grouped(video.Height);
    return s;
}

double ChapterSizeEstimate(double fileSize, double fileDurationMs, int chapterMs)
{
    // The estimate gives 0 when any input is missing or not positive, and also when the chapter is
    // as long as the file or longer.
    if (fileDurationMs <= 0 || chapterMs <= 0 || chapterMs >= fileDurationMs || fileSize <= 0)
        return 0;
    // Example: 1 000 000 bytes, a file of 100 000 ms and a chapter of 25 000 ms give 25 %, so the
    // estimate is 250 000, rounded half to even.
    return static_cast<double>(RoundHalfEven(fileSize * (chapterMs * 100.0 / fileDurationMs) / 100.0));
}

std::vector<TFileRow> BuildFileRows(const TAddedFileFacts& facts, const TRowTexts& texts)
{
    std::vector<TFileRow> rows;
    const QFileInfo fi(facts.fullName);
    TFileRow file;
    file.colFullFileName = facts.fullName;
    file.colFileName = fi.fileName();
    file.colDirectory = fi.path();
    file.colActive = facts.checked;
    if (facts.analysed)
        FillAnalysisCells(file, facts, texts);
    file.colSize = static_cast<double>(facts.size);
    file.colStatus = texts.ready;
    // A sheet with tracks takes precedence over the file's chapters. Its tracks become the piece
    // rows even when chapters exist.
    if (facts.sheet && !facts.sheet->tracks.isEmpty()) {
        // The whole image is listed once, unchecked: its tracks are converted.
        file.colMenu = 1;
        file.colActive = false;
        file.colChapterCount = int(facts.sheet->tracks.size());
        rows.push_back(file);
        for (const TCueTrack& track : facts.sheet->tracks)
            rows.push_back(CueTrackRow(file, facts, track, texts));
        return rows;
    }
    // The file is split only when it has a menu, splitting is asked for and it has more than one
    // chapter. A single chapter stays one row.
    const bool split = facts.info.MenuExists && facts.splitChapters && facts.info.ChapterCount > 1;
    if (split) {
        file.colMenu = 1;
        file.colActive = false; // the chapters are converted, not the whole file
        file.colChapterCount = facts.info.ChapterCount;
    }
    rows.push_back(file);
    if (!split)
        return rows;
    // Chapter rows stop at the first slot that does not exist or at kMaxChapters, so fewer rows
    // than ChapterCount can follow.
    for (int i = 0; i < kMaxChapters && facts.info.Chapters[static_cast<size_t>(i)].Exists; ++i)
        rows.push_back(ChapterRow(file, facts, i, texts));
    return rows;
}
