// Switching the language in the Options window while every window is open: each caption, hint,
// list item and header takes the new language's text at once, as the program's own string loading
// reads it from the shipped files, and no setting changes on the way.
#include "ProgramFolder.h"

#include "MediaFixtures.h"
#include "QtPrinters.h"
#include "gui/FileAddController.h"
#include "widgets/CollapsiblePanel.h"
#include "windows/CmdLineWindow.h"
#include "windows/ErrorLogWindow.h"
#include "windows/FileListFooter.h"
#include "windows/FileListView.h"
#include "windows/OptionsWindow.h"
#include "windows/ProgressWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <algorithm>
#include <map>

namespace {

/// Every text a user can read in the program's windows, by the object and place that shows it.
using Texts = std::map<std::pair<const QObject*, QString>, QString>;

QString Where(const QObject* object, const QString& place)
{
    QString name = object->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(object->metaObject()->className());
    return name + QStringLiteral(" ") + place;
}

Texts Collect(MainWindow& main)
{
    Texts texts;
    const auto put = [&texts](const QObject* object, const QString& place, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts[{object, place}] = text;
    };
    QList<QWidget*> widgets = main.findChildren<QWidget*>();
    widgets << &main;
    for (const QWidget* w : widgets) {
        if (w->isWindow())
            put(w, QStringLiteral("title"), w->windowTitle());
        put(w, QStringLiteral("hint"), w->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(w))
            put(w, QStringLiteral("text"), label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            put(w, QStringLiteral("text"), button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(w))
            put(w, QStringLiteral("title"), group->title());
        if (const auto* panel = qobject_cast<const CollapsiblePanel*>(w))
            put(w, QStringLiteral("title"), panel->title());
        if (const auto* menu = qobject_cast<const QMenu*>(w))
            put(w, QStringLiteral("title"), menu->title());
        if (const auto* box = qobject_cast<const QComboBox*>(w); box && !box->isEditable())
            for (int i = 0; i < box->count(); ++i)
                put(w, QStringLiteral("item %1").arg(i), box->itemText(i));
    }
    for (const QAction* action : main.findChildren<QAction*>()) {
        put(action, QStringLiteral("caption"), action->text());
        put(action, QStringLiteral("hint"), action->toolTip());
        put(action, QStringLiteral("icon text"), action->iconText());
    }
    const QAbstractItemModel* model = main.FileList()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        put(model, QStringLiteral("header %1").arg(c), model->headerData(c, Qt::Horizontal).toString());
    return texts;
}

/// Texts that are no translation: the program's title and name, symbols and numbers.
bool IsFixedText(const QString& text)
{
    // The product's own name, version, maker, licence and addresses read the same in every language.
    static const QStringList fixed{QStringLiteral("Vorcasta 1.3  [64-bit]"), QStringLiteral("Vorcasta"),
                                   QStringLiteral("Version 1.3"), QStringLiteral("Vorcasta developers"),
                                   QStringLiteral("GNU General Public License, version 3 or later")};
    if (text.startsWith(QLatin1String("https://")))
        return true;
    // A number, with a unit sign at most (the volume's "1.00x").
    static const QRegularExpression number(QStringLiteral(R"(^[\d.,\s]+[x%]?$)"));
    return fixed.contains(text) || number.match(text.trimmed()).hasMatch() ||
           std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

/// A caption as the table holds it: without the dots of a command that opens a window (Qt drops them
/// from a command's icon text and hint).
QString WithoutDots(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(QStringLiteral("...")) ? trimmed.chopped(3).trimmed() : trimmed;
}

/// The pieces of a caption that come from the texts: a panel title joins two with " - ", a header
/// may carry its unit.
QStringList Pieces(QString text)
{
    text = text.trimmed();
    for (const char* unit : {" [kbit/s]", " [Hz]"})
        if (text.endsWith(QLatin1String(unit)))
            text.chop(int(qstrlen(unit)));
    // The file properties' stream list names the tool that read it after its caption, whose colon
    // it leaves out.
    if (text.endsWith(QLatin1String("(FFmpeg)")))
        text = text.chopped(8).trimmed() + QChar(':');
    QStringList pieces = text.split(QStringLiteral(" - "));
    for (QString& piece : pieces)
        piece = WithoutDots(piece);
    return pieces;
}

/// Whether a piece is this text of the table: as it is, with its placeholder filled in, or with the
/// placeholder left out.
bool IsText(const QString& tableText, const QString& piece)
{
    const QString text = WithoutDots(tableText);
    if (text == piece)
        return true;
    if (!text.contains(QStringLiteral("%s")))
        return false;
    if (WithoutDots(QString(text).replace(QStringLiteral("\"%s\""), QString())) == piece)
        return true;
    const QString pattern = QRegularExpression::escape(text).replace(
        QRegularExpression::escape(QStringLiteral("%s")), QStringLiteral(".*"));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(piece).hasMatch();
}

/// The texts of a language as the program loads it (English without a file).
QList<TAppStringEntry> Table(const QString& languageFile)
{
    TAppStrings strings;
    if (!languageFile.isEmpty())
        EXPECT_TRUE(strings.LoadFromFile(languageFile)) << languageFile.toStdString();
    return strings.AllEntries();
}

/// The places of the table that hold a piece of text.
QList<int> PlacesOf(const QList<TAppStringEntry>& table, const QString& piece)
{
    QList<int> places;
    for (int i = 0; i < table.size(); ++i)
        if (IsText(table[i].text, piece))
            places << i;
    return places;
}

class LanguageSwitchTest : public ProgramFolder
{
  protected:
    std::unique_ptr<DesktopApp> StartWithEveryWindow()
    {
        EXPECT_TRUE(QFile::copy(MediaFixtures::Get().flvMp3, Path("clip.flv")));
        WriteSettings({});
        auto app = Start();
        QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
        app->Adder().AddFiles({Path("clip.flv")});
        EXPECT_TRUE(idle.wait(kWaitMs));
        MainWindow& w = app->Window();
        w.show();
        w.FileList()->selectRow(0);
        const auto* tracks = w.findChild<QComboBox*>(QStringLiteral("cbAudioTrackNo"));
        EXPECT_TRUE(WaitUntil([tracks] { return tracks->count() == 2; }));
        QSignalSpy shown(w.CmdLine(), &CmdLineWindow::TextShown);
        Action(*app, "actShowCmdLine")->trigger();
        EXPECT_TRUE(shown.wait(kWaitMs));
        Action(*app, "actShowOptions")->trigger();
        app->Progress().show();
        app->Errors().show();
        return app;
    }

    static void Choose(DesktopApp& app, const QString& nativeName)
    {
        auto* languages = app.Window().Options()->findChild<QComboBox*>(QStringLiteral("cbLanguage"));
        ASSERT_NE(languages, nullptr);
        const int index = languages->findText(nativeName);
        ASSERT_GE(index, 0) << nativeName.toStdString();
        languages->setCurrentIndex(index);
    }

    /// Each text shown in English is now the same entry's text of the other language.
    static void ExpectTranslated(const Texts& english, const Texts& now, const QString& languageFile)
    {
        const QList<TAppStringEntry> en = Table({});
        const QList<TAppStringEntry> other = Table(languageFile);
        for (const auto& [place, text] : english) {
            const std::string where = Where(place.first, place.second).toStdString();
            const auto found = now.find(place);
            ASSERT_NE(found, now.end()) << where;
            const QStringList from = Pieces(text);
            const QStringList to = Pieces(found->second);
            // Languages are listed by their own names, whatever the current language.
            if (IsFixedText(text) || place.first->objectName() == QLatin1String("cbLanguage")) {
                EXPECT_EQ(found->second, text) << where;
                continue;
            }
            ASSERT_EQ(from.size(), to.size()) << where << ": " << found->second.toStdString();
            for (int i = 0; i < from.size(); ++i) {
                const QList<int> places = PlacesOf(en, from[i]);
                if (places.isEmpty())
                    continue; // a value, not a text (a number, a name)
                QStringList expected;
                for (const int p : places)
                    expected << other[p].text;
                EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                                        [&](int p) { return IsText(other[p].text, to[i]); }))
                    << where << ": \"" << to[i].toStdString() << "\" is none of \""
                    << expected.join("\", \"").toStdString() << "\"";
            }
        }
    }
};

TEST_F(LanguageSwitchTest, EveryWindowTakesTheChosenLanguageAtOnce)
{
    auto app = StartWithEveryWindow();
    const Texts english = Collect(app->Window());
    // Every caption shown is a text of the language table (or a name that no language changes).
    const QList<TAppStringEntry> table = Table({});
    for (const auto& [place, text] : english) {
        if (IsFixedText(text) || qobject_cast<const QComboBox*>(place.first) ||
            place.first == app->Window().FileList()->model())
            continue;
        for (const QString& piece : Pieces(text))
            EXPECT_FALSE(PlacesOf(table, piece).isEmpty())
                << Where(place.first, place.second).toStdString() << ": \"" << text.toStdString()
                << "\" has no language key";
    }
}

TEST_F(LanguageSwitchTest, EnglishPolishGermanAndBackChangeEveryCaption)
{
    auto app = StartWithEveryWindow();
    MainWindow& w = app->Window();
    const Texts english = Collect(w);
    const TFooterTexts englishFooter = w.FileList()->Footer()->Texts();
    ASSERT_TRUE(englishFooter.colAudioBitrate.contains(app->Session().strings.Main.AverageShort));
    std::map<const QComboBox*, int> selected;
    for (const QComboBox* box : w.findChildren<QComboBox*>())
        if (box->objectName() != QLatin1String("cbLanguage"))
            selected[box] = box->currentIndex();
    auto* tracks = w.findChild<QComboBox*>(QStringLiteral("cbAudioTrackNo"));
    ASSERT_EQ(tracks->count(), 2);
    const EncoderSettings encoder = app->Session().encoder;
    AppSettings settings = app->Session().settings;
    w.StoreState();
    settings = app->Session().settings;

    for (const auto& [native, file] : {std::pair{"Polski", "Polish.ini"}, {"Deutsch", "German.ini"}}) {
        SCOPED_TRACE(file);
        Choose(*app, QString::fromLatin1(native));
        EXPECT_EQ(app->Session().params.LanguageIni, file);
        ExpectTranslated(english, Collect(w), Path(QStringLiteral("lang/") + file));
        TAppStrings strings;
        ASSERT_TRUE(strings.LoadFromFile(Path(QStringLiteral("lang/") + file)));
        EXPECT_TRUE(w.FileList()->Footer()->Texts().colAudioBitrate.contains(strings.Main.AverageShort));
        // The file's tracks are described again in the new words.
        EXPECT_TRUE(WaitUntil([&] { return tracks->itemText(1).contains(strings.Main.AudioChannels); }))
            << tracks->itemText(1).toStdString();
        for (const auto& [box, index] : selected)
            EXPECT_EQ(box->currentIndex(), index) << box->objectName().toStdString();
        EXPECT_EQ(app->Session().encoder, encoder);
        w.StoreState();
        EXPECT_EQ(app->Session().settings, settings);
    }
    Choose(*app, QStringLiteral("English"));
    EXPECT_EQ(app->Session().params.LanguageIni, "English.ini");
    const QString firstTrack = english.at({tracks, QStringLiteral("item 1")});
    EXPECT_TRUE(WaitUntil([&] { return tracks->itemText(1) == firstTrack; }));
    const Texts back = Collect(w);
    for (const auto& [place, text] : english) {
        const auto found = back.find(place);
        ASSERT_NE(found, back.end());
        EXPECT_EQ(found->second, text) << Where(place.first, place.second).toStdString();
    }
    EXPECT_EQ(w.FileList()->Footer()->Texts(), englishFooter);

    // The choice is what the next start reads.
    Choose(*app, QStringLiteral("Polski"));
    w.close();
    app = Start();
    EXPECT_EQ(app->Session().params.LanguageIni, "Polish.ini");
    EXPECT_EQ(Action(*app, "actLoadSelectedProfile")->text(),
              app->Session().strings.Main.actLoadSelectedProfile);
    EXPECT_NE(app->Session().strings.Main.actLoadSelectedProfile, TAppStrings().Main.actLoadSelectedProfile);
}

// The Abort/Close button says what it does in the new language, during a run and after it.
TEST_F(LanguageSwitchTest, ProgressButtonKeepsItsRoleInTheNewLanguage)
{
    auto app = StartWithEveryWindow();
    auto* button = app->Progress().findChild<QPushButton*>(QStringLiteral("btnAbort"));
    ASSERT_NE(button, nullptr);
    TAppStrings polish;
    ASSERT_TRUE(polish.LoadFromFile(Path("lang/Polish.ini")));
    TAppStrings german;
    ASSERT_TRUE(german.LoadFromFile(Path("lang/German.ini")));
    EXPECT_EQ(button->text(), TAppStrings().Main.Close);
    app->Progress().SetAbortCaption(TAppStrings().Main.Abort);
    Choose(*app, QStringLiteral("Polski"));
    EXPECT_EQ(button->text(), polish.Main.Abort);
    app->Progress().SetAbortCaption(polish.Main.Close);
    Choose(*app, QStringLiteral("Deutsch"));
    EXPECT_EQ(button->text(), german.Main.Close);
}

} // namespace
