// The time-left estimate, fed with progress sequences as the encoders report them.
#include "run/TimeLeft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr double kUnknown = -1;

// One encoder reporting twice a second at a steady rate; jitter moves every other position
// forwards and back by that many media seconds; speed: what its lines say (negative: the rate).
struct Stretch
{
    int row;
    qint64 fromMs, toMs;
    double fromPosition, rate;
    double jitter = 0;
    double speed = -1;
};

struct Expect
{
    std::optional<double> value; // none: no estimate
    double tolerance = 0.5;      // seconds either way
    bool lowerBound = false;     // value is the least the estimate may be
};

Expect None()
{
    return {};
}

Expect About(double seconds, double tolerance = 0.5)
{
    return {seconds, tolerance};
}

Expect AtLeast(double seconds)
{
    return {seconds, 0, true};
}

struct Case
{
    const char* name;
    QHash<int, double> lengths; // by row; kUnknown: not known
    int jobs;
    std::vector<Stretch> stretches;
    std::vector<std::pair<int, qint64>> finished; // row, when
    qint64 askMs;
    QHash<int, Expect> rows;
    Expect total;
};

struct Event
{
    qint64 ms;
    int row;
    double position; // -1: the row finished
    double speed;
};

std::vector<Event> Events(const Case& c)
{
    std::vector<Event> events;
    for (const Stretch& s : c.stretches)
        for (qint64 ms = s.fromMs, n = 0; ms <= s.toMs; ms += 500, ++n) {
            const double wobble = s.jitter * (n % 2 == 0 ? 1 : -1) * (ms > s.fromMs);
            events.push_back(
                {ms, s.row, s.fromPosition + s.rate * double(ms - s.fromMs) / 1000 + wobble, s.rate});
        }
    for (const auto& [row, ms] : c.finished)
        events.push_back({ms, row, -1, 0});
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.ms < b.ms; });
    return events;
}

void ExpectValue(const std::optional<double>& got, const Expect& want, const std::string& what)
{
    if (!want.value) {
        EXPECT_FALSE(got) << what << " = " << got.value_or(0);
        return;
    }
    ASSERT_TRUE(got) << what;
    if (want.lowerBound)
        EXPECT_GE(*got, *want.value) << what;
    else
        EXPECT_NEAR(*got, *want.value, want.tolerance) << what;
}

} // namespace

TEST(TimeLeft, ProgressSequences)
{
    const Case cases[] = {
        {"one job, a file waiting",
         {{0, 100}, {1, 60}},
         1,
         {{0, 0, 10000, 0, 2}},
         {},
         10000,
         {{0, About(40)}, {1, None()}},
         About(70)},
        {"nothing reported yet", {{0, 100}}, 1, {}, {}, 0, {{0, None()}}, None()},
        {"two jobs of different speeds, a file waiting",
         {{0, 100}, {1, 100}, {2, 120}},
         2,
         {{0, 0, 10000, 0, 2}, {1, 0, 10000, 0, 4}},
         {},
         10000,
         {{0, About(40)}, {1, About(15)}},
         About(260.0 / 6)},
        // Nothing waits: the slower file outlasts the summed throughput's figure.
        {"two jobs, nothing waiting",
         {{0, 100}, {1, 50}},
         2,
         {{0, 0, 10000, 0, 2}, {1, 0, 10000, 0, 4}},
         {},
         10000,
         {{0, About(40)}, {1, About(2.5)}},
         About(40)},
        {"a second job only just started",
         {{0, 100}, {1, 100}},
         2,
         {{0, 0, 10000, 0, 2}, {1, 10000, 10000, 0, 0}},
         {},
         10000,
         {{0, About(40)}, {1, None()}},
         About(45)},
        // ffmpeg's speed is an average since its start, start-up included.
        {"the encoder's own speed far below its pace",
         {{0, 600}},
         1,
         {{0, 0, 2000, 0, 70, 0, 2.4}},
         {},
         2000,
         {{0, About(460.0 / 70)}},
         About(460.0 / 70)},
        {"only one reading so far", {{0, 100}}, 1, {{0, 0, 0, 0, 2}}, {}, 0, {{0, None()}}, None()},
        {"readings that wobble",
         {{0, 100}},
         1,
         {{0, 0, 20000, 0, 2, 0.4}},
         {},
         20000,
         {{0, About(30, 3)}},
         About(30, 3)},
        // Readings come, the position does not move: the estimate grows instead of counting down.
        {"a stalled encoder",
         {{0, 100}},
         1,
         {{0, 0, 10000, 0, 2}, {0, 10500, 20000, 20, 0}},
         {},
         20000,
         {{0, AtLeast(200)}},
         AtLeast(200)},
        {"an encoder that stopped reporting",
         {{0, 100}},
         1,
         {{0, 0, 10000, 0, 2}},
         {},
         90000,
         {{0, None()}},
         None()},
        {"the running file's length unknown",
         {{0, kUnknown}, {1, 60}},
         1,
         {{0, 0, 10000, 0, 2}},
         {},
         10000,
         {{0, None()}},
         None()},
        {"a waiting file's length unknown",
         {{0, 100}, {1, kUnknown}},
         1,
         {{0, 0, 10000, 0, 2}},
         {},
         10000,
         {{0, About(40)}},
         None()},
        {"between one file's end and the next one's first reading",
         {{0, 20}, {1, 60}},
         1,
         {{0, 0, 10000, 0, 2}},
         {{0, 10000}},
         10200,
         {{1, None()}},
         About(30)},
        {"the last file running alone",
         {{0, 20}, {1, 100}},
         2,
         {{0, 0, 10000, 0, 2}, {1, 0, 20000, 0, 3}},
         {{0, 10000}},
         20000,
         {{1, About(40.0 / 3)}},
         About(40.0 / 3)},
        {"everything done", {{0, 20}}, 1, {{0, 0, 10000, 0, 2}}, {{0, 10000}}, 10000, {}, About(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeLeft estimate;
        estimate.Begin(c.lengths, c.jobs);
        for (const Event& e : Events(c)) {
            if (e.position < 0)
                estimate.Finished(e.row);
            else
                estimate.Reading(e.row, e.position, e.speed, e.ms);
        }
        for (auto it = c.rows.cbegin(); it != c.rows.cend(); ++it)
            ExpectValue(estimate.RowLeft(it.key(), c.askMs), it.value(), "row " + std::to_string(it.key()));
        ExpectValue(estimate.TotalLeft(c.askMs), c.total, "total");
    }
}

// A stalled encoder's estimate only grows while it makes no progress; once it has been silent for
// long, there is none.
TEST(TimeLeft, AStallRaisesTheEstimateUntilItIsNone)
{
    TimeLeft estimate;
    estimate.Begin({{0, 100}}, 1);
    for (qint64 ms = 0; ms <= 10000; ms += 500)
        estimate.Reading(0, 2.0 * double(ms) / 1000, 2, ms);
    double previous = *estimate.TotalLeft(10000);
    EXPECT_NEAR(previous, 40, 0.5);
    for (qint64 ms = 10500; ms <= 30000; ms += 500) {
        estimate.Reading(0, 20, 0, ms);
        if (ms % 2500 != 0)
            continue;
        const std::optional<double> left = estimate.TotalLeft(ms);
        ASSERT_TRUE(left) << ms;
        EXPECT_GT(*left, previous) << ms;
        previous = *left;
    }
    for (qint64 ms = 32500; ms <= 45000; ms += 2500) {
        const std::optional<double> left = estimate.TotalLeft(ms);
        if (!left)
            break;
        EXPECT_GT(*left, previous) << ms;
        previous = *left;
    }
    EXPECT_FALSE(estimate.TotalLeft(60000));
}

// The row is started over (ffmpeg saw other streams than the analysis): the speed stays known.
TEST(TimeLeft, ARowStartedOverKeepsItsSpeed)
{
    TimeLeft estimate;
    estimate.Begin({{0, 100}}, 1);
    for (qint64 ms = 0; ms <= 10000; ms += 500)
        estimate.Reading(0, 2.0 * double(ms) / 1000, 2, ms);
    estimate.Reading(0, 0.5, 2, 10500);
    ASSERT_TRUE(estimate.RowLeft(0, 10500));
    EXPECT_NEAR(*estimate.RowLeft(0, 10500), 49.75, 0.5);
}

TEST(TimeLeft, TextOfATimeLeft)
{
    EXPECT_EQ(TimeLeftText(std::nullopt), QStringLiteral("\u2014"));
    EXPECT_EQ(TimeLeftText(0.2), QStringLiteral("00:00:01"));
    EXPECT_EQ(TimeLeftText(3725), QStringLiteral("01:02:05"));
}
