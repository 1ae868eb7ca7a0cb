// Encoder profile files: the encoder settings stored as [AUDIO] and [ADDITIONAL] of an INI file.
#include "profiles/Profile.h"

#include "common/Conversion.h"
#include "common/FileReplace.h"
#include "common/IniFile.h"
#include "common/IniMerge.h"
#include "job/AudioTrackChoice.h"
#include "job/Loudness.h"
#include "job/OutputFormats.h"

#include <QFileInfo>
#include <array>

namespace {

const QString kMain = QStringLiteral("MAIN");
const QString kAudio = QStringLiteral("AUDIO");
const QString kAdditional = QStringLiteral("ADDITIONAL");

// Bitrate modes are stored as integers, and only 0 to 2 are accepted on reading; any other number
// becomes bmPreset.
constexpr int kBitrateModeCount = 3;
constexpr TMP3BitrateMode kBitrateModeFallback = bmPreset;
// LAME presets 0 to 10 are accepted; any other stored number becomes kDefaultLamePreset.
constexpr int kLamePresetCount = 11;
// Upper bounds that ReadPoint clamps to. Minutes and seconds allow 60 itself, so a stored 75 reads
// as 60 and a stored -5 reads as 0.
constexpr int kMaxTimeHours = 10;
constexpr int kMaxTimeMinutes = 60;
constexpr int kMaxTimeSeconds = 60;
constexpr int kMaxTimeMs = 999;

QString OutputFormatWord(TOutputFormat outputFormat)
{
    return QLatin1String(FormatRow(outputFormat).storedWord);
}

// A word this version does not know (one of a later version) reads as MP3.
TOutputFormat OutputFormatFromWord(const QString& word)
{
    const OutputFormatRow* row = FormatRowForStoredWord(word);
    return row ? row->format : kOutputFormatMp3;
}

// The trimmed text when it is a whole number, else the fallback that stands for Auto.
QString NumberOr(const QString& text, const QString& fallback)
{
    const QString t = text.trimmed();
    // For example, " 192 " is stored as "192", while "Auto" or "" is stored as the fallback: empty
    // for the bitrate, "0" for the sampling.
    return IsValidInt(t) ? t : fallback;
}

// A whole number selects the list item that shows it; anything else (or a number the list lacks)
// selects Auto.
QString ListItemOrAuto(const QString& text, const QStringList& items, const QString& autoText)
{
    int n = 0;
    // A text that is not a whole number, such as the Auto text, gives Auto without searching the
    // list.
    if (!TryStrToInt(text, n))
        return autoText;
    // The number is rebuilt with QString::number, so the list is searched with the number's own
    // digits. A sampling saved as "0" by NumberOr selects Auto unless the list has an item "0".
    const QString item = QString::number(n);
    return items.contains(item) ? item : autoText;
}

void WritePoint(IniFile& ini, const QString& prefix, const TimeRangePoint& p)
{
    // Five keys per point, all in [ADDITIONAL]: the prefix alone for the on/off flag, then prefix
    // plus H, M, S and Ms, for example TimeStartMs.
    ini.WriteBool(kAdditional, prefix, p.enabled);
    ini.WriteInteger(kAdditional, prefix + "H", p.hours);
    ini.WriteInteger(kAdditional, prefix + "M", p.minutes);
    ini.WriteInteger(kAdditional, prefix + "S", p.seconds);
    ini.WriteInteger(kAdditional, prefix + "Ms", p.ms);
}

void ReadPoint(const IniFile& ini, const QString& prefix, TimeRangePoint& p)
{
    // The point's current values are the defaults, so a missing key keeps that field unchanged.
    p.enabled = ini.ReadBool(kAdditional, prefix, p.enabled);
    p.hours = ClampInt(ini.ReadInteger(kAdditional, prefix + "H", p.hours), 0, kMaxTimeHours);
    p.minutes = ClampInt(ini.ReadInteger(kAdditional, prefix + "M", p.minutes), 0, kMaxTimeMinutes);
    p.seconds = ClampInt(ini.ReadInteger(kAdditional, prefix + "S", p.seconds), 0, kMaxTimeSeconds);
    p.ms = ClampInt(ini.ReadInteger(kAdditional, prefix + "Ms", p.ms), 0, kMaxTimeMs);
}

QString ChannelsTextForIndex(int index, const QString& autoText)
{
    // Index 0 gives Auto and index k from 1 upwards gives items[k - 1], so 2 selects the second
    // item. The -1 that AudioChannelsIndex stores for an unknown text, or a number past the list,
    // gives the empty text.
    if (index == 0)
        return autoText;
    const QStringList items = AudioChannelsItems();
    // No item selected: the argument builder reads an empty text as Auto.
    return index >= 1 && index <= items.size() ? items[index - 1] : QString();
}

} // namespace

int AudioChannelsIndex(const EncoderSettings& settings)
{
    if (IsAutoText(settings.audioChannels, settings.autoText))
        return 0;
    // Shifted by one so that 0 stays free for Auto.
    const int i = int(AudioChannelsItems().indexOf(settings.audioChannels));
    return i < 0 ? -1 : i + 1;
}

IniFile ProfileKeys(const EncoderSettings& settings)
{
    // A fresh in-memory INI. SaveProfile merges it into the file, and callers keep it as the
    // `since` snapshot to compare against later.
    IniFile ini;
    ini.WriteString(kMain, QStringLiteral("AppName"), kProfileAppName);
    ini.WriteString(kMain, QStringLiteral("AppVer"), kProfileAppVer);
    ini.WriteString(kAudio, QStringLiteral("OutputFormat"), OutputFormatWord(settings.outputFormat));
    // A bitrate that is not a number (Auto) is written as an empty value, and the sampling as "0".
    // LoadProfile turns both back into Auto.
    ini.WriteString(kAudio, QStringLiteral("AudioBitrate"), NumberOr(settings.audioBitrate, QString()));
    ini.WriteInteger(kAudio, QStringLiteral("AudioBitrateMode"), settings.bitrateMode);
    ini.WriteInteger(kAudio, QStringLiteral("LamePreset"), settings.lamePreset);
    ini.WriteString(kAudio, QStringLiteral("AudioSampling"),
                    NumberOr(settings.audioSampling, QStringLiteral("0")));
    ini.WriteInteger(kAudio, QStringLiteral("AudioChannels"), AudioChannelsIndex(settings));
    ini.WriteInteger(kAudio, QStringLiteral("Volume"), settings.volume);
    WritePoint(ini, QStringLiteral("TimeStart"), settings.timeStart);
    WritePoint(ini, QStringLiteral("TimeEnd"), settings.timeEnd);
    // Only formats with a quality row have a key. The value comes through the member pointer
    // `field`, so each format writes the EncoderSettings member it names.
    for (const OutputFormatRow& row : OutputFormatRows())
        if (const FormatQuality* q = row.quality)
            ini.WriteInteger(kAudio, QLatin1String(q->profileKey), settings.*q->field);
    // Stored as the mode's word, not its number, so LoadProfile finds it by text.
    ini.WriteString(kAudio, QStringLiteral("Loudness"), LoudnessModeWords().at(settings.loudness));
    ini.WriteString(kAudio, QStringLiteral("LoudnessTarget"), QString::number(settings.loudnessTarget));
    ini.WriteString(kAudio, QStringLiteral("TruePeak"), QString::number(settings.truePeak));
    ini.WriteBool(kAudio, QStringLiteral("AlbumGain"), settings.albumGain);
    ini.WriteString(kAudio, QStringLiteral("Downmix"), DownmixWords().at(settings.downmix));
    ini.WriteString(kAudio, QStringLiteral("TrackLanguages"), settings.trackLanguages.join(QChar(',')));
    return ini;
}

bool SaveProfile(const QString& presetFile, const EncoderSettings& settings, const IniFile* since)
{
    // Other sections and keys of an existing profile (its display name, colours, ...) stay.
    IniFile ini = IniFile::Load(presetFile);
    WriteChangedKeys(ini, ProfileKeys(settings), since);
    // The result is WriteFileReplacing's result, so a failed write gives false.
    return WriteFileReplacing(presetFile, ini.ToText().toUtf8());
}

bool ProfileHasSettings(const QString& presetFile)
{
    // Checked before loading, so a missing path or a folder gives false without a read attempt.
    if (!QFileInfo(presetFile).isFile())
        return false;
    bool ok = false;
    const IniFile ini = IniFile::Load(presetFile, &ok);
    return ok && (ini.HasSection(kAudio) || ini.HasSection(kAdditional));
}

bool LoadProfile(const QString& presetFile, EncoderSettings& s)
{
    // Returns before touching the settings, which is why a missing file leaves them as they were.
    if (!QFileInfo(presetFile).isFile())
        return false;
    bool ok = false;
    const IniFile ini = IniFile::Load(presetFile, &ok);
    if (!ok)
        return false;

    // Unlike the other keys, no current value is passed as the default here, so a profile without
    // this key resets the format instead of keeping it.
    s.outputFormat = OutputFormatFromWord(ini.ReadString(kAudio, QStringLiteral("OutputFormat")));
    s.audioBitrate = ListItemOrAuto(ini.ReadString(kAudio, QStringLiteral("AudioBitrate"), s.audioBitrate),
                                    AudioBitrateItems(), s.autoText);
    // The current mode is the default, so a missing key keeps it. A present key is still
    // range-checked before the cast to the enum.
    const int mode = ini.ReadInteger(kAudio, QStringLiteral("AudioBitrateMode"), s.bitrateMode);
    s.bitrateMode =
        mode >= 0 && mode < kBitrateModeCount ? static_cast<TMP3BitrateMode>(mode) : kBitrateModeFallback;
    const int preset = ini.ReadInteger(kAudio, QStringLiteral("LamePreset"), s.lamePreset);
    s.lamePreset = preset >= 0 && preset < kLamePresetCount ? preset : kDefaultLamePreset;
    s.audioSampling = ListItemOrAuto(ini.ReadString(kAudio, QStringLiteral("AudioSampling"), s.audioSampling),
                                     AudioSamplingItems(), s.autoText);
    // The current channels text, turned into its index, serves as the default, so a missing key
    // gives the same text back. This holds only when that text is Auto or a list item.
    s.audioChannels = ChannelsTextForIndex(
        ini.ReadInteger(kAudio, QStringLiteral("AudioChannels"), AudioChannelsIndex(s)), s.autoText);
    // The volume bar cannot go below its minimum, so a negative or zero value lands there.
    s.volume = ClampInt(ini.ReadInteger(kAudio, QStringLiteral("Volume"), s.volume), kMinVolume, kMaxVolume);
    ReadPoint(ini, QStringLiteral("TimeStart"), s.timeStart);
    ReadPoint(ini, QStringLiteral("TimeEnd"), s.timeEnd);
    // Keys of the added formats: a profile written before them leaves these values as they are.
    for (const OutputFormatRow& row : OutputFormatRows()) {
        const FormatQuality* q = row.quality;
        if (!q)
            continue;
        const int v = ini.ReadInteger(kAudio, QLatin1String(q->profileKey), s.*q->field);
        // Unlike most keys, an out-of-range value becomes the format's defaultValue, not the
        // current value.
        s.*q->field = v >= q->minimum && v <= q->maximum ? v : q->defaultValue;
    }
    const QStringList loudnessWords = LoudnessModeWords();
    // The stored word is lowercased before the lookup. An unknown word gives kLoudnessOff rather
    // than keeping the current mode.
    const qsizetype loudness = loudnessWords.indexOf(
        ini.ReadString(kAudio, QStringLiteral("Loudness"), loudnessWords.at(s.loudness)).toLower());
    s.loudness = loudness >= 0 ? TLoudnessMode(loudness) : kLoudnessOff;
    const auto decimal = [&ini](const char* key, double current, double low, double high) {
        bool ok = false;
        const double v = ini.ReadString(kAudio, QLatin1String(key), QString::number(current)).toDouble(&ok);
        return ok && v >= low && v <= high ? v : current;
    };
    s.loudnessTarget = decimal("LoudnessTarget", s.loudnessTarget, kMinLoudnessTarget, kMaxLoudnessTarget);
    s.truePeak = decimal("TruePeak", s.truePeak, kMinTruePeak, kMaxTruePeak);
    s.albumGain = ini.ReadBool(kAudio, QStringLiteral("AlbumGain"), s.albumGain);
    const qsizetype downmix = DownmixWords().indexOf(
        ini.ReadString(kAudio, QStringLiteral("Downmix"), DownmixWords().at(s.downmix)).trimmed().toLower());
    s.downmix = downmix >= 0 ? TDownmix(downmix) : kDownmixDefault;
    const std::optional<QStringList> languages = TrackLanguageList(
        ini.ReadString(kAudio, QStringLiteral("TrackLanguages"), s.trackLanguages.join(QChar(','))));
    // A stored text that TrackLanguageList does not accept empties the list instead of keeping the
    // current languages.
    s.trackLanguages = languages.value_or(QStringList());
    // True once the file was read, even if it held none of these keys.
    return true;
}
