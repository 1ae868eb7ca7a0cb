// Asking the product's server whether a newer version exists: the address rules, the one bounded
// download of the version file, and reading that file.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

/// The program's own version, compared as text with the server's.
inline constexpr const char* kOwnVersion = "1.3";
/// Only this many bytes of the answer are used; the rest is never read.
inline constexpr qsizetype kVersionFileMaxBytes = 1024;
/// A server that accepts the request but sends nothing is given up after this long.
inline constexpr int kUpdateCheckTimeoutMs = 15000;

/// What the version file says.
struct TVersionFile
{
    bool valid = false; ///< a [VersionInfo] section with a non-empty LastVersion
    QString lastVersion;
    QString releaseDate;
};

/// Reads the version file's [VersionInfo] LastVersion and ReleaseDate from the first 1024 bytes,
/// up to the first zero byte. Other sections and keys are ignored.
TVersionFile ParseVersionFile(const QByteArray& bytes);

enum class TUpdateOutcome {
    ConnectionFailed, ///< the server could not be reached
    CannotCheck,     ///< it answered, but not with a version file (an empty answer too), or no address is set
    NoUpdates,       ///< the latest version is this one (or an older one)
    UpdateAvailable, ///< a newer version exists
};

/// Compares by the characters' order, as the server's file has always been read: "1.4" and "2.0"
/// are newer than "1.3", "1.10" is older. A version at or below the own one means no update.
TUpdateOutcome CompareWithOwnVersion(const QString& lastVersion,
                                     const QString& own = QString::fromLatin1(kOwnVersion));

/// An address the check may ask: https, or plain http to this machine (the tests' server) only. A
/// plain address elsewhere would let anyone on the way change the answer and the download page.
/// False with the reason in why.
bool IsAllowedVersionUrl(const QUrl& url, QString* why = nullptr);

/// The download page: the folder of the version file on the same server.
QUrl DownloadPageUrl(const QUrl& versionFileUrl);

/// What one download brought.
struct TVersionDownload
{
    bool reached = false; ///< the server answered with a status
    int httpStatus = 0;
    QByteArray body; ///< at most kVersionFileMaxBytes
    QString error;   ///< why it failed, in the network layer's words
};

/// The outcome of a download: its status, the version file read from it.
TUpdateOutcome OutcomeOf(const TVersionDownload& download, TVersionFile* file = nullptr);

/// One GET of the version file at a time, on the thread that owns it (no thread is blocked).
/// Redirects are not followed, the cache is bypassed and reading stops at 1024 bytes.
class VersionFileDownload : public QObject
{
    Q_OBJECT

  public:
    explicit VersionFileDownload(QObject* parent = nullptr);
    ~VersionFileDownload() override;

    void SetTimeoutMs(int ms) { m_timeoutMs = ms; }
    int TimeoutMs() const { return m_timeoutMs; }
    /// Starts the request; a refused address finishes at once (from the event loop) with its reason.
    void Start(const QUrl& url);
    bool IsRunning() const { return m_reply != nullptr; }

  Q_SIGNALS:
    void Finished(const TVersionDownload& result);

  private:
    void ReadSome();
    void Finish(const QString& error = {});

    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_timer = nullptr;
    TVersionDownload m_result;
    int m_timeoutMs = kUpdateCheckTimeoutMs;
};
