// The update check's download and version file.
#include "app/UpdateCheck.h"

#include "common/IniFile.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const QString kSection = QStringLiteral("VersionInfo");

bool IsLoopbackHost(const QString& host)
{
    // "localhost" is matched by name. Any other host must parse as an IP address, and a host name
    // that does not parse gives a null address, which is not accepted.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

TVersionFile ParseVersionFile(const QByteArray& bytes)
{
    // Only the first kVersionFileMaxBytes bytes are used, and the text is cut at the first NUL
    // byte.
    QByteArray used = bytes.left(kVersionFileMaxBytes);
    if (const qsizetype zero = used.indexOf('\0'); zero >= 0)
        used.truncate(zero);
    const IniFile ini = IniFile::FromText(QString::fromUtf8(used));
    TVersionFile file;
    // Without the section, the result keeps valid false.
    if (!ini.HasSection(kSection))
        return file;
    file.lastVersion = ini.ReadString(kSection, QStringLiteral("LastVersion")).trimmed();
    file.releaseDate = ini.ReadString(kSection, QStringLiteral("ReleaseDate")).trimmed();
    // LastVersion alone decides validity. ReleaseDate may be empty.
    file.valid = !file.lastVersion.isEmpty();
    return file;
}

TUpdateOutcome CompareWithOwnVersion(const QString& lastVersion, const QString& own)
{
    // This is a plain character-code comparison. Example: "2.1" against own "2.0" gives
    // UpdateAvailable, and equal strings give NoUpdates.
    return QString::compare(lastVersion, own, Qt::CaseSensitive) > 0 ? TUpdateOutcome::UpdateAvailable
                                                                     : TUpdateOutcome::NoUpdates;
}

bool IsAllowedVersionUrl(const QUrl& url, QString* why)
{
    // Stores the reason only when a pointer is given, and always returns false.
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("Not a web address: %1").arg(url.toString()));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme == QLatin1String("http") && IsLoopbackHost(url.host()))
        return true;
    return refuse(QStringLiteral("Refused: only https addresses are asked (%1)").arg(url.toString()));
}

QUrl DownloadPageUrl(const QUrl& versionFileUrl)
{
    return versionFileUrl.resolved(QUrl(QStringLiteral(".")))
        .adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

TUpdateOutcome OutcomeOf(const TVersionDownload& download, TVersionFile* file)
{
    if (!download.reached)
        return TUpdateOutcome::ConnectionFailed;
    // An error page, a redirect or an empty file is an answer, but not the version file.
    if (download.httpStatus != 200)
        return TUpdateOutcome::CannotCheck;
    const TVersionFile parsed = ParseVersionFile(download.body);
    // The parsed file is handed out even when it is not valid.
    if (file)
        *file = parsed;
    if (!parsed.valid)
        return TUpdateOutcome::CannotCheck;
    return CompareWithOwnVersion(parsed.lastVersion);
}

VersionFileDownload::VersionFileDownload(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // Example: an m_timeoutMs of 10000 yields "No answer within 10 seconds".
    connect(m_timer, &QTimer::timeout, this,
            [this] { Finish(QStringLiteral("No answer within %1 seconds").arg(m_timeoutMs / 1000.0)); });
}

VersionFileDownload::~VersionFileDownload()
{
    if (m_reply) {
        // Disconnecting first keeps the signals that abort raises from reaching an object that is
        // being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void VersionFileDownload::Start(const QUrl& url)
{
    // A Start while a download is running is ignored.
    if (m_reply)
        return;
    m_result = TVersionDownload();
    QString why;
    if (!IsAllowedVersionUrl(url, &why)) {
        m_result.error = why;
        // Queued, so Finished arrives after Start returns, as it would for a real download. The
        // result is captured by value.
        QMetaObject::invokeMethod(
            this, [this, result = m_result] { Q_EMIT Finished(result); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Vorcasta/%1").arg(QLatin1String(kOwnVersion)));
    // The cache is neither read nor written, so every check asks the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect could lead anywhere; the answer is taken as it comes.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &VersionFileDownload::ReadSome);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        // Drains the last bytes. ReadSome may itself call Finish on reaching the limit and clear
        // m_reply, which is why m_reply is checked again.
        ReadSome();
        if (m_reply)
            Finish(m_reply->error() == QNetworkReply::NoError || m_result.reached ? QString()
                                                                                  : m_reply->errorString());
    });
    m_timer->start(m_timeoutMs);
}

void VersionFileDownload::ReadSome()
{
    if (!m_reply)
        return;
    // The status attribute becomes valid once the response headers are in.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        m_result.reached = true;
        m_result.httpStatus = status.toInt();
    }
    // Reads only what fits. Example: with 10 bytes of room left, at most 10 are read.
    m_result.body += m_reply->read(kVersionFileMaxBytes - m_result.body.size());
    // Reaching the limit ends the download early, with the body cut at the limit.
    if (m_result.body.size() >= kVersionFileMaxBytes)
        Finish();
}

void VersionFileDownload::Finish(const QString& error)
{
    if (!m_reply)
        return;
    m_timer->stop();
    // m_reply is cleared first, so any re-entrant ReadSome, Finish or Start sees no running
    // download.
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    reply->disconnect(this);
    reply->abort();
    // The reply is deleted later rather than at once, because Finish can run inside the reply's
    // own finished or readyRead handler.
    reply->deleteLater();
    m_result.error = error;
    // Emitted after cleanup, so a handler may call Start again.
    Q_EMIT Finished(m_result);
}
