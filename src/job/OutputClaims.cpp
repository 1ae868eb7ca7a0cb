// The output names one conversion run holds, and the hidden files its encoder runs write to.
#include "job/OutputClaims.h"

#include "job/OutputTempName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Another run of ours in the same folder may hold the same names: enough tries to get past it.
constexpr int kMaxTempTries = 1000;

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

qint64 OwnPid()
{
    return QCoreApplication::applicationPid();
}

} // namespace

OutputClaims::OutputClaims(Mode mode) : m_mode(mode) {}

void OutputClaims::SetInputs(const QStringList& inputs)
{
    m_inputs.clear();
    for (const QString& input : inputs)
        if (const auto id = FileIdentityOf(input); id && !m_inputs.contains(*id))
            m_inputs.append(*id);
}

bool OutputClaims::IsInput(const QString& path) const
{
    const auto id = FileIdentityOf(path);
    return id && m_inputs.contains(*id);
}

bool OutputClaims::IsOurs(const QString& path) const
{
    return m_ours.contains(path);
}

bool OutputClaims::Taken(const QString& path)
{
    if (m_ours.contains(path))
        return true;
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink(); // a dangling link still blocks the name
    // An empty file may be the reservation of a run that was killed before it finished.
    if (m_mode == Mode::Files && info.size() == 0 && CleanLeftovers(path))
        return QFileInfo::exists(path);
    return true;
}

OutputClaims::ClaimResult OutputClaims::Claim(const QString& path)
{
    if (Taken(path))
        return ClaimResult::Taken;
    if (m_mode == Mode::Script) {
        m_ours.insert(path);
        return ClaimResult::Claimed;
    }
    const QString folder = FolderOf(path);
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    switch (CreateFileExclusive(path)) {
    case TCreateResult::Exists:
        return ClaimResult::Taken;
    case TCreateResult::Failed:
        return ClaimResult::Failed;
    case TCreateResult::Created:
        break;
    }
    m_ours.insert(path);
    if (const auto id = FileIdentityOf(path))
        m_reserved.append({path, *id});
    CleanLeftovers(path);
    return ClaimResult::Claimed;
}

void OutputClaims::Keep(const QString& path)
{
    m_ours.insert(path);
}

QString OutputClaims::CreateTempFor(const QString& output, QString* error)
{
    const QString folder = FolderOf(output);
    const QString name = QFileInfo(output).fileName();
    const QString pid = QString::number(OwnPid());
    QString temp;
    for (int n = 0; n < kMaxTempTries; ++n) {
        const QString token = n == 0 ? pid : pid + QChar('.') + QString::number(n);
        temp = folder + QChar('/') + OutputTempName(name, token);
        const TCreateResult result = CreateFileExclusive(temp, error);
        if (result != TCreateResult::Exists)
            return temp; // made, or the folder refuses it: the encoder will say why
    }
    if (error)
        *error = QStringLiteral("no free temporary name");
    return {};
}

bool OutputClaims::Commit(const QString& temp, const QString& output, QString* error)
{
    if (!ReplaceFileWith(temp, output, error))
        return false;
    m_ours.insert(output);
    m_reserved.removeIf([&](const TReserved& r) { return r.path == output; });
    return true;
}

void OutputClaims::Discard(const QString& temp, const QString& output)
{
    if (!temp.isEmpty())
        QFile::remove(temp);
    for (const TReserved& r : std::as_const(m_reserved)) {
        if (r.path != output)
            continue;
        // Only our own empty reservation goes: anything else under that name is not ours to delete.
        const QFileInfo info(output);
        if (FileIdentityOf(output) == std::optional(r.identity) && info.size() == 0)
            QFile::remove(output);
    }
    m_reserved.removeIf([&](const TReserved& r) { return r.path == output; });
    m_ours.remove(output);
}

bool OutputClaims::CleanLeftovers(const QString& output)
{
    if (m_mode != Mode::Files)
        return false;
    const QString folder = FolderOf(output);
    const QString part = OutputTempNamePart(QFileInfo(output).fileName());
    const QStringList entries = QDir(folder).entryList({QLatin1String(kOutputTempPrefix) + QChar('*')},
                                                       QDir::Files | QDir::Hidden | QDir::System);
    bool removed = false;
    bool running = false; // another run writes this output right now
    for (const QString& entry : entries) {
        const auto parsed = ParseOutputTempName(entry);
        if (!parsed || parsed->namePart != part)
            continue;
        if (parsed->pid == OwnPid() || ProcessExists(parsed->pid)) {
            running = true;
            continue;
        }
        removed = QFile::remove(folder + QChar('/') + entry) || removed;
    }
    // The run that left them had reserved the final name with an empty file it never filled.
    const QFileInfo info(output);
    if (removed && !running && info.isFile() && info.size() == 0 && !m_ours.contains(output))
        QFile::remove(output);
    return removed;
}
