// The meter reads ffmpeg's WAV stream of floats however the pipe cuts it, and measures as ffmpeg's
// ebur128 filter does; an album's blocks are gated together.
#include "run/LoudnessMeter.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The lavfi source decoded as the measuring pass writes it.
QByteArray DecodedWav(const QString& source)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-f", "lavfi", "-i", source} +
                               LoudnessPcmOutput().split(' '));
    ffmpeg.waitForFinished(60000);
    return ffmpeg.readAllStandardOutput();
}

double Ebur128Loudness(const QString& source)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-hide_banner", "-nostats", "-f", "lavfi", "-i", source, "-af",
                            "ebur128=metadata=1,ametadata=mode=print:key=lavfi.r128.I", "-f", "null", "-"});
    ffmpeg.waitForFinished(60000);
    const QString text = QString::fromUtf8(ffmpeg.readAllStandardError());
    const qsizetype at = text.lastIndexOf("lavfi.r128.I=");
    return at < 0 ? NAN : text.mid(at + 13).section('\n', 0, 0).trimmed().toDouble();
}

std::shared_ptr<LoudnessMeter> Fed(const QByteArray& wav, qsizetype chunk)
{
    auto meter = std::make_shared<LoudnessMeter>();
    for (qsizetype at = 0; at < wav.size(); at += chunk)
        meter->Feed(wav.constData() + at, std::min(chunk, wav.size() - at));
    return meter;
}

const QString kStereo =
    "anoisesrc=d=8:c=pink:r=44100:a=0.3:seed=1,lowpass=f=14000,pan=stereo|c0=c0|c1=0.5*c0";
const QString kSurround = "anoisesrc=d=8:c=pink:r=48000:a=0.3:seed=2,pan=5.1|FL=c0|FR=0.8*c0|FC=0.5*c0|"
                          "LFE=c0|BL=0.3*c0|BR=0.6*c0";

} // namespace

TEST(LoudnessMeter, MeasuresAsEbur128WhateverPiecesThePipeGives)
{
    for (const QString& source : {kStereo, kSurround}) {
        SCOPED_TRACE(source.toStdString());
        const QByteArray wav = DecodedWav(source);
        ASSERT_GT(wav.size(), 100000);
        const std::optional<TLoudnessMeasure> whole = Fed(wav, wav.size())->Measure();
        ASSERT_TRUE(whole);
        EXPECT_NEAR(whole->integrated, Ebur128Loudness(source), 0.05);
        EXPECT_NEAR(Fed(wav, wav.size())->Seconds(), 8, 0.01);
        // Pieces that cut the header and the sample frames anywhere give the same measurement.
        for (const qsizetype chunk : {1, 7, 4093}) {
            const std::optional<TLoudnessMeasure> pieces = Fed(wav, chunk)->Measure();
            ASSERT_TRUE(pieces) << chunk;
            EXPECT_DOUBLE_EQ(pieces->integrated, whole->integrated) << chunk;
            EXPECT_DOUBLE_EQ(pieces->truePeak, whole->truePeak) << chunk;
            EXPECT_DOUBLE_EQ(pieces->range, whole->range) << chunk;
        }
    }
}

TEST(LoudnessMeter, AStreamThatIsNoFloatWavIsNotMeasured)
{
    for (const QByteArray& bytes :
         {QByteArray("RIFX\0\0\0\0WAVE", 12), QByteArray(70000, 'x'), QByteArray()}) {
        LoudnessMeter meter;
        meter.Feed(bytes.constData(), bytes.size());
        EXPECT_FALSE(meter.Measure());
    }
}

TEST(LoudnessMeter, AnAlbumGatesTheBlocksOfAllItsFilesTogether)
{
    // A loud file and one 40 LU under it: the quiet one falls under the album's relative gate, so the
    // album sounds as loud as the loud file alone, not 3 dB less as a mean of the two would say.
    const auto loud = Fed(DecodedWav("anoisesrc=d=8:c=pink:r=48000:a=0.5:seed=3"), 65536);
    const auto quiet = Fed(DecodedWav("anoisesrc=d=8:c=pink:r=48000:a=0.005:seed=4"), 65536);
    const double album = LoudnessMeter::AlbumLoudness({loud, quiet});
    EXPECT_NEAR(album, loud->Measure()->integrated, 0.01);
    EXPECT_TRUE(std::isinf(LoudnessMeter::AlbumLoudness({})));
}
