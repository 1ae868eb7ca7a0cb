// A row's loudness measured by libebur128 from the WAV stream ffmpeg decodes onto a pipe.
#pragma once

#include "job/Loudness.h"

#include <QByteArray>
#include <QList>
#include <ebur128.h>
#include <memory>
#include <optional>

/// Reads the bytes of one WAV stream of 32-bit floats as they come (its header, then its samples)
/// and keeps the measurement's blocks until it is dropped, so that an album can gate the blocks of
/// all its files together.
class LoudnessMeter
{
  public:
    LoudnessMeter();
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    /// The next bytes of the stream. A stream that is not such a WAV stream is left unmeasured.
    void Feed(const char* data, qsizetype size);
    /// The stream's header was read and every sample so far was taken.
    bool Ok() const { return m_state && !m_failed; }
    /// The loudness, range, gate and true peak of everything fed; none when the stream was unreadable.
    std::optional<TLoudnessMeasure> Measure() const;
    /// The length fed, seconds.
    double Seconds() const;

    /// The loudness of several files heard one after another, their blocks gated together as
    /// BS.1770 gates one programme; -inf when none was measured or all is under the gate.
    static double AlbumLoudness(const QList<std::shared_ptr<const LoudnessMeter>>& meters);

  private:
    bool ReadHeader();
    void AddSamples(const char* data, qsizetype size);
    void AddFrames(const char* data, qsizetype frames);

    QByteArray m_pending; // the header until it is whole, then a sample frame cut by a read
    ebur128_state* m_state = nullptr;
    bool m_failed = false;
    int m_channels = 0;
    unsigned long m_rate = 0;
    qint64 m_frames = 0;
};
