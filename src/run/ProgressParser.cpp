// Progress parsing of ffmpeg's "size= time= bitrate= speed=" line.
#include "run/ProgressParser.h"

#include "analysis/AnalysisNumbers.h"
#include "analysis/FFmpegBanner.h"
#include "common/Conversion.h"
#include "common/DateTime.h"

#include <algorithm>
#include <climits>

namespace {

// Each value is optional, so that KeepFirst can tell a value this line did not give from one it
// gave.
struct LineValues
{
    std::optional<QString> speed, bitrate, size, time;
    std::optional<qint64> seconds;
};

// Takes the text after "size=" from the part before "time=", so a "size=" later in the line is not
// read. When the number without its kB or KiB unit is a whole number it becomes bytes: "158kB"
// gives 158 × 1024 = 161792 for GetFileSizeStr; any other text is kept as written.
QString SizeText(const QString& beforeTime)
{
    const qsizetype at = beforeTime.indexOf(QStringLiteral("size="));
    QString text = beforeTime.mid(at + 5).trimmed();
    QString number = text;
    // Older ffmpeg writes kB, newer KiB; both mean 1024 bytes.
    if (number.contains(QStringLiteral("KiB")))
        number.remove(number.indexOf(QStringLiteral("KiB")), 3);
    else if (number.contains(QStringLiteral("kB")))
        number.remove(number.indexOf(QStringLiteral("kB")), 2);
    if (IsValidInt(number))
        text = GetFileSizeStr(qint64(number.trimmed().toLongLong()) * 1024);
    return text;
}

LineValues ReadProgressLine(const QString& line)
{
    LineValues v;
    qsizetype at = line.indexOf(QStringLiteral("speed="));
    if (at >= 0)
        v.speed = line.mid(at + 6).trimmed();
    at = line.indexOf(QStringLiteral("bitrate="));
    if (at >= 0) {
        QString text = line.mid(at + 8).trimmed();
        // The text up to "kbits/s" gets the unit back after one blank: " 128.0kbits/s speed=2x"
        // becomes "128.0 kbits/s". Without the unit the rest of the line is kept.
        const qsizetype unit = text.indexOf(QStringLiteral("kbits/s"));
        if (unit >= 0)
            text = text.left(unit) + QStringLiteral(" kbits/s");
        v.bitrate = text;
    }
    const qsizetype timeAt = line.indexOf(QStringLiteral("time="));
    const QString beforeTime = line.left(timeAt);
    if (beforeTime.contains(QStringLiteral("size=")))
        v.size = SizeText(beforeTime);
    const QString afterTime = line.mid(timeAt + 5).trimmed();
    // The time is the text up to the first blank after "time=", so a time at the very end of the
    // line is not read.
    const qsizetype blank = afterTime.indexOf(QChar(' '));
    if (blank >= 0) {
        v.time = afterTime.left(blank);
        const double seconds = MediaTimeStrToSec(*v.time);
        // Only a plausible time gives whole seconds, rounded half to even: 12.5 becomes 12, 13.5
        // becomes 14.
        if (AnalysisNumbers::PlausibleSeconds(seconds))
            v.seconds = RoundHalfEven(seconds);
    }
    return v;
}

template <typename T> void Keep(std::optional<T>& target, const std::optional<T>& value)
{
    if (!target)
        target = value;
}

bool IsIgnoreLine(const QString& line)
{
    return line.startsWith(QStringLiteral("Multiple frames in a packet from stream"), Qt::CaseInsensitive);
}

// Both keys may stand anywhere in the line and in either order.
bool IsProgressLine(const QString& line)
{
    return line.contains(QStringLiteral("time=")) && line.contains(QStringLiteral("size="));
}

/// Values of the topmost line win: a value already found is kept.
void KeepFirst(LineValues& found, const LineValues& v)
{
    Keep(found.speed, v.speed);
    Keep(found.bitrate, v.bitrate);
    Keep(found.size, v.size);
    Keep(found.time, v.time);
    Keep(found.seconds, v.seconds);
}

TProgressView MakeView(const LineValues& found, const TProgressCounters& counters,
                       const TProgressTexts& texts)
{
    TProgressView view;
    // -1 marks a line without a readable time; the percentage is then not computed.
    view.EncodedSeconds = found.seconds.value_or(-1);
    if (counters.ExpectedSeconds > 0 && view.EncodedSeconds > 0) {
        // Each pass over the file is an equal share of it.
        const int passes = std::max(counters.Passes, 1);
        // Example: Passes 2, Pass 2, ExpectedSeconds 100, 30 seconds encoded gives before 100 and
        // (100 + 30) × 100 / 200 = 65 %. Pass is clamped into 1..Passes, so a pass number past the
        // end still stays within 100.
        const double before =
            double(std::clamp(counters.Pass, 1, passes) - 1) * double(counters.ExpectedSeconds);
        const double exact =
            (before + double(view.EncodedSeconds)) * 100.0 / (double(counters.ExpectedSeconds) * passes);
        view.Percentage = int(std::clamp<qint64>(RoundHalfEven(exact), 0, 100));
    }
    if (found.time)
        view.TimeText = *found.time + QStringLiteral(" / ") +
                        SecToTimeStr(int(std::clamp<qint64>(counters.ExpectedSeconds, 0, INT_MAX)));
    view.SizeText = found.size;
    view.BitrateText = found.bitrate;
    view.SpeedText = found.speed;
    // Runs last, because the status and the titles show the Percentage just set.
    ComposeProgressTexts(view, counters, texts);
    return view;
}

TProgressView IgnoredView()
{
    TProgressView view;
    view.Ignored = true;
    return view;
}

} // namespace

// A line that is not a progress line gives none. The seconds are kept unrounded and only when they
// are plausible and not negative; a speed text that cannot be read gives 0.
std::optional<TProgressReading> ReadProgressReading(const QString& line)
{
    if (!IsProgressLine(line))
        return std::nullopt;
    const LineValues v = ReadProgressLine(line);
    TProgressReading reading;
    if (v.time) {
        const double seconds = MediaTimeStrToSec(*v.time);
        if (seconds >= 0 && AnalysisNumbers::PlausibleSeconds(seconds))
            reading.seconds = seconds;
    }
    if (v.speed)
        reading.speed = SpeedFactor(*v.speed);
    return reading;
}

// "2.5x" gives 2.5; "N/A", "0x" and negative values give 0.
double SpeedFactor(const QString& speedText)
{
    QString text = speedText.trimmed();
    if (text.endsWith(QChar('x')))
        text.chop(1);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0 ? value : 0;
}

void ComposeProgressTexts(TProgressView& view, const TProgressCounters& counters, const TProgressTexts& texts)
{
    const QString fileCounter =
        QStringLiteral("%1 / %2").arg(counters.CurrentFileNo).arg(counters.CheckedCount);
    view.StatusText = texts.ConvertingFile + QChar(' ') + fileCounter + QStringLiteral("  ::::  ") +
                      texts.ConversionComplete + QChar(' ') + QString::number(view.Percentage) +
                      QStringLiteral(" %");
    view.AppTitle.clear();
    view.WindowTitle.clear();
    // A percentage of 0 or less leaves both titles empty, so the titles of a previous reading are
    // not kept. At 42 % of file 3 of 7 the app title is "3 / 7  ::::  42% " followed by the
    // program title.
    if (view.Percentage <= 0)
        return;
    view.AppTitle = fileCounter + QStringLiteral("  ::::  ") + QString::number(view.Percentage) +
                    QStringLiteral("% ") + ProgramTitle();
    view.WindowTitle = texts.Progress + QChar(' ') + QString::number(view.Percentage) +
                       QStringLiteral("% (") + fileCounter + QChar(')');
}

QString ProgramTitle()
{
    // The bitness of this build, as the program's title has always shown it.
    return QStringLiteral("Vorcasta 1.3  [%1-bit]").arg(QT_POINTER_SIZE * 8);
}

// Kept across calls, so each Update reads only the lines added since the last one. The last line
// is read afresh on every call and never stored, so a longer version of it can still replace what
// it gave.
struct ProgressScanner::State
{
    qsizetype settled = 0; // lines above the last one already read
    bool ignored = false;  // one of them was a "Multiple frames" line
    LineValues found;      // from the settled lines, topmost first
};

ProgressScanner::ProgressScanner() : m_state(std::make_unique<State>()) {}

ProgressScanner::~ProgressScanner() = default;

void ProgressScanner::Reset()
{
    // A fresh State, so the next Update reads the list again from its first line.
    m_state = std::make_unique<State>();
}

TProgressView ProgressScanner::Update(const QStringList& outputLines, const TProgressCounters& counters,
                                      const TProgressTexts& texts)
{
    State& st = *m_state;
    const qsizetype lastIndex = outputLines.size() - 1;
    // An empty or one-line list, or one shorter than the lines already read (a new run's output,
    // for example), starts the scan over.
    if (lastIndex <= 0 || lastIndex < st.settled)
        st = State();
    for (; st.settled < lastIndex; ++st.settled) {
        const QString& line = outputLines[st.settled];
        if (IsIgnoreLine(line))
            st.ignored = true;
        else if (!st.ignored && IsProgressLine(line))
            KeepFirst(st.found, ReadProgressLine(line));
    }
    if (st.ignored)
        return IgnoredView();
    // A copy, so that the values of the unfinished last line never enter the settled ones; because
    // the topmost value wins, the last line only fills values no settled line gave.
    LineValues found = st.found;
    if (lastIndex >= 0) {
        const QString& last = outputLines[lastIndex];
        if (IsIgnoreLine(last))
            return IgnoredView();
        if (IsProgressLine(last))
            KeepFirst(found, ReadProgressLine(last));
    }
    return MakeView(found, counters, texts);
}

TProgressView ParseProgress(const QStringList& outputLines, const TProgressCounters& counters,
                            const TProgressTexts& texts)
{
    // A fresh scanner for each call, so the whole list is read every time and nothing is kept
    // between calls.
    return ProgressScanner().Update(outputLines, counters, texts);
}
