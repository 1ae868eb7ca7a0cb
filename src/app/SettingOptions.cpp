// Settings given on the command line for one run, as one table of names, accepted values and fields.
#include "app/SettingOptions.h"

#include "common/Files.h"
#include "job/AudioTrackChoice.h"
#include "job/Loudness.h"
#include "job/NamePattern.h"
#include "job/OutputFormats.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

namespace {

using Setter = std::function<void(RunSettings&)>;
/// Turns a value into its setter; an empty setter means the value is not accepted.
using Parser = Setter (*)(const QString& value);

// Each row describes one option. The name carries neither "-" nor "=". The values text is shown in
// -help and in rejection messages. parse turns the value text into a setter, or gives an empty
// setter to reject the value.
struct OptionRow
{
    const char* name;
    const char* values;
    const char* meaning;
    Parser parse;
    bool freeText = false;             // the value is taken as given: no trimming, quotes and case kept
    QString (*valuesFrom)() = nullptr; // the values come from a table of their own, not from `values`
};

// A row with valuesFrom builds its values text when asked; otherwise the literal values text is
// used.
QString ValuesOf(const OptionRow& row)
{
    return row.valuesFrom ? row.valuesFrom() : QString::fromLatin1(row.values);
}

// The format words are joined with '|', in the same style as the literal values texts.
QString FormatValues()
{
    return FormatWords().join(QChar('|'));
}

// The value is trimmed and lower-cased before an exact search, so the word lists must be
// lower-case. The position found is cast to enums by the parsers, so each list's order must match
// its enum: " VBR " gives 2.
std::optional<int> IndexOf(const QString& value, const QStringList& words)
{
    const qsizetype i = words.indexOf(value.trimmed().toLower());
    return i < 0 ? std::nullopt : std::optional<int>(int(i));
}

// Any of on, yes, true or 1 gives true; off, no, false or 0 gives false; anything else gives no
// value and the option is rejected.
std::optional<bool> OnOff(const QString& value)
{
    if (IndexOf(value, {"on", "yes", "true", "1"}))
        return true;
    if (IndexOf(value, {"off", "no", "false", "0"}))
        return false;
    return std::nullopt;
}

// Only "auto", trimmed and in any case, counts.
bool IsAuto(const QString& value)
{
    return value.trimmed().compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0;
}

// toInt fails on text such as "12.5" or "12abc". The bounds are inclusive, so 1 and 300 both pass
// for 1-300.
std::optional<int> WholeNumber(const QString& value, int minimum, int maximum)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n >= minimum && n <= maximum ? std::optional<int>(n) : std::nullopt;
}

// A list text of the encoder panel: Auto (the language's text) or one item of the list.
Setter ListText(const QString& value, const QStringList& items, QString EncoderSettings::*field)
{
    // Auto stores the settings' own autoText when the setter runs, so the field holds the Auto
    // text of the settings it is applied to. Other items must match a list entry exactly after
    // trimming.
    if (IsAuto(value))
        return [field](RunSettings& s) { s.encoder.*field = s.encoder.autoText; };
    const QString item = value.trimmed();
    if (!items.contains(item))
        return {};
    return [field, item](RunSettings& s) { s.encoder.*field = item; };
}

Setter TagText(QString TagSettings::*field, const QString& value)
{
    // The value is stored as received; for the free-text tag rows this keeps blanks and quotes.
    return [field, value](RunSettings& s) { s.tags.*field = value; };
}

// Track numbers go into a tag as they are: digits or nothing.
Setter TagNumber(QString TagSettings::*field, const QString& value)
{
    // The pattern allows an empty number, which clears the tag. Leading zeros are kept, so "07"
    // stays "07"; a sign, blank or letter inside is refused.
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]*$"));
    const QString number = value.trimmed();
    if (!kDigits.match(number).hasMatch())
        return {};
    return TagText(field, number);
}

Setter RangePoint(TimeRangePoint EncoderSettings::*field, const QString& value)
{
    // "off" or "none" only disables the point and leaves its stored time as it was. A parsed time
    // replaces the whole point.
    if (IndexOf(value, {"off", "none"}))
        return [field](RunSettings& s) { (s.encoder.*field).enabled = false; };
    TimeRangePoint point;
    if (!ParseRangeTime(value, point))
        return {};
    return [field, point](RunSettings& s) { s.encoder.*field = point; };
}

// A decimal number within the bounds into an encoder field, with a point ("-1.5") or a comma.
Setter Decimal(double EncoderSettings::*field, const QString& value, double minimum, double maximum)
{
    bool ok = false;
    // A comma is turned into a point first, so "-1,5" reads as -1.5.
    const double n = QString(value.trimmed()).replace(QChar(','), QChar('.')).toDouble(&ok);
    // Written so that "nan", which compares false with everything, is outside every range too.
    if (!ok || !(n >= minimum && n <= maximum))
        return {};
    return [field, n](RunSettings& s) { s.encoder.*field = n; };
}

// A whole number within the bounds into an encoder field.
Setter Number(int EncoderSettings::*field, const QString& value, int minimum, int maximum)
{
    // The value is already trimmed inside WholeNumber; the setter stores the number checked here.
    const auto n = WholeNumber(value.trimmed(), minimum, maximum);
    if (!n)
        return {};
    return [field, n = *n](RunSettings& s) { s.encoder.*field = n; };
}

// The order is the order of -help.
const std::array kOptions = {
    OptionRow{"format", "", "output format (copy: the source's audio stream as it is; aac and alac: .m4a)",
              [](const QString& v) -> Setter {
                  // An unknown format word gives no row and so rejects the value. Otherwise only
                  // the row's format is stored.
                  const OutputFormatRow* row = FormatRowForWord(v);
                  if (!row)
                      return {};
                  return [f = row->format](RunSettings& s) { s.encoder.outputFormat = f; };
              },
              false, FormatValues},
    OptionRow{"bitratemode", "cbr|abr|vbr", "MP3 bitrate mode (vbr: a LAME preset)",
              [](const QString& v) -> Setter {
                  const auto i = IndexOf(v, {"cbr", "abr", "vbr"});
                  if (!i)
                      return {};
                  return [m = TMP3BitrateMode(*i)](RunSettings& s) { s.encoder.bitrateMode = m; };
              }},
    OptionRow{
        "bitrate", "auto|8|16|24|32|40|48|56|64|80|96|112|128|160|192|224|256|320",
        "MP3 bitrate in kbit/s for cbr and abr (auto: the source's)",
        [](const QString& v) { return ListText(v, AudioBitrateItems(), &EncoderSettings::audioBitrate); }},
    OptionRow{
        "preset", "insane|v0|v1|v2|v3|v4|v5|v6|v7|v8|v9",
        "LAME preset for vbr (insane: 320 kbit/s CBR; v0 best ... v9 smallest)",
        [](const QString& v) -> Setter {
            // Index 0 is insane and v0 to v9 are indices 1 to 11. The index is stored directly as
            // lamePreset, which SettingArgs turns back into these words.
            const auto i = IndexOf(v, {"insane", "v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9"});
            if (!i)
                return {};
            return [p = *i](RunSettings& s) { s.encoder.lamePreset = p; };
        }},
    OptionRow{"opusbitrate", "6-510", "Opus bitrate in kbit/s, variable (default 128; 64 suits mono speech)",
              [](const QString& v) {
                  return Number(&EncoderSettings::opusBitrate, v, kMinOpusBitrate, kMaxOpusBitrate);
              }},
    OptionRow{"aacbitrate", "16-512", "AAC bitrate in kbit/s (default 192)",
              [](const QString& v) {
                  return Number(&EncoderSettings::aacBitrate, v, kMinAacBitrate, kMaxAacBitrate);
              }},
    OptionRow{"flaclevel", "0-8", "FLAC compression level (default 5; 8 smallest, slowest)",
              [](const QString& v) {
                  return Number(&EncoderSettings::flacLevel, v, kMinFlacLevel, kMaxFlacLevel);
              }},
    OptionRow{"vorbisquality", "-1-10", "Ogg Vorbis quality (default 5; 10 best)",
              [](const QString& v) {
                  return Number(&EncoderSettings::vorbisQuality, v, kMinVorbisQuality, kMaxVorbisQuality);
              }},
    OptionRow{
        "sampling", "auto|8000|11025|12000|16000|22050|24000|32000|44100|48000", "sampling rate in Hz",
        [](const QString& v) { return ListText(v, AudioSamplingItems(), &EncoderSettings::audioSampling); }},
    OptionRow{"channels", "auto|1|2|mono|stereo", "channels",
              [](const QString& v) -> Setter {
                  // Auto needs no list item, so ListText is given an empty list and takes its Auto
                  // branch.
                  if (IsAuto(v))
                      return ListText(v, {}, &EncoderSettings::audioChannels);
                  const auto i = IndexOf(v, {"1", "2", "mono", "stereo"});
                  if (!i)
                      return {};
                  // Taking the index modulo 2 pairs the words: "1" (0) and "mono" (2) give item 0,
                  // and "2" (1) and "stereo" (3) give item 1.
                  const QString item = AudioChannelsItems().at(*i % 2);
                  return [item](RunSettings& s) { s.encoder.audioChannels = item; };
              }},
    OptionRow{"volume", "1-300", "volume in percent (100: unchanged)",
              [](const QString& v) -> Setter {
                  // A trailing percent sign is allowed, so " 150% " is read as 150.
                  QString text = v.trimmed();
                  if (text.endsWith(QChar('%')))
                      text.chop(1);
                  const auto n = WholeNumber(text, kMinVolume, kMaxVolume);
                  if (!n)
                      return {};
                  return [n = *n](RunSettings& s) { s.encoder.volume = n; };
              }},
    OptionRow{"loudness", "off|normalize|replaygain",
              "normalize: the audio to -lufs in two passes; replaygain: gain tags only",
              [](const QString& v) -> Setter {
                  const auto i = IndexOf(v, LoudnessModeWords());
                  if (!i)
                      return {};
                  return [m = TLoudnessMode(*i)](RunSettings& s) { s.encoder.loudness = m; };
              }},
    OptionRow{"lufs", "-70..-5", "normalize: target in LUFS (default -16; -23 broadcast, -14 streaming)",
              [](const QString& v) {
                  return Decimal(&EncoderSettings::loudnessTarget, v, kMinLoudnessTarget, kMaxLoudnessTarget);
              }},
    OptionRow{
        "truepeak", "-9..0", "normalize: true-peak ceiling in dBTP (default -1.5)",
        [](const QString& v) { return Decimal(&EncoderSettings::truePeak, v, kMinTruePeak, kMaxTruePeak); }},
    OptionRow{"albumgain", "on|off", "normalize: one gain for all files; replaygain: album gain tags too",
              [](const QString& v) -> Setter {
                  const auto on = OnOff(v);
                  if (!on)
                      return {};
                  return [on = *on](RunSettings& s) { s.encoder.albumGain = on; };
              }},
    OptionRow{"downmix", "default|itu",
              "surround to stereo: ffmpeg's matrix, or ITU-R BS.775 (centre and surrounds -3 dB, no LFE) "
              "with a clip guard at -1 dBTP",
              [](const QString& v) -> Setter {
                  const auto i = IndexOf(v, DownmixWords());
                  if (!i)
                      return {};
                  return [d = TDownmix(*i)](RunSettings& s) { s.encoder.downmix = d; };
              }},
    OptionRow{"tracklang", "LANG[,LANG...]|none",
              "the audio track in the first of these languages (ISO 639: pol,eng), else the default one",
              [](const QString& v) -> Setter {
                  const auto languages = TrackLanguageList(v);
                  if (!languages)
                      return {};
                  return [l = *languages](RunSettings& s) { s.encoder.trackLanguages = l; };
              }},
    OptionRow{"audiotrack", "auto|1-98", "which audio track of the source (auto: the first)",
              [](const QString& v) -> Setter {
                  // Auto is stored as track 0; an explicit track must be 1 to 98.
                  const auto n = IsAuto(v) ? std::optional<int>(0) : WholeNumber(v, 1, 98);
                  if (!n)
                      return {};
                  return [n = *n](RunSettings& s) { s.encoder.audioTrackNo = n; };
              }},
    OptionRow{"start", "SECONDS|M:SS|H:MM:SS[.mmm]|off", "start converting there",
              [](const QString& v) { return RangePoint(&EncoderSettings::timeStart, v); }},
    OptionRow{"end", "SECONDS|M:SS|H:MM:SS[.mmm]|off", "stop converting there",
              [](const QString& v) { return RangePoint(&EncoderSettings::timeEnd, v); }},
    OptionRow{"splitchapters", "on|off", "a file with chapters gives one output per chapter",
              [](const QString& v) -> Setter {
                  const auto on = OnOff(v);
                  if (!on)
                      return {};
                  return [on = *on](RunSettings& s) { s.splitChapters = on; };
              }},
    OptionRow{"cueencoding", "CODEPAGE|system",
              "the code page of CUE sheets not in UTF-8 (windows-1250, shift_jis; default: the system's)",
              [](const QString& v) -> Setter {
                  const QString name = v.trimmed();
                  const bool system =
                      name.isEmpty() || name.compare(QStringLiteral("system"), Qt::CaseInsensitive) == 0;
                  // A decoder is built from the name only to check that Qt knows the code page. An
                  // empty value or "system" stores an empty name, which means the system's code
                  // page.
                  if (!system && !QStringDecoder(name.toLatin1().constData()).isValid())
                      return {};
                  return [code = system ? QString() : name](RunSettings& s) { s.cueEncoding = code; };
              }},
    OptionRow{"outdirmode", "same|desktop|music|documents|custom",
              "output folder: the source's, a folder of the user's, or -customdir (-outdir wins)",
              [](const QString& v) -> Setter {
                  const auto i = IndexOf(v, {"same", "desktop", "music", "documents", "custom"});
                  if (!i)
                      return {};
                  return [m = *i](RunSettings& s) { s.output.outDirMode = m; };
              }},
    OptionRow{"customdir", "FOLDER", "the custom output folder (selects outdirmode custom)",
              [](const QString& v) -> Setter {
                  // The folder is checked only for being empty after NormalizeDir; whether it
                  // exists is not checked here.
                  const QString folder = NormalizeDir(v.trimmed());
                  if (folder.isEmpty())
                      return {};
                  return [folder](RunSettings& s) { s.output.outDir = folder; };
              }},
    OptionRow{"keeptree", "on|off", "files of a named folder go into its sub-folders below the output folder",
              [](const QString& v) -> Setter {
                  const auto on = OnOff(v);
                  if (!on)
                      return {};
                  return [on = *on](RunSettings& s) { s.output.keepFolderTree = on; };
              }},
    OptionRow{
        "name", "PATTERN",
        "the output's path below the output folder from the source's tags: %artist% %albumartist% "
        "%album% %track% %disc% %title% %year% %genre% %filename%, / for folders (empty: the file's name)",
        [](const QString& v) -> Setter {
            // This row is free text, so blanks and quotes are kept. An empty pattern is accepted
            // without checking, and a pattern that NamePatternProblem reports on is rejected.
            if (!v.isEmpty() && !NamePatternProblem(v).isEmpty())
                return {};
            return [v](RunSettings& s) { s.output.namePattern = v; };
        },
        true},
    OptionRow{"tags", "copy|add|none",
              "output tags, none in WAV: the source's; the source's with every field below over them; none",
              [](const QString& v) -> Setter {
                  const auto i = IndexOf(v, {"copy", "add", "none"});
                  if (!i)
                      return {};
                  return [m = TTagMode(*i)](RunSettings& s) { s.tags.tagMode = m; };
              }},
    OptionRow{"title", "TEXT", "title tag (<FILE_NAME>: the source's name)",
              [](const QString& v) { return TagText(&TagSettings::title, v); }, true},
    OptionRow{"artist", "TEXT", "artist tag",
              [](const QString& v) { return TagText(&TagSettings::artist, v); }, true},
    OptionRow{"album", "TEXT", "album tag", [](const QString& v) { return TagText(&TagSettings::album, v); },
              true},
    OptionRow{"year", "TEXT", "year tag", [](const QString& v) { return TagText(&TagSettings::year, v); },
              true},
    OptionRow{"genre", "TEXT", "genre tag", [](const QString& v) { return TagText(&TagSettings::genre, v); },
              true},
    OptionRow{"comment", "TEXT", "comment tag",
              [](const QString& v) { return TagText(&TagSettings::comment, v); }, true},
    OptionRow{"cover", "FILE", "a whole JPEG or PNG picture: the only front cover of every output but WAV",
              [](const QString& v) -> Setter {
                  // A relative cover path is made absolute against the current folder when the
                  // option is parsed, so the stored path no longer depends on the current folder.
                  const QString file = v.trimmed();
                  if (file.isEmpty())
                      return {};
                  return [file = QFileInfo(file).absoluteFilePath()](RunSettings& s) {
                      s.tags.coverFile = file;
                  };
              },
              true},
    OptionRow{"trackno", "NUMBER", "track number tag (turns auto numbering off)",
              [](const QString& v) { return TagNumber(&TagSettings::trackNo, v); }},
    OptionRow{"tracks", "NUMBER", "number of tracks tag (turns auto numbering off)",
              [](const QString& v) { return TagNumber(&TagSettings::trackCount, v); }},
    OptionRow{"autonumber", "on|off", "track number from the file's place in the list",
              [](const QString& v) -> Setter {
                  const auto on = OnOff(v);
                  if (!on)
                      return {};
                  return [on = *on](RunSettings& s) { s.tags.autoNumbering = on; };
              }},
    OptionRow{"encoderinfo", "on|off", "encoder name and settings in the tags",
              [](const QString& v) -> Setter {
                  const auto on = OnOff(v);
                  if (!on)
                      return {};
                  return [on = *on](RunSettings& s) { s.tags.addEncoderInfo = on; };
              }},
    OptionRow{"mp3tags", "id3v1|id3v2|both", "tag kinds of MP3 outputs",
              [](const QString& v) -> Setter {
                  const auto i = IndexOf(v, {"id3v1", "id3v2", "both"});
                  if (!i)
                      return {};
                  return [k = TMP3TagsToWrite(*i)](RunSettings& s) { s.tags.mp3TagsToWrite = k; };
              }},
    OptionRow{"aactags", "ape|id3|both", "tag kinds of AAC outputs in raw streams",
              [](const QString& v) -> Setter {
                  const auto i = IndexOf(v, {"ape", "id3", "both"});
                  if (!i)
                      return {};
                  return [k = TAACTagsToWrite(*i)](RunSettings& s) { s.tags.aacTagsToWrite = k; };
              }},
};

struct TagFieldOption
{
    const char* name;
    TTagOverride flag;
};
// These pair each tag option name with its override flag. ApplyTo looks the names up among the
// options given, so they must spell the option rows' names.
constexpr std::array kTagFields = {
    TagFieldOption{"title", toTitle},     TagFieldOption{"artist", toArtist},
    TagFieldOption{"album", toAlbum},     TagFieldOption{"year", toYear},
    TagFieldOption{"genre", toGenre},     TagFieldOption{"comment", toComment},
    TagFieldOption{"trackno", toTrackNo}, TagFieldOption{"tracks", toTrackCount},
    TagFieldOption{"cover", toCover}};

// Only leading blanks are dropped; trailing blanks stay for the value of free-text options.
QString WithoutLeadingBlanksOf(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

} // namespace

// The accepted forms are seconds, M:SS or H:MM:SS, each with an optional fraction of up to three
// digits. With hours, the minutes must stay below 60; with minutes, the seconds must. Bare seconds
// may have up to six digits. The total is then split into fields, so "90" becomes 0:01:30. Totals
// above 10:59:59.999 are refused, so "39600" fails.
bool ParseRangeTime(const QString& text, TimeRangePoint& point)
{
    static const QRegularExpression kTime(
        QStringLiteral("^(?:(?:(\\d{1,2}):)?(\\d{1,2}):)?(\\d+)(?:\\.(\\d{1,3}))?$"));
    const QRegularExpressionMatch m = kTime.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const bool hasHours = m.capturedLength(1) > 0;
    const bool hasMinutes = m.capturedLength(2) > 0;
    const qint64 hours = m.captured(1).toLongLong();
    const qint64 minutes = m.captured(2).toLongLong();
    const qint64 seconds = m.captured(3).toLongLong();
    // Within a clock time each field stays below 60; a bare number of seconds may be any size.
    if ((hasHours && minutes >= 60) || (hasMinutes && seconds >= 60) || m.capturedLength(3) > 6)
        return false;
    // The fraction is padded on the right to milliseconds: ".5" gives 500, ".05" gives 50, and no
    // fraction gives 0.
    const qint64 ms = m.captured(4).leftJustified(3, QChar('0')).toLongLong();
    const qint64 total = ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms;
    constexpr qint64 kLongest = (11LL * 3600) * 1000 - 1; // the panel's hours go up to 10
    if (total > kLongest)
        return false;
    point.enabled = true;
    point.hours = int(total / 3600000);
    point.minutes = int(total / 60000 % 60);
    point.seconds = int(total / 1000 % 60);
    point.ms = int(total % 1000);
    return true;
}

// The prefix "-name=" is matched in any case after leading blanks, and the first matching row
// wins. For a row that is not free text, every double quote is removed from the value. A
// recognised option always returns true, even when its value is refused; then an error is recorded
// and nothing is set. False leaves the parameter to the caller.
bool SettingOptions::Take(const QString& param)
{
    const QString arg = WithoutLeadingBlanksOf(param);
    for (const OptionRow& row : kOptions) {
        const QString prefix = QChar('-') + QLatin1String(row.name) + QChar('=');
        if (!arg.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        QString value = arg.mid(prefix.size());
        if (!row.freeText)
            value.remove(QChar('"'));
        const Setter setter = row.parse(value);
        if (!setter) {
            // For example, "-volume=500" records "-volume=500: -volume accepts 1-300".
            m_errors << QStringLiteral("%1: -%2 accepts %3").arg(arg, QLatin1String(row.name), ValuesOf(row));
            return true;
        }
        // The setters are kept in command-line order, so when an option is given twice the later
        // value wins in ApplyTo. Only accepted options count as given.
        m_setters.push_back(setter);
        m_given.insert(QLatin1String(row.name));
        return true;
    }
    return false;
}

// The setters run first, then the rules that depend on which options were given, so those rules
// see the final values.
void SettingOptions::ApplyTo(RunSettings& settings) const
{
    for (const Setter& set : m_setters)
        set(settings);
    EncoderSettings& e = settings.encoder;
    // Without an explicit bitratemode, a preset selects preset mode. A bitrate given while the
    // mode is the preset switches to CBR, so the given bitrate is used.
    if (!Given("bitratemode")) {
        if (Given("preset"))
            e.bitrateMode = bmPreset;
        else if (Given("bitrate") && e.bitrateMode == bmPreset)
            e.bitrateMode = bmCbr;
    }
    // A custom folder selects custom mode unless an outdirmode was given too.
    if (Given("customdir") && !Given("outdirmode"))
        settings.output.outDirMode = kOutDirCustom;
    // A field given alone goes over what the tag mode writes; it never turns copied tags into typed ones.
    settings.tags.overrides = 0;
    for (const TagFieldOption& field : kTagFields)
        if (Given(field.name))
            settings.tags.overrides |= field.flag;
    // An explicit track number or track count turns auto numbering off, unless autonumber itself
    // was given.
    if ((Given("trackno") || Given("tracks")) && !Given("autonumber"))
        settings.tags.autoNumbering = false;
}

QList<SettingOptionHelp> SettingOptions::Help()
{
    // Each row gives one entry, in table order, with the name shown with its leading dash.
    QList<SettingOptionHelp> help;
    for (const OptionRow& row : kOptions)
        help.append({QChar('-') + QLatin1String(row.name), ValuesOf(row), QLatin1String(row.meaning)});
    return help;
}
