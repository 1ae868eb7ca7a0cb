// The settings of a run as setting parameters: the reverse of SettingOptions, field by field.
#include "app/SettingArgs.h"

#include "job/Loudness.h"
#include "job/OutputFormats.h"

namespace {

// "on" and "off" are among the words SettingOptions accepts for a switch.
QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The language's Auto text becomes the word "auto", which the option parser turns back into the
// Auto text of the settings it applies to. Any other item is trimmed so it matches a list entry
// exactly.
QString ListValue(const QString& text, const QString& autoText)
{
    return IsAutoText(text, autoText) ? QStringLiteral("auto") : text.trimmed();
}

// Seventeen significant digits let the text read back as the same double; -1.5 gives "-1.5" with
// no trailing zeros.
QString Decimal(double value)
{
    return QString::number(value, 'g', 17);
}

// TotalMs is split into H:MM:SS.mmm. For example, 3723004 ms gives 1 hour, 3723004/60000=62 → 2
// minutes, 3723 % 60 = 3 seconds and 4 ms, so "1:02:03.004". ParseRangeTime reads this form back.
QString RangeValue(const TimeRangePoint& point)
{
    if (!point.enabled)
        return QStringLiteral("off");
    const int total = point.TotalMs();
    return QStringLiteral("%1:%2:%3.%4")
        .arg(total / 3600000)
        .arg(total / 60000 % 60, 2, 10, QChar('0'))
        .arg(total / 1000 % 60, 2, 10, QChar('0'))
        .arg(total % 1000, 3, 10, QChar('0'));
}

// The first item of AudioChannelsItems gives "1", and any other text, including one not in the
// list, gives "2". The parser maps "1" and "2" back to items 0 and 1.
QString ChannelsValue(const QString& text, const QString& autoText)
{
    if (IsAutoText(text, autoText))
        return QStringLiteral("auto");
    return AudioChannelsItems().indexOf(text.trimmed()) == 0 ? QStringLiteral("1") : QStringLiteral("2");
}

// Tag mode indices 0, 1 and 2 give copy, add and none. QStringList::value gives an empty word for
// an index outside the list. A field is written when the mode writes every field or its override
// flag is set. The cover is written only when it is not empty, because the parser refuses an empty
// cover value.
void AddTagArgs(QStringList& args, const TagSettings& t)
{
    static const QStringList kModes{QStringLiteral("copy"), QStringLiteral("add"), QStringLiteral("none")};
    args << QStringLiteral("-tags=") + kModes.value(t.tagMode);
    const bool all = t.tagMode == kTagAddCustom;
    const auto field = [&](const char* name, TTagOverride flag, const QString& value) {
        if (all || (t.overrides & flag))
            args << QStringLiteral("-%1=").arg(QLatin1String(name)) + value;
    };
    field("title", toTitle, t.title);
    field("artist", toArtist, t.artist);
    field("album", toAlbum, t.album);
    field("year", toYear, t.year);
    field("genre", toGenre, t.genre);
    field("comment", toComment, t.comment);
    if (!t.coverFile.isEmpty())
        field("cover", toCover, t.coverFile);
    field("trackno", toTrackNo, t.trackNo);
    field("tracks", toTrackCount, t.trackCount);
    static const QStringList kMp3Tags{QStringLiteral("id3v1"), QStringLiteral("id3v2"),
                                      QStringLiteral("both")};
    static const QStringList kAacTags{QStringLiteral("ape"), QStringLiteral("id3"), QStringLiteral("both")};
    args << QStringLiteral("-autonumber=") + OnOff(t.autoNumbering)
         << QStringLiteral("-encoderinfo=") + OnOff(t.addEncoderInfo)
         << QStringLiteral("-mp3tags=") + kMp3Tags.value(t.mp3TagsToWrite)
         << QStringLiteral("-aactags=") + kAacTags.value(t.aacTagsToWrite);
}

} // namespace

// The preset index mirrors the parser's word list: 0 is "insane", and n above 0 is "v(n-1)", so 1
// gives "v0" and 11 gives "v9". Audio track 0 means auto, an empty language list means none, and
// an empty CUE code page means the system's.
QStringList SettingArgs(const RunSettings& settings, const QString& autoText)
{
    static const QStringList kModes{QStringLiteral("cbr"), QStringLiteral("abr"), QStringLiteral("vbr")};
    const EncoderSettings& e = settings.encoder;
    QStringList args{
        QStringLiteral("-format=") + FormatRow(e.outputFormat).word,
        QStringLiteral("-bitratemode=") + kModes.value(e.bitrateMode),
        QStringLiteral("-bitrate=") + ListValue(e.audioBitrate, autoText),
        QStringLiteral("-preset=") +
            (e.lamePreset == 0 ? QStringLiteral("insane") : QStringLiteral("v%1").arg(e.lamePreset - 1)),
        QStringLiteral("-opusbitrate=%1").arg(e.opusBitrate),
        QStringLiteral("-aacbitrate=%1").arg(e.aacBitrate),
        QStringLiteral("-flaclevel=%1").arg(e.flacLevel),
        QStringLiteral("-vorbisquality=%1").arg(e.vorbisQuality),
        QStringLiteral("-sampling=") + ListValue(e.audioSampling, autoText),
        QStringLiteral("-channels=") + ChannelsValue(e.audioChannels, autoText),
        QStringLiteral("-volume=%1").arg(e.volume),
        QStringLiteral("-loudness=") + LoudnessModeWords().value(e.loudness),
        QStringLiteral("-lufs=") + Decimal(e.loudnessTarget),
        QStringLiteral("-truepeak=") + Decimal(e.truePeak),
        QStringLiteral("-albumgain=") + OnOff(e.albumGain),
        QStringLiteral("-audiotrack=") +
            (e.audioTrackNo == 0 ? QStringLiteral("auto") : QString::number(e.audioTrackNo)),
        QStringLiteral("-downmix=") + DownmixWords().value(e.downmix),
        QStringLiteral("-tracklang=") +
            (e.trackLanguages.isEmpty() ? QStringLiteral("none") : e.trackLanguages.join(QChar(','))),
        QStringLiteral("-start=") + RangeValue(e.timeStart),
        QStringLiteral("-end=") + RangeValue(e.timeEnd),
        QStringLiteral("-splitchapters=") + OnOff(settings.splitChapters),
        QStringLiteral("-cueencoding=") +
            (settings.cueEncoding.isEmpty() ? QStringLiteral("system") : settings.cueEncoding),
    };
    // The tag options come last, as in the option table and in -help.
    AddTagArgs(args, settings.tags);
    return args;
}
