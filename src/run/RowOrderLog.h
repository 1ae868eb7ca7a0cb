// The error log of a conversion kept in row order while several rows finish in any order.
#pragma once

#include "run/ErrorLog.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

class IConversionObserver;

/// Entries wait until every row before theirs has finished, so the log reads as if the rows had
/// run one after another. Used from the converting thread only.
class RowOrderLog
{
  public:
    explicit RowOrderLog(IConversionObserver& observer) : m_observer(observer) {}

    /// Empties the log for a new conversion (reported).
    void Clear();
    /// A row starts: entries of later rows wait for it.
    void RowStarted(int row) { m_unfinished << row; }
    /// A row has finished: the entries it held back go into the log.
    void RowFinished(int row);
    /// counted: the entry is a failure that takes the next error number.
    void Add(int row, const QString& text, bool counted);

    const TErrorLog& Log() const { return m_log; }

  private:
    void Flush();

    struct PendingEntry
    {
        QString text;
        bool counted = false;
        QDateTime when;
    };

    IConversionObserver& m_observer;
    TErrorLog m_log;
    QMap<int, QList<PendingEntry>> m_pending;
    QList<int> m_unfinished; // rows started and not finished, in row order
};
