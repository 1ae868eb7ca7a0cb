// How long hints stay visible in every window of the program: ten seconds, long enough to read the
// longer ones in full.
#pragma once

#include <QObject>

class HintDuration : public QObject
{
  public:
    static constexpr int kHintMs = 10000;
    using QObject::QObject;

  protected:
    /// Installed on the application: each widget gets the duration before its first hint shows.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
