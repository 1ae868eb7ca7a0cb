// The version files of the shared tools folders beside the program folder, listed once for all tools.
#include "params/VerFileListing.h"

#include "params/SystemFolders.h"
#include "params/ToolFileNames.h"
#include "params/VerFileWalk.h"

#include "common/FileSearch.h"
#include "common/Files.h"
#include "common/IniFile.h"
#include "common/Strings.h"

#include <QFileInfo>

namespace {

constexpr int kSearchDepth = 3;

bool VerFileMatches(const QString& verFile, const QString& tool, const QString& bits, const QString& version)
{
    bool ok = false;
    const IniFile ini = IniFile::Load(verFile, &ok);
    if (!ok || !ini.HasSection(QStringLiteral("MAIN")))
        return false;
    return UpperTrim(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("tool"))) == tool &&
           UpperTrim(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("bits"))) == bits &&
           UpperTrim(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("ver"))) == version;
}

/// The first version file of the tool that matches decides, even when its tool file is missing.
QString FirstMatch(const QStringList& verFiles, const QString& verFileName, const QString& tool,
                   const QString& bits, const QString& version)
{
    for (const QString& verFile : verFiles) {
        if (!MatchesMask(QFileInfo(verFile).fileName(), verFileName) ||
            !VerFileMatches(verFile, tool, bits, version))
            continue;
        const QString toolFile = QFileInfo(verFile).absolutePath() + u'/' + ToolFileName(tool);
        return QFileInfo(toolFile).isFile() ? toolFile : QString();
    }
    return {};
}

} // namespace

VerFileListing::VerFileListing(QString startDir) : m_startDir(std::move(startDir)) {}

VerFileListing::~VerFileListing()
{
    if (m_ahead.joinable())
        m_ahead.join();
}

void VerFileListing::ListAhead() const
{
    std::call_once(m_aheadOnce, [this] { m_ahead = std::thread([this] { Listed(); }); });
}

const VerFileListing::Lists& VerFileListing::Listed() const
{
    std::call_once(m_listedOnce, [this] {
        QString base = NormalizeDir(m_startDir);
        const int cut = LastCharPos(base, u'/');
        if (cut > 0)
            base = base.left(cut - 1);
        // A program folder right under "/" has "" as its parent; search the root, never the current dir.
        const QString searchBase = base.isEmpty() && cut > 0 ? QString(u'/') : base;
        if (searchBase.isEmpty())
            return;
        const QString common = base + QStringLiteral("/_common");
        // Every tool's version file is collected in one walk; each search picks its own name out of it.
        m_lists.common = ListVerFiles(common, kSearchDepth);
        const bool deep = !IsSystemFolder(searchBase) || DirExists(common);
        m_lists.parent =
            ListVerFiles(searchBase == QStringLiteral("/") ? QString() : searchBase, deep ? kSearchDepth : 0);
    });
    return m_lists;
}

QString VerFileListing::Find(const QString& tool, const QString& bits, const QString& version) const
{
    const QString verFileName = ToolVerFileName(tool);
    if (verFileName.isEmpty())
        return {};
    const QString wantedTool = UpperTrim(tool);
    const QString wantedBits = UpperTrim(bits);
    const QString wantedVersion = UpperTrim(version);
    const Lists& lists = Listed();
    const QString found = FirstMatch(lists.common, verFileName, wantedTool, wantedBits, wantedVersion);
    if (!found.isEmpty())
        return found;
    return FirstMatch(lists.parent, verFileName, wantedTool, wantedBits, wantedVersion);
}
