// The file properties' values, tree and report.
#include "analysis/FileInfoView.h"

#include "common/Conversion.h"
#include "common/Strings.h"
#include "lang/AppStrings.h"
#include "lang/FormatMsg.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QChar kBlank(' ');
// How many of ffmpeg's complaints the window lists; a badly damaged file repeats the same few.
constexpr int kMaxComplaints = 8;

QString Grouped(qint64 value)
{
    return InsertNumSeparators(value, kBlank);
}

// One child per pair as "key: value", in ffprobe's order; an empty list gives a childless node.
TFileInfoNode PairsNode(const QString& title, const TFFPairList& pairs)
{
    TFileInfoNode node{title, {}};
    for (const auto& [key, value] : pairs)
        node.children.append({key + QStringLiteral(": ") + value, {}});
    return node;
}

// The first matching key wins. A missing key and an empty value both give an empty string, which
// is why HasPair is checked separately.
QString PairValue(const TFFPairList& pairs, const QString& key)
{
    for (const auto& [k, v] : pairs)
        if (k == key)
            return v;
    return {};
}

bool HasPair(const TFFPairList& pairs, const QString& key)
{
    return std::any_of(pairs.begin(), pairs.end(), [&key](const auto& pair) { return pair.first == key; });
}

// codec_type=video with codec_name=h264 gives "Stream 1 - video - h264". codec_name alone gives
// "Stream 1 -  - h264" with an empty type. Only codec_type gives "Stream 1 - video".
TFileInfoNode StreamNode(int number, const TFFStream& stream)
{
    TFileInfoNode node{QStringLiteral("Stream %1").arg(number), {}};
    if (!stream.StreamInfo.isEmpty()) {
        node.children.append(PairsNode(QStringLiteral("Info"), stream.StreamInfo));
        const QString type = PairValue(stream.StreamInfo, QStringLiteral("codec_type"));
        const QString codec = PairValue(stream.StreamInfo, QStringLiteral("codec_name"));
        const bool hasType = HasPair(stream.StreamInfo, QStringLiteral("codec_type"));
        const bool hasCodec = HasPair(stream.StreamInfo, QStringLiteral("codec_name"));
        if (hasType || hasCodec) {
            node.text += QStringLiteral(" - ") + type;
            if (hasCodec)
                node.text += QStringLiteral(" - ") + codec;
        }
    }
    if (!stream.StreamDisposition.isEmpty())
        node.children.append(PairsNode(QStringLiteral("Disposition"), stream.StreamDisposition));
    if (!stream.StreamTags.isEmpty())
        node.children.append(PairsNode(QStringLiteral("Tags"), stream.StreamTags));
    return node;
}

// No title suffix; a chapter without info or tags is a bare node.
TFileInfoNode ChapterNode(int number, const TFFChapter& chapter)
{
    TFileInfoNode node{QStringLiteral("Chapter %1").arg(number), {}};
    if (!chapter.ChapterInfo.isEmpty())
        node.children.append(PairsNode(QStringLiteral("Info"), chapter.ChapterInfo));
    if (!chapter.ChapterTags.isEmpty())
        node.children.append(PairsNode(QStringLiteral("Tags"), chapter.ChapterTags));
    return node;
}

// A text of several lines as report lines (its own line ends, whatever they are, become the report's).
QStringList TextLines(const QString& text)
{
    // The alternation tries "\r\n" first, so a CRLF counts as one break, not two.
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

QString Line(const QString& desc, const QString& value)
{
    return desc + kBlank + value;
}

} // namespace

// The size appears twice, first through GetFileSizeStr and then as the full byte count. The format
// carries FormatInfo in parentheses only when that is non-empty.
TFileInfoGeneral FileInfoGeneral(const TVideoFileInfo& info)
{
    TFileInfoGeneral g;
    const QFileInfo file(info.FileName);
    g.fileName = file.fileName();
    g.directory = QDir::toNativeSeparators(file.path());
    g.fileSize = GetFileSizeStr(info.FileSize, QStringLiteral(" bytes")) + QStringLiteral(" (") +
                 Grouped(info.FileSize) + QStringLiteral(" bytes)");
    g.duration = info.DurationStr;
    g.overallBitrate = Grouped(info.OverallBitrate) + QStringLiteral(" kbit/s");
    g.format = info.FormatInfo.isEmpty() ? info.Format
                                         : info.Format + QStringLiteral(" (") + info.FormatInfo + QChar(')');
    g.encodedApplication = info.EncodedApplication;
    g.numberOfDataStreams = QString::number(info.NumberOfDataStreams);
    g.numberOfAudioStreams = QString::number(info.NumberOfAudioStreams);
    return g;
}

// n counts from 1. Out of range, all fields stay empty. Zero bitrate, sampling rate or bits per
// sample leave those fields empty, and a stream size of "" or "0" is left out.
TFileInfoAudio FileInfoAudio(const TVideoFileInfo& info, int n)
{
    TFileInfoAudio a;
    if (n < 1 || n > info.NumberOfAudioStreams || n > kMaxAudioStreams)
        return a;
    const TAudioStreamInfo& s = info.AudioStreams[std::size_t(n - 1)];
    a.codecName = s.Codec;
    a.codec = s.CodecID.isEmpty() ? s.Codec : s.Codec + QStringLiteral(" (ID: ") + s.CodecID + QChar(')');
    a.profile = s.Profile;
    if (s.Bitrate != 0)
        a.bitrate = Grouped(s.Bitrate) + QStringLiteral(" kbit/s  ") + s.BitrateMode;
    a.channels = QString::number(s.Channels);
    if (s.SamplingRate != 0)
        a.samplingRate = Grouped(s.SamplingRate) + QStringLiteral(" Hz");
    if (s.BitsPerSample != 0)
        a.bitsPerSample = QString::number(s.BitsPerSample);
    a.samples = QStringLiteral("~ ") + Grouped(s.Frames);
    a.videoDelay = QString::number(s.VideoDelay) + QStringLiteral(" ms");
    a.language = s.Language;
    if (!s.StreamSizeStr.isEmpty() && s.StreamSizeStr != QStringLiteral("0"))
        a.streamSize = s.StreamSizeStr + QStringLiteral(" (") + QString::number(s.StreamSizeInPercent) +
                       QStringLiteral("%)");
    a.encodedLibrary = s.EncodedLibrary;
    a.streamIndex = QString::number(s.StreamIndex);
    return a;
}

// Splits at the second colon: "Stream #0:1(eng): Audio: aac" gives "Stream #0:1(eng)" and "Audio:
// aac". A line with fewer than two colons becomes details with an empty stream part.
TFileInfoStreamRow SplitStreamLine(const QString& line)
{
    const int first = line.indexOf(QChar(':'));
    const int second = first < 0 ? -1 : line.indexOf(QChar(':'), first + 1);
    if (second < 0)
        return {QString(), line};
    return {line.left(second).trimmed(), line.mid(second + 1).trimmed()};
}

// Keeps the record's order and skips entries not marked as existing.
QList<TFileInfoStreamRow> FileInfoStreamRows(const TVideoFileInfo& info)
{
    QList<TFileInfoStreamRow> rows;
    for (const TSTreamInfoStr& entry : info.StreamsStr)
        if (entry.StreamExists)
            rows.append(SplitStreamLine(entry.Str1));
    return rows;
}

// FORMAT and STREAMS roots are always present; CHAPTERS only when at least one chapter was read.
QList<TFileInfoNode> FFprobeTree(const TFFProbe& probe)
{
    QList<TFileInfoNode> roots;
    TFileInfoNode format{QStringLiteral("FORMAT"), {}};
    const TFFFormat& f = probe.Format();
    if (!f.FormatInfo.isEmpty()) {
        format.children.append(PairsNode(QStringLiteral("Info"), f.FormatInfo));
        if (HasPair(f.FormatInfo, QStringLiteral("format_name")))
            format.text += QStringLiteral(" - ") + PairValue(f.FormatInfo, QStringLiteral("format_name"));
    }
    if (!f.FormatTags.isEmpty())
        format.children.append(PairsNode(QStringLiteral("Tags"), f.FormatTags));
    roots.append(format);

    const std::vector<TFFStream>& streams = probe.Streams().Items;
    TFileInfoNode streamsNode{QStringLiteral("STREAMS (%1)").arg(streams.size()), {}};
    for (std::size_t i = 0; i < streams.size(); ++i)
        streamsNode.children.append(StreamNode(int(i) + 1, streams[i]));
    roots.append(streamsNode);

    const std::vector<TFFChapter>& chapters = probe.Chapters().Items;
    if (chapters.empty())
        return roots;
    TFileInfoNode chaptersNode{QStringLiteral("CHAPTERS %1").arg(chapters.size()), {}};
    for (std::size_t i = 0; i < chapters.size(); ++i)
        chaptersNode.children.append(ChapterNode(int(i) + 1, chapters[i]));
    roots.append(chaptersNode);
    return roots;
}

// An absent banner means ffmpeg could not start and adds no ffmpeg lines. A present banner yields
// up to kMaxComplaints distinct reader complaints, plus an open failure when no "Input #" line
// appears.
QStringList FileReadProblems(const std::optional<QStringList>& banner, bool mediaInfoRead, bool ffprobeRead,
                             const TFileInfoModuleStrings& texts)
{
    QStringList problems;
    if (banner) {
        // "[flv @ 0x55d0c8] Packet mismatch": the reader's complaint, without its address.
        static const QRegularExpression complaint(QStringLiteral("^\\[(\\S+) @ 0x[0-9a-fA-F]+\\]\\s*(.+)$"));
        const bool opened = std::any_of(banner->begin(), banner->end(), [](const QString& line) {
            return line.trimmed().startsWith(QStringLiteral("Input #"));
        });
        for (const QString& line : *banner) {
            const QRegularExpressionMatch m = complaint.match(line.trimmed());
            const QString found = QStringLiteral("ffmpeg: [%1] %2").arg(m.captured(1), m.captured(2));
            // Duplicates are rejected before the limit is checked, so the limit counts distinct
            // complaints.
            if (m.hasMatch() && !problems.contains(found) && problems.size() < kMaxComplaints)
                problems << found;
        }
        QString reason;
        // Keeps the last non-blank line, where ffmpeg's open error stands.
        for (const QString& line : *banner)
            if (!line.trimmed().isEmpty())
                reason = line.trimmed();
        if (!opened && !reason.isEmpty()) {
            // ffmpeg names the file before its reason: "/path/name.flv: Invalid data found ...".
            const int colon = reason.lastIndexOf(QStringLiteral(": "));
            if (colon >= 0)
                reason = reason.mid(colon + 2);
            problems << QStringLiteral("ffmpeg: ") + reason;
        }
    }
    if (!mediaInfoRead)
        problems << FormatMsg(texts.NotReadBy, QStringLiteral("MediaInfo"));
    if (!ffprobeRead)
        problems << FormatMsg(texts.NotReadBy, QStringLiteral("ffprobe"));
    return problems;
}

QString FileInfoReport(const TFileInfoReportInput& input, const TFileInfoModuleStrings& t)
{
    const TVideoFileInfo& info = input.info;
    // A 71-dash line separates the report's sections.
    const QString sep(71, QChar('-'));
    const QString bytes = QStringLiteral(" bytes");
    const TFileInfoGeneral g = FileInfoGeneral(info);
    QStringList lines{FormatMsg(t.Report_Info, input.programTitle),
                      input.homePage,
                      QString(),
                      t.Report_File + kBlank + QDir::toNativeSeparators(info.FileName),
                      QString(),
                      sep,
                      t.Report_GeneralInfo,
                      QString(),
                      Line(t.lblFileSize, Grouped(info.FileSize) + bytes + QStringLiteral(" (") +
                                              GetFileSizeStr(info.FileSize, bytes) + QChar(')'))};
    // Written as eight upper-case hex digits with leading zeros, e.g. 0x1a2b gives "$00001A2B".
    if (input.crc)
        lines << QStringLiteral("CRC32: $") +
                     QStringLiteral("%1").arg(*input.crc, 8, 16, QChar('0')).toUpper();
    lines << Line(t.lblDuration, g.duration) << Line(t.lblOverallBitrate, g.overallBitrate)
          << Line(t.lblFormat, g.format) << Line(t.lblEncodedApplication, g.encodedApplication)
          << Line(t.lblNumberOfDataStreams, g.numberOfDataStreams)
          << Line(t.lblNumberOfAudioStreams, g.numberOfAudioStreams);

    // Limited to kMaxAudioStreams, since FileInfoAudio returns empty fields for streams beyond the
    // stored entries.
    const int audioStreams = std::min<int>(info.NumberOfAudioStreams, kMaxAudioStreams);
    for (int k = 1; k <= audioStreams; ++k) {
        const TFileInfoAudio a = FileInfoAudio(info, k);
        lines << QString() << sep << t.Report_AudioStream + kBlank + QString::number(k);
        // The frames label is joined without Line's blank, so its text runs straight into "~ " and
        // the count.
        lines << Line(t.lblAudioCodec, a.codecName) << Line(t.lblAudioProfile, a.profile)
              << Line(t.lblAudioBitrate, a.bitrate) << Line(t.lblChannels, a.channels)
              << Line(t.lblSamplingRate, a.samplingRate) << Line(t.lblBitsPerSample, a.bitsPerSample)
              << t.lblAudioFrames + a.samples << Line(t.lblVideoDelay, a.videoDelay)
              << Line(t.lblAudioLanguage, a.language) << Line(t.lblAudioStreamSize, a.streamSize)
              << Line(t.lblAudioEncodedLibrary, a.encodedLibrary)
              << Line(t.lblAudioStreamIndex, a.streamIndex);
    }

    const QList<TFileInfoStreamRow> rows = FileInfoStreamRows(info);
    if (!rows.isEmpty()) {
        // Each of ffmpeg's stream lines gets a row number from 1, then stream and details split at
        // the second colon.
        lines << QString() << sep << t.Report_DataStreams + QStringLiteral("   (FFmpeg)");
        for (int r = 0; r < rows.size(); ++r)
            lines << QStringLiteral("  ") + PadLeft(QString::number(r + 1), 2, kBlank) +
                         QStringLiteral(": ") + rows[r].stream + QStringLiteral(" - ") + rows[r].details;
    }
    const QString mediaInfo = info.MediaInfoFull.trimmed();
    if (!mediaInfo.isEmpty())
        lines << QString() << sep << QStringLiteral("MediaInfo") << QString() << TextLines(mediaInfo);
    if (!input.ffprobeText.isEmpty())
        lines << QString() << sep << QStringLiteral("FFprobe") << QString() << TextLines(input.ffprobeText);
    // The tools section is always written, even for an empty tools report.
    lines << QString() << sep << QStringLiteral("TOOLS INFO") << QString() << TextLines(input.toolsReport);
    // The whole report uses CRLF, including the lines TextLines split from MediaInfo's and
    // ffprobe's texts.
    return lines.join(QStringLiteral("\r\n"));
}
