// Item texts of the audio-track box: Auto, then one line per audio stream of the selected file.
#include "job/AudioTrackList.h"

#include "analysis/VideoFileInfo.h"
#include "lang/AppStrings.h"

#include <algorithm>

QStringList AudioTrackListItems(const TVideoFileInfo& info, const TMainModuleStrings& strings)
{
    // Auto takes index 0, so stream i lands at index i + 1, the same numbering from 1 that audio
    // track numbers use.
    QStringList items = {strings.Auto + QChar(' ') + strings.FirstAudioTrack};
    const int count = std::min<int>(info.NumberOfAudioStreams, kMaxAudioStreams);
    for (int i = 0; i < count; ++i) {
        const TAudioStreamInfo& stream = info.AudioStreams[i];
        const QString codec =
            stream.Codec.contains(QStringLiteral("(MP3)")) ? QStringLiteral("MP3") : stream.Codec;
        const QString language = stream.Language.isEmpty() ? strings.AudioLanguageUndefined : stream.Language;
        QString item = QString::number(i + 1) + QStringLiteral(": ") + codec + QStringLiteral(" - ") +
                       QString::number(stream.Bitrate) + QStringLiteral(" kbit/s") + QStringLiteral(" - ") +
                       strings.AudioChannels + QChar(' ') + QString::number(stream.Channels) +
                       QStringLiteral(" - ") + strings.AudioLanguage + QChar(' ') + language;
        // The zero bitrate is cut out of the finished text: "1: AAC - 0 kbit/s - Channels: 2 - …"
        // becomes "1: AAC - Channels: 2 - …". The leading " - " keeps " - 10 kbit/s" from
        // matching.
        const QString noBitrate = QStringLiteral(" - 0 kbit/s");
        const qsizetype at = item.indexOf(noBitrate);
        if (at >= 0)
            item.remove(at, noBitrate.size());
        items.append(item);
    }
    return items;
}

int RestoredAudioTrackIndex(int previousIndex, int itemCount)
{
    // A negative index (nothing selected) or one past the refilled list falls back to 0, the Auto
    // item.
    return previousIndex >= 0 && previousIndex < itemCount ? previousIndex : 0;
}
