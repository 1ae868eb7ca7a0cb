// MediaInfo's answers for one file, packed into one string: a long file list keeps one per file.
#pragma once

#include <QString>

/// Text answers by key, in the order they were added. Keys and answers come from C strings, so they
/// hold no NUL, which separates them; a lookup walks the entries (a file has a few dozen).
class TMediaInfoAnswers
{
  public:
    void Add(const QString& key, const QString& answer);
    /// The answer, or an empty text when the key was never added.
    QString Value(const QString& key) const;
    bool IsEmpty() const { return m_text.isEmpty(); }
    /// Gives back the room kept for more answers.
    void Squeeze() { m_text.squeeze(); }

  private:
    QString m_text; // key NUL answer NUL key NUL answer NUL ...
};
