// Captured tool output stored under tests/data/analysis, read as the runner would deliver it.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline QStringList AnalysisFixtureLines(const QString& name)
{
    QFile f(QStringLiteral(VORCASTA_TEST_DATA_DIR "/analysis/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return {};
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
