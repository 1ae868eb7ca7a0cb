// Output path of one row: folder mode or command-line target, chapter names, the existing-file rule.
#include "job/OutputFileName.h"

#include "analysis/FileRow.h"
#include "common/Files.h"
#include "common/Strings.h"
#include "job/NamePattern.h"
#include "job/OutputClaims.h"
#include "lang/AppStrings.h"
#include "lang/FormatMsg.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QChar kSep = QChar('/');

// Doubled separators come from joining a folder that already ends in one; a path keeps its root.
QString CollapseSeparators(QString path)
{
    const QString doubled = QString(2, kSep);
    while (path.contains(doubled))
        path.replace(doubled, QString(kSep));
    return path;
}

// Position of the extension's dot in the last path element, -1 when the name has none.
qsizetype ExtDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QChar('.'));
    const qsizetype sep = path.lastIndexOf(kSep);
    return dot > sep ? dot : -1;
}

QString RemoveExt(const QString& path)
{
    const qsizetype dot = ExtDot(path);
    return dot < 0 ? path : path.left(dot);
}

QString ChangeExt(const QString& path, const QString& ext)
{
    return RemoveExt(path) + ext;
}

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(kSep) + 1);
}

QString FolderOf(const QString& path)
{
    const qsizetype sep = path.lastIndexOf(kSep);
    return sep < 0 ? QString() : path.left(sep);
}

// ffmpeg runs in the program's folder, so a relative path from the command line is made absolute
// against the folder the user started the program in.
QString Absolute(const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString SpecialFolder(int mode)
{
    const TSpecialFolder folder = mode == kOutDirMusic       ? TSpecialFolder::Music
                                  : mode == kOutDirDocuments ? TSpecialFolder::Documents
                                                             : TSpecialFolder::Desktop;
    return NormalizeDir(GetSpecialFolderPath(folder, {}));
}

bool SameFile(const QString& a, const QString& b)
{
    return a == b || QFileInfo(a) == QFileInfo(b);
}

TOutputName Numbered(const QString& path, OutputClaims* claims)
{
    const QString free = GetFreeNumberedName(path, claims);
    return {free, free.isEmpty() ? TNameOutcome::NoFreeName : TNameOutcome::Renamed, {}};
}

// Step 4 for a path that exists: skip, overwrite (never the input itself) or a numbered name.
TOutputName ApplyExistingRule(const QString& path, const QString& input, TOverwriteParams rule,
                              OutputClaims* claims = nullptr)
{
    if (rule == opSkip)
        return {path, TNameOutcome::Skip, {}};
    if (rule == opOverwrite) {
        if (!SameFile(path, input))
            return {path, TNameOutcome::Overwritten, {}};
        TOutputName name = Numbered(path, claims);
        if (!name.path.isEmpty())
            name.outcome = TNameOutcome::Overwritten;
        return name;
    }
    return Numbered(path, claims);
}

// The output folder's path for the row's file: the folder, the kept sub-folder when asked for, the name.
QString IntoFolder(const QString& folder, const TFileRow& row, const QString& input, bool keepTree,
                   bool* inSubFolder)
{
    const QString sub = keepTree ? KeptSubFolder(row) : QString();
    *inSubFolder = !sub.isEmpty();
    return folder + kSep + (sub.isEmpty() ? QString() : sub + kSep) + FileNameOf(input);
}

// The path the name pattern gives below the folder, with the extension.
QString PatternPath(const QString& folder, const QString& input, const QString& pattern, const QString& ext,
                    bool* inSubFolder)
{
    const QString below = NamePatternPath(pattern, ReadNameTags(input), input, int(ext.toUtf8().size()));
    *inSubFolder = below.contains(kSep);
    return folder + kSep + below + ext;
}

// The path as the system will follow it: its deepest existing folder with every link resolved, and
// the part still to be made as written.
QString ResolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const qsizetype sep = existing.lastIndexOf(kSep);
        if (sep <= 0)
            return QDir::cleanPath(path);
        rest = existing.mid(sep) + rest;
        existing = existing.left(sep);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical + rest;
}

// A kept sub-folder that a link already in the output folder turns elsewhere: the message, or empty
// when the output stays inside.
QString LeavesOutputFolder(const QString& outputFolder, const QString& path)
{
    const QString base = ResolvedPath(outputFolder);
    const QString folder = ResolvedPath(FolderOf(path));
    if (!base.isEmpty() && (folder == base || folder.startsWith(base + kSep)))
        return {};
    return QStringLiteral("\"%1\" would be written outside the output folder \"%2\" (a link in the "
                          "kept folder tree leads to \"%3\"); nothing is written there")
        .arg(path, outputFolder, folder);
}

} // namespace

QString KeptSubFolder(const TFileRow& row)
{
    if (TrimBlanks(row.addedFrom).isEmpty() || TrimBlanks(row.colDirectory).isEmpty())
        return {};
    const QString base = QDir::cleanPath(row.addedFrom);
    const QString folder = QDir::cleanPath(row.colDirectory);
    if (!QDir::isAbsolutePath(base) || !QDir::isAbsolutePath(folder))
        return {};
    const QString sub = QDir(base).relativeFilePath(folder);
    // After cleaning, a folder outside the added one can only show as a leading "..", or as a path
    // of its own on another drive.
    if (sub.isEmpty() || sub == QStringLiteral(".") || QDir::isAbsolutePath(sub) ||
        sub == QStringLiteral("..") || sub.startsWith(QStringLiteral("../")))
        return {};
    return sub;
}

QString GetFreeNumberedName(const QString& path, OutputClaims* claims)
{
    const QString base = RemoveExt(path);
    const qsizetype dot = ExtDot(path);
    const QString ext = dot < 0 ? QString() : path.mid(dot);
    for (int n = 1; n <= kMaxNumberedName; ++n) {
        const QString candidate = base + QChar('_') + PadLeft(QString::number(n), 3, QChar('0')) + ext;
        if (!claims) {
            if (!QFileInfo::exists(candidate))
                return candidate;
            continue;
        }
        // Another run may create the same name between our look and our claim: then go on.
        if (claims->Claim(candidate) != OutputClaims::ClaimResult::Taken)
            return candidate;
    }
    return {};
}

QString ChapterNumberText(int chapterNo, int chapterCount)
{
    // Past 99 chapters every number takes the width of the count, so that names sort in order.
    const int width = std::max<int>(2, int(QString::number(chapterCount).size()));
    return PadLeft(QString::number(chapterNo), width, QChar('0'));
}

QString ChapterFileNamePart(const QString& chapterTitle, int chapterNo, int chapterCount)
{
    const QString number = ChapterNumberText(chapterNo, chapterCount);
    // A title's line breaks and other control characters would end up inside the file name.
    QString title = chapterTitle;
    for (QChar& c : title)
        if (c.category() == QChar::Other_Control)
            c = QChar(' ');
    title = title.trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Chapter ") + number;
    title = ReplaceInvalidFileNameChars(title, QStringLiteral("_"), true);
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || !CharIsDigit(trimmed.at(0)))
        title = number + QStringLiteral(" - ") + title;
    return title;
}

QString NameStatusText(TNameOutcome outcome, const TMainModuleStrings& strings)
{
    switch (outcome) {
    case TNameOutcome::Renamed:
        return strings.OK_Renamed;
    case TNameOutcome::Overwritten:
        return strings.OK_Overwritten;
    case TNameOutcome::Skip:
        return strings.Skipped;
    case TNameOutcome::New:
    case TNameOutcome::FolderError:
    case TNameOutcome::NoFreeName:
    case TNameOutcome::OutsideOutputFolder:
        break;
    }
    return {};
}

namespace {

// Step 4: the path itself when it is free, otherwise what the existing-file rule makes of it.
TOutputName ChooseFreeOrExisting(const QString& path, const QString& input, TOverwriteParams rule,
                                 OutputClaims* claims)
{
    if (!claims) {
        if (!QFileInfo::exists(path))
            return {path, TNameOutcome::New, {}};
        TOutputName name = ApplyExistingRule(path, input, rule);
        name.path = CollapseSeparators(name.path);
        return name;
    }
    claims->SetInputClash({});
    claims->CleanLeftovers(path);
    // "Taken" also covers another run creating the name between our look and our claim.
    if (!claims->Taken(path) && claims->Claim(path) != OutputClaims::ClaimResult::Taken)
        return {path, TNameOutcome::New, {}};
    if (rule == opOverwrite && (claims->IsInput(path) || claims->IsOurs(path))) {
        // An input of this job, or a file this run wrote, is never replaced: a numbered name instead.
        if (claims->IsInput(path))
            claims->SetInputClash(path);
        return Numbered(path, claims);
    }
    if (rule == opOverwrite)
        claims->Keep(path);
    return ApplyExistingRule(path, input, rule, claims);
}

} // namespace

TOutputName GetOutputFileName(const TFileRow& row, const QString& Ext, bool bChapter,
                              const OutputSettings& output, const TRunParams& runParams,
                              const TMainModuleStrings& strings, OutputClaims* claims, int chapterCount)
{
    const QString input = CollapseSeparators(GetNgFullFileName(row));
    QString path;
    QString outputFolder; // where a kept folder tree is rebuilt
    bool inSub = false;
    if (runParams.bAutoConvert && !runParams.OutFile.isEmpty()) {
        path = runParams.OutFile;
        // "/x.wav" has a folder part (the root); only a bare name goes beside the input or in OutDir.
        if (!path.contains(kSep)) {
            const QString folder =
                runParams.OutDir.isEmpty() ? NormalizeDir(FolderOf(input)) : runParams.OutDir;
            path = folder + kSep + path;
        }
        path = Absolute(path);
    } else if (runParams.bAutoConvert && !runParams.OutDir.isEmpty()) {
        const QString folder = Absolute(runParams.OutDir);
        if (!DirExists(folder))
            QDir().mkpath(folder);
        if (!DirExists(folder) && runParams.Silent < 2)
            return {{}, TNameOutcome::FolderError, FormatMsg(strings.CantCreateDirectory, folder)};
        outputFolder = NormalizeDir(folder);
        path = output.namePattern.isEmpty()
                   ? ChangeExt(IntoFolder(outputFolder, row, input, output.keepFolderTree, &inSub), Ext)
                   : PatternPath(outputFolder, input, output.namePattern, Ext, &inSub);
    } else if (!output.namePattern.isEmpty()) {
        outputFolder = output.outDirMode == kOutDirSameAsInput ? FolderOf(input)
                       : output.outDirMode == kOutDirCustom    ? NormalizeDir(output.outDir.trimmed())
                                                               : SpecialFolder(output.outDirMode);
        path = PatternPath(outputFolder, input, output.namePattern, Ext, &inSub);
    } else {
        if (output.outDirMode == kOutDirSameAsInput) {
            path = input;
        } else {
            outputFolder = output.outDirMode == kOutDirCustom ? NormalizeDir(output.outDir.trimmed())
                                                              : SpecialFolder(output.outDirMode);
            path = IntoFolder(outputFolder, row, input, output.keepFolderTree, &inSub);
        }
        path = ChangeExt(path, Ext);
    }
    // The sub-folders come from the source's tree, but what is already on the output side decides
    // where they lead: a link there must not carry the output out of the folder the user chose.
    if (inSub) {
        if (const QString outside = LeavesOutputFolder(outputFolder, path); !outside.isEmpty())
            return {{}, TNameOutcome::OutsideOutputFolder, outside, true};
    }

    const bool exact = runParams.bAutoConvert && !runParams.OutFile.isEmpty() && runParams.OutFileExact;
    if (bChapter && !exact)
        path = RemoveExt(path) + QStringLiteral(" - ") +
               ChapterFileNamePart(row.colChapterTitle, row.colChapterNo, chapterCount) + Ext;
    path = CollapseSeparators(path);
    const TOverwriteParams rule = runParams.bOverwriteParams ? runParams.Overwrite : output.outputExists;
    TOutputName name = ChooseFreeOrExisting(path, input, rule, claims);
    name.inKeptSubFolder = inSub;
    return name;
}
