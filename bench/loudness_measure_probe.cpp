// Measures files one after another as a normalising row's first pass does: ffmpeg decodes onto a
// pipe, libebur128 measures; prints each file's loudness and true peak.
#include "job/Loudness.h"
#include "process/ConRun.h"
#include "run/LoudnessMeter.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ConRun runner;
    for (const QString& file : app.arguments().mid(1)) {
        LoudnessMeter meter;
        runner.SetDataHook([&meter](const char* data, qsizetype size) { meter.Feed(data, size); });
        QStringList lines;
        const QStringList args = QStringList{"-y", "-i", file, "-vn", "-sn"} +
                                 LoudnessPcmOutput().split(QChar(' '), Qt::SkipEmptyParts);
        const quint32 code = runner.RunConsoleApp(QStringLiteral("ffmpeg"), args, &lines);
        const std::optional<TLoudnessMeasure> m = meter.Measure();
        if (code != 0 || !m) {
            std::fprintf(stderr, "%s: not measured\n", qPrintable(file));
            return 1;
        }
        std::printf("%s: I %.2f LUFS, TP %.2f dBTP\n", qPrintable(file), m->integrated, m->truePeak);
    }
    return 0;
}
