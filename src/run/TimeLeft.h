// Estimates how long the running files and the whole conversion still take, from the encoders'
// progress readings and the media length each checked row is expected to encode.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

/// Fed by the conversion as it goes; all times are wall-clock milliseconds of one steady clock.
/// Each running row's throughput (media seconds per second) is measured from its readings and
/// smoothed, so a single late or early reading does not make the estimate jump; the whole run's
/// time left is the media still to encode divided by the throughput of all running rows together.
/// Not thread-safe: the caller guards it.
class TimeLeft
{
  public:
    /// A new run. expectedSeconds: the media length each checked row (by row index) is expected to
    /// encode; a negative length is unknown. jobs: rows converted at once (at least 1).
    void Begin(const QHash<int, double>& expectedSeconds, int jobs);
    /// The row's length as its own analysis found it (negative: unknown).
    void SetExpected(int row, double seconds);
    /// A progress reading of a running row. positionSeconds: the encoded media time (negative:
    /// none in this reading); speed: the encoder's own speed factor (0 or less: none), which stands
    /// in only for a reading without a position while no speed is known.
    void Reading(int row, double positionSeconds, double speed, qint64 nowMs);
    /// The row's work has ended, however it went.
    void Finished(int row);

    /// Seconds the row still needs; no value before its speed is known or when its length is not.
    std::optional<double> RowLeft(int row, qint64 nowMs) const;
    /// Seconds the whole run still needs; no value until a speed is known, or while any unfinished
    /// row's length is unknown.
    std::optional<double> TotalLeft(qint64 nowMs) const;

  private:
    struct Row
    {
        double expected = -1;
        double position = 0;
        bool running = false;
        bool measured = false;      // a position has been read
        qint64 firstMs = 0;         // when the first position was read
        std::optional<double> rate; // smoothed media seconds per second
        double anchorPosition = 0;  // where the current throughput sample began
        qint64 anchorMs = 0;
        qint64 lastReadingMs = 0;
    };

    std::optional<double> RateAt(const Row& row, qint64 nowMs) const;
    std::optional<double> Throughput(qint64 nowMs) const;

    QHash<int, Row> m_rows; // unfinished rows only
    int m_jobs = 1;
    std::optional<double> m_lastRowRate; // one row's throughput, kept for the gaps between rows
};

/// A time left as the progress displays show it: "00:01:10" (whole seconds, rounded up), or "—"
/// for none.
QString TimeLeftText(const std::optional<double>& seconds);
