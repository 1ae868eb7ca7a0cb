// The audio track a file is converted from when languages are preferred.
#include "job/AudioTrackChoice.h"

#include "analysis/VideoFileInfo.h"
#include "job/EncoderSettings.h"

#include <QLocale>
#include <algorithm>

namespace {

// The analysis gives a code ("pol" from ffmpeg, "pl") or MediaInfo's English name ("Polish").
QLocale::Language LanguageOf(const QString& text)
{
    // Text that is empty after trimming stands for no language, so an untagged stream never
    // resolves to a real one.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QLocale::AnyLanguage;
    // Codes are tried first, lower-cased, so "POL", "pol" and "pl" all resolve; only when the text
    // is no known code is it compared with the language names.
    const QLocale::Language byCode = QLocale::codeToLanguage(t.toLower());
    if (byCode != QLocale::AnyLanguage)
        return byCode;
    // Every enum value after C up to LastLanguage is compared by its English name, ignoring case,
    // so "polish" finds the same language as "pol".
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l)
        if (t.compare(QLocale::languageToString(QLocale::Language(l)), Qt::CaseInsensitive) == 0)
            return QLocale::Language(l);
    return QLocale::AnyLanguage;
}

int AudioStreamCount(const TVideoFileInfo& info)
{
    // The count is capped at kMaxAudioStreams, so the AudioStreams array is never read past that
    // bound even when the analysis reports more streams.
    return std::min<int>(info.NumberOfAudioStreams, kMaxAudioStreams);
}

} // namespace

std::optional<QStringList> TrackLanguageList(const QString& text)
{
    // Lower-casing here keeps every code lower-case, so "PL, Eng" becomes "pl", "eng".
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QStringLiteral("none"))
        return QStringList();
    QStringList codes;
    // Each part is trimmed and checked on its own; a single unknown part rejects the whole list
    // instead of being skipped.
    for (const QString& part : t.split(QChar(','))) {
        const QString code = part.trimmed();
        if (QLocale::codeToLanguage(code) == QLocale::AnyLanguage)
            return std::nullopt;
        codes << code;
    }
    return codes;
}

bool IsCommentaryTrack(const TAudioStreamInfo& stream)
{
    // The stream's own flag decides first; the title words are only a fallback for streams without
    // it.
    if (stream.Commentary)
        return true;
    // Titles name it in the words release groups use.
    static const QStringList kWords = {QStringLiteral("commentary"),   QStringLiteral("audio description"),
                                       QStringLiteral("kommentar"),    QStringLiteral("komentarz"),
                                       QStringLiteral("audiodeskrip"), QStringLiteral("audiodeskryp")};
    // A substring match, so "Director's Commentary" is caught, and the stems
    // "audiodeskrip"/"audiodeskryp" also cover the longer words built on them.
    return std::any_of(kWords.cbegin(), kWords.cend(), [&stream](const QString& word) {
        return stream.Title.contains(word, Qt::CaseInsensitive);
    });
}

int PreferredAudioTrack(const QStringList& languages, const TVideoFileInfo& info)
{
    // Returning 0 leaves the choice to Auto, which SettingsForFile then keeps unchanged.
    const int count = AudioStreamCount(info);
    if (languages.isEmpty() || count == 0)
        return 0;
    // Languages form the outer loop, so list order beats track order: with "pl,en" and tracks eng,
    // pol the result is 2.
    for (const QString& code : languages) {
        const QLocale::Language wanted = QLocale::codeToLanguage(code);
        for (int i = 0; i < count; ++i)
            if (LanguageOf(info.AudioStreams[i].Language) == wanted)
                return i + 1;
    }
    for (int i = 0; i < count; ++i)
        if (info.AudioStreams[i].DefaultTrack)
            return i + 1;
    for (int i = 0; i < count; ++i)
        if (!IsCommentaryTrack(info.AudioStreams[i]))
            return i + 1;
    // Reached only when every capped track is commentary or audio description.
    return 1;
}

EncoderSettings SettingsForFile(const EncoderSettings& settings, const TVideoFileInfo& info)
{
    EncoderSettings s = settings;
    // Only Auto (0) is replaced; a track the user picked is kept, and a result of 0 leaves Auto in
    // place.
    if (s.audioTrackNo == 0)
        s.audioTrackNo = PreferredAudioTrack(s.trackLanguages, info);
    return s;
}
