// Time-left estimate of a conversion.
#include "run/TimeLeft.h"

#include "common/DateTime.h"

#include <algorithm>
#include <cmath>

namespace {

// How quickly the smoothed throughput follows a change: after this long at a new speed, about two
// thirds of the change is taken over. ffmpeg reports twice a second, so one reading weighs ~10 %.
constexpr double kSmoothingMs = 5000;
// Readings closer together than this are folded into the next sample: a short interval makes a
// frame's rounding of the position look like a change of speed.
constexpr qint64 kMinSampleMs = 400;
// An encoder reports twice a second; a longer silence is time in which it made no progress, and
// after a long one nothing can be said of its pace any more.
constexpr qint64 kStallGraceMs = 2000;
constexpr qint64 kSilenceLimitMs = 15000;
// An estimate beyond this is no estimate: the encoder has as good as stopped.
constexpr double kMaxSeconds = 100.0 * 3600;
constexpr double kNoRate = 1e-9;

double Remaining(double expected, double position)
{
    return std::max(0.0, expected - position);
}

} // namespace

void TimeLeft::Begin(const QHash<int, double>& expectedSeconds, int jobs)
{
    m_rows.clear();
    for (auto it = expectedSeconds.cbegin(); it != expectedSeconds.cend(); ++it)
        m_rows[it.key()].expected = it.value();
    m_jobs = std::max(jobs, 1);
    m_lastRowRate.reset();
}

void TimeLeft::SetExpected(int row, double seconds)
{
    m_rows[row].expected = seconds;
}

void TimeLeft::Reading(int row, double positionSeconds, double speed, qint64 nowMs)
{
    Row& r = m_rows[row];
    r.running = true;
    r.lastReadingMs = nowMs;
    // ffmpeg's own speed is an average since it started, start-up included (its first reading of a
    // file that goes at 70x may say 2x): it stands in only where the line has no position.
    if (positionSeconds < 0) {
        if (!r.rate && speed > 0)
            r.rate = speed;
        return;
    }
    // A position going back is the encoder starting the row over: measure from there on.
    if (!r.measured || positionSeconds < r.anchorPosition) {
        if (!r.measured)
            r.firstMs = nowMs;
        r.measured = true;
        r.position = positionSeconds;
        r.anchorPosition = positionSeconds;
        r.anchorMs = nowMs;
        return;
    }
    r.position = positionSeconds;
    const qint64 elapsedMs = nowMs - r.anchorMs;
    if (elapsedMs < kMinSampleMs)
        return;
    const double sample = (positionSeconds - r.anchorPosition) * 1000.0 / double(elapsedMs);
    // Over the first seconds the plain average of what was measured, a moving one after them.
    const double weight = std::max(1.0 - std::exp(-double(elapsedMs) / kSmoothingMs),
                                   double(elapsedMs) / double(nowMs - r.firstMs));
    r.rate = r.rate ? *r.rate + weight * (sample - *r.rate) : sample;
    r.anchorPosition = positionSeconds;
    r.anchorMs = nowMs;
    m_lastRowRate = r.rate;
}

void TimeLeft::Finished(int row)
{
    m_rows.remove(row);
}

std::optional<double> TimeLeft::RateAt(const Row& row, qint64 nowMs) const
{
    if (!row.running || !row.rate)
        return std::nullopt;
    const qint64 silentMs = nowMs - row.lastReadingMs;
    if (silentMs <= kStallGraceMs)
        return *row.rate;
    if (silentMs > kSilenceLimitMs)
        return 0.0;
    // No reading for a while counts as readings of no progress, smoothed like any other.
    return *row.rate * std::exp(-double(silentMs - kStallGraceMs) / kSmoothingMs);
}

std::optional<double> TimeLeft::RowLeft(int row, qint64 nowMs) const
{
    const auto it = m_rows.constFind(row);
    if (it == m_rows.cend() || it->expected < 0)
        return std::nullopt;
    const std::optional<double> rate = RateAt(*it, nowMs);
    if (!rate || *rate < kNoRate)
        return std::nullopt;
    const double left = Remaining(it->expected, it->position) / *rate;
    return left <= kMaxSeconds ? std::optional(left) : std::nullopt;
}

std::optional<double> TimeLeft::Throughput(qint64 nowMs) const
{
    double known = 0;
    int measured = 0;
    int waiting = 0; // running, no speed yet
    for (const Row& r : m_rows) {
        if (!r.running)
            continue;
        if (const std::optional<double> rate = RateAt(r, nowMs)) {
            known += *rate;
            ++measured;
        } else {
            ++waiting;
        }
    }
    // A row that has just started is taken to go as fast as the others.
    if (measured > 0)
        return known + waiting * known / measured;
    // Between one row's end and the next one's first reading the last row's speed stands in.
    if (m_lastRowRate)
        return *m_lastRowRate * std::min<qsizetype>(m_jobs, m_rows.size());
    return std::nullopt;
}

std::optional<double> TimeLeft::TotalLeft(qint64 nowMs) const
{
    double media = 0;
    double longestRow = 0;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it->expected < 0)
            return std::nullopt;
        media += Remaining(it->expected, it->position);
        if (!it->running || !it->rate)
            continue;
        // A stalled row holds the whole run up.
        const std::optional<double> left = RowLeft(it.key(), nowMs);
        if (!left)
            return std::nullopt;
        longestRow = std::max(longestRow, *left);
    }
    if (m_rows.isEmpty())
        return 0.0;
    const std::optional<double> throughput = Throughput(nowMs);
    if (!throughput || *throughput < kNoRate)
        return std::nullopt;
    // With fewer rows left than jobs the summed throughput is not reached; no row ends before its
    // own estimate either.
    const double left = std::max(media / *throughput, longestRow);
    return left <= kMaxSeconds ? std::optional(left) : std::nullopt;
}

QString TimeLeftText(const std::optional<double>& seconds)
{
    if (!seconds)
        return QStringLiteral("\u2014");
    return SecToTimeStr(int(std::ceil(std::clamp(*seconds, 0.0, kMaxSeconds))));
}
