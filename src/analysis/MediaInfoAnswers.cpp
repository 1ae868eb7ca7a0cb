// MediaInfo's answers for one file, packed into one string.
#include "analysis/MediaInfoAnswers.h"

void TMediaInfoAnswers::Add(const QString& key, const QString& answer)
{
    // A NUL inside would shift every later entry; the library's C strings cannot hold one.
    if (key.contains(QChar(0)) || answer.contains(QChar(0)))
        return;
    m_text += key;
    m_text += QChar(0);
    m_text += answer;
    m_text += QChar(0);
}

QString TMediaInfoAnswers::Value(const QString& key) const
{
    const QStringView text(m_text);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype keyEnd = text.indexOf(QChar(0), pos);
        const qsizetype answerEnd = text.indexOf(QChar(0), keyEnd + 1);
        if (keyEnd < 0 || answerEnd < 0)
            return {};
        if (text.sliced(pos, keyEnd - pos) == key)
            return text.sliced(keyEnd + 1, answerEnd - keyEnd - 1).toString();
        pos = answerEnd + 1;
    }
    return {};
}
