// Small encoder value rules: the volume factor text, the MP3 bitrate ladder, codec to file extension.
#include "job/EncoderValues.h"

#include <QStringList>
#include <array>

QString VolumeToStr(int percent)
{
    // Integer arithmetic: two decimals of percent/100 are exact, no locale and no float rounding.
    const bool negative = percent < 0;
    const int magnitude = negative ? -percent : percent;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QChar('0'));
}

int SnapMp3Bitrate(int bitrate, int def, int minimum, int maximum)
{
    static constexpr std::array<int, 14> kLadder = {32,  40,  48,  56,  64,  80,  96,
                                                    112, 128, 160, 192, 224, 256, 320};
    const int b = static_cast<quint16>(bitrate);
    int result = def;
    bool found = false;
    for (int step : kLadder) {
        if (step >= b) {
            result = step;
            found = true;
            break;
        }
    }
    for (int step = 384; !found && step <= 1472; step += 64) {
        if (step >= b) {
            result = step;
            found = true;
        }
    }
    if (b < minimum)
        result = minimum;
    if (b > maximum)
        result = maximum;
    return result;
}

QString CodecToExt(const QString& codec, const QString& def)
{
    const QString c = codec.trimmed().toLower();
    // Of the ADPCM kinds WAV carries only its own two ("adpcm_swf" would pass for PCM below).
    if (c.startsWith("adpcm"))
        return c == "adpcm_ima_wav" || c == "adpcm_ms" ? QStringLiteral("wav") : def;
    // WAV takes only little-endian PCM; AIFF takes the big-endian kinds.
    if (c == "pcm_s16be" || c == "pcm_s24be" || c == "pcm_s32be")
        return "aiff";
    if (c.contains("pcm_s") || c.contains("pcm_u"))
        return "wav";
    if (c.contains("mp3"))
        return "mp3";
    if (c.contains("truehd"))
        return "thd";
    if (c == "eac3")
        return "eac3";
    if (c == "liba52" || c == "ac3" || c.contains("ac-3"))
        return "ac3";
    if (c.contains("wma")) // "wmav" contains "wma"
        return "wma";
    static const QStringList kAac = {"mpeg4aac", "aac", "libfaad", "libfaac", "libfdk_aac", "mp4a"};
    if (kAac.contains(c))
        return "m4a";
    if (c == "mp2")
        return "mp2";
    if (c == "mp1")
        return "mpa";
    if (c == "flac")
        return "flac";
    if (c == "vorbis")
        return "ogg";
    if (c == "alac")
        return "m4a";
    if (c.startsWith("dts"))
        return "dts";
    if (c.startsWith("amr"))
        return "amr";
    if (c.startsWith("pcm"))
        return "wav";
    if (c == "wavpack")
        return "wv";
    if (c == "opus")
        return "opus";
    if (c == "speex")
        return "spx";
    if (c == "mlp")
        return "mlp";
    return def;
}
