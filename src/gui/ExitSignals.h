// The signals that end a desktop program from outside (logout's SIGTERM, Ctrl+C in the terminal
// that started it, SIGHUP when that terminal closes), turned into a call on the window thread.
#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

class ExitSignals : public QObject
{
    Q_OBJECT

  public:
    /// Catches SIGTERM, SIGINT and SIGHUP from now on (one object per process).
    explicit ExitSignals(QObject* parent = nullptr);
    ~ExitSignals() override;

  Q_SIGNALS:
    /// One of the signals came; later ones are reported too.
    void Received(int signal);

  private:
    void Read();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
