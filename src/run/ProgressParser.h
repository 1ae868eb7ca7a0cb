// Reads ffmpeg's progress line into the values and texts the conversion window shows.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

/// The counters of the running conversion the display depends on.
struct TProgressCounters
{
    int CurrentFileNo = 0;
    int CheckedCount = 0;
    qint64 ExpectedSeconds = 0;
    /// A file read twice (measured, then converted) shows the first pass in the first half.
    int Pass = 1;
    int Passes = 1;
};

/// Language texts of the progress display.
struct TProgressTexts
{
    QString ConvertingFile = QStringLiteral("Converting file:");
    QString ConversionComplete = QStringLiteral("Complete:");
    QString Progress = QStringLiteral("Progress:");
};

/// What one call of the line handler shows. A field without a value leaves its label unchanged.
struct TProgressView
{
    /// A "Multiple frames in a packet" line was found: nothing is updated at all.
    bool Ignored = false;
    int Percentage = 0; // 0..100; 0 keeps status, bar and titles as they were
    qint64 EncodedSeconds = -1;
    std::optional<QString> TimeText; // "00:00:10.00 / 00:00:40"
    std::optional<QString> SizeText;
    std::optional<QString> BitrateText;
    std::optional<QString> SpeedText;
    QString StatusText;  // shown only when Percentage > 0
    QString AppTitle;    // shown only when Percentage > 0
    QString WindowTitle; // shown only when Percentage > 0
};

/// What one progress line says of the encoder's pace.
struct TProgressReading
{
    double seconds = -1; ///< encoded media time; -1 when the line has none
    double speed = 0;    ///< the encoder's speed factor; 0 when the line has none
};

/// The reading of one line; none when it is no progress line.
std::optional<TProgressReading> ReadProgressReading(const QString& line);
/// The encoder's speed factor from its text ("2.5x", " 105x", "1.02e+03x"); 0 for none ("N/A").
double SpeedFactor(const QString& speedText);

/// The status line and the titles of a view, in the front end's language (ParseProgress fills them
/// with the texts it is given).
void ComposeProgressTexts(TProgressView& view, const TProgressCounters& counters,
                          const TProgressTexts& texts);

/// The program's title as the application title shows it.
QString ProgramTitle();

/// Walks the output lines from the last to the first; values of the topmost progress line win.
/// Accepts sizes in "kB" and in "KiB" (newer ffmpeg releases). A time beyond any real length
/// counts as no time.
TProgressView ParseProgress(const QStringList& outputLines, const TProgressCounters& counters,
                            const TProgressTexts& texts = {});

/// ParseProgress for a list that grows while a tool runs, in time linear in the lines: lines above
/// the last are read once and remembered, only the last one (which the runner keeps overwriting
/// with the next progress line) is read on every call. Give it the list after every delivered
/// line; a list that shrank or holds one line starts a new reading.
class ProgressScanner
{
  public:
    ProgressScanner();
    ~ProgressScanner();
    ProgressScanner(const ProgressScanner&) = delete;
    ProgressScanner& operator=(const ProgressScanner&) = delete;

    /// The same view ParseProgress gives for the whole list.
    TProgressView Update(const QStringList& outputLines, const TProgressCounters& counters,
                         const TProgressTexts& texts = {});
    /// Forgets the lines read so far (a new run into the same list).
    void Reset();

  private:
    struct State;
    std::unique_ptr<State> m_state;
};
