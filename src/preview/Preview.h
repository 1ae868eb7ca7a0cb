// Playing the selected row in ffplay with the chosen range and volume, and stopping a running player.
#pragma once

#include <QStringList>

class ConRun;
struct EncoderSettings;
class ToolLocator;
struct TFileRow;

/// The preview player. Play blocks its thread while ffplay runs; ClosePreview may come from any
/// other thread (the conversion stops a running preview first).
class PreviewPlayer
{
  public:
    explicit PreviewPlayer(ConRun& runner) : m_runner(runner) {}

    /// Sends "q" to a running player and ends it if it is still running shortly after.
    void ClosePreview();
    /// Stops a running preview, analyses the row's file and plays it; returns ffplay's exit code.
    /// Throws the runner's ConRunError when ffplay cannot be started (e.g. it is missing).
    quint32 PlayRow(const TFileRow& row, const EncoderSettings& settings, const ToolLocator& tools,
                    QStringList* outputLines = nullptr);
    /// The player's arguments for the row, as PlayRow builds them (analysis included).
    QStringList PlayerArguments(const TFileRow& row, const EncoderSettings& settings,
                                const ToolLocator& tools, QString* ffplayExe = nullptr);

    /// How long a player gets to end by itself after "q" before it is killed.
    static constexpr int kQuitGraceMs = 300;

  private:
    ConRun& m_runner;
};
