// Log entries numbered in row order.
#include "run/RowOrderLog.h"

#include "run/ConversionObserver.h"

#include <climits>

void RowOrderLog::Clear()
{
    m_log.ClearErrorLog();
    m_pending.clear();
    m_unfinished.clear();
    m_observer.ErrorLogChanged(m_log);
}

void RowOrderLog::RowFinished(int row)
{
    m_unfinished.removeOne(row);
    Flush();
}

void RowOrderLog::Add(int row, const QString& text, bool counted)
{
    m_pending[row].append({text, counted, QDateTime::currentDateTime()});
    Flush();
}

void RowOrderLog::Flush()
{
    // The lowest unfinished row's own entries go out at once, later rows' wait; with no row
    // unfinished, INT_MAX releases all. Example: rows 2 and 5 unfinished with entries for rows 1,
    // 2 and 3 pending: 1 and 2 go out, 3 waits.
    const int head = m_unfinished.isEmpty() ? INT_MAX : m_unfinished.first();
    for (auto it = m_pending.begin(); it != m_pending.end() && it.key() <= head; it = m_pending.erase(it)) {
        for (const PendingEntry& entry : std::as_const(it.value())) {
            // The number is taken at release, not at Add, so error numbers follow row order.
            const int number = entry.counted ? m_log.CountError() : 0;
            m_log.AddErrorLogEntry(entry.text, number, entry.when);
            m_observer.ErrorLogChanged(m_log);
        }
    }
}
