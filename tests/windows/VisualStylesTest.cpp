// Visual styles on the real program: the style named in the settings file comes up at start, a
// switch recolours the windows with the family's set, a broken sheet falls back to the platform's
// look with a line in the log, "Windows" brings the start colours back, and every shipped style
// keeps body text readable.
#include "windows/VisualStyles.h"
#include "ProgramFolder.h"
#include "analysis/FileRow.h"
#include "common/StyleColors.h"
#include "filelist/FileColumns.h"
#include "filelist/FileListModel.h"
#include "gui/DesktopApp.h"
#include "widgets/CollapsiblePanel.h"
#include "widgets/LinkLabel.h"
#include "widgets/VolumeBar.h"
#include "windows/CheckUpdateWindow.h"
#include "windows/FileListDelegate.h"
#include "windows/FileListView.h"
#include "windows/MainWindow.h"
#include "windows/ProgressWindow.h"
#include "windows/StyleLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Lower bound that every text-and-background pair in these tests must reach when measured with
// ContrastRatio.
constexpr double kBodyTextContrast = 4.5;

/// The log lines written while it lives.
class LogCapture
{
  public:
    // Handle replaces Qt's message handler while the capture lives, and the destructor puts the
    // earlier handler back; messages are stored in Lines, not passed on to the earlier handler.
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::Handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // Lines is one function-local static shared by every capture, so it outlives each capture and
    // is not emptied when one is made; each test clears it right after making a LogCapture.
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

  private:
    // Only the text is kept; message type and context are dropped, so a warning and a debug line
    // count the same.
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) { Lines() << text; }
    QtMessageHandler m_previous = nullptr;
};

QString ShippedStylesDir()
{
    // VORCASTA_BUILD_DIR must expand to a string literal, because it is joined to the suffix by
    // literal concatenation.
    return QStringLiteral(VORCASTA_BUILD_DIR "/bin/styles");
}

// Returns the base names of the *.qss files, so "Carbon.qss" gives "Carbon"; completeBaseName cuts
// only at the last dot, so "a.b.qss" gives "a.b". A missing folder gives an empty list.
QStringList ShippedStyles()
{
    QStringList names;
    for (const QString& f : QDir(ShippedStylesDir()).entryList({QStringLiteral("*.qss")}, QDir::Files))
        names << QFileInfo(f).completeBaseName();
    return names;
}

class VisualStylesTest : public ProgramFolder
{
  protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        // Each shipped sheet is copied into the test's own styles folder, so a test can overwrite
        // one (as the broken-sheet test does) without touching the build output.
        QDir().mkpath(Path("styles"));
        for (const QString& name : ShippedStyles())
            QFile::copy(ShippedStylesDir() + "/" + name + ".qss", Path("styles/" + name + ".qss"));
    }

    /// Two checked rows, the first selected.
    static void AddRows(DesktopApp& app)
    {
        // Rows are numbered from 1 and named row0.flv and row1.flv; all are checked.
        std::vector<TFileRow> rows(2);
        for (int i = 0; i < 2; ++i) {
            rows[i].colActive = true;
            rows[i].colDirectory = QStringLiteral("/tmp");
            rows[i].colFileName = QStringLiteral("row%1.flv").arg(i);
            rows[i].colNo = i + 1;
        }
        app.Model().AppendRows(rows);
        // Row 0 is selected, so row 1 stays a checked, unselected row for ListPixels and the
        // colour checks.
        app.Window().FileList()->selectRow(0);
    }

    /// The list as drawn: the colour under the rows, the colour of a checked row's file-name cell.
    static std::pair<QColor, QColor> ListPixels(FileListView& list)
    {
        // The viewport is grabbed rather than the whole view because visualRect gives viewport
        // coordinates, so both points index the same image.
        const QImage image = list.viewport()->grab().toImage();
        const int column = static_cast<int>(TFileColumn::colDirectory);
        const QRect cell = list.visualRect(list.model()->index(1, column));
        // Three pixels in from the cell's right edge and two down from its top, inside row 1's
        // cell.
        const QPoint inCell(cell.right() - 3, cell.top() + 2);
        // Bottom centre, three pixels up; with only two rows in a 700-pixel window this lands
        // below the rows, on the grid background.
        const QPoint below(image.width() / 2, image.height() - 3);
        return {image.pixelColor(below), image.pixelColor(inCell)};
    }
};

TEST_F(VisualStylesTest, StyleFromTheSettingsAndASwitchColourTheMainWindowAsTheFamilysSet)
{
    WriteSettings("StyleName=Auric\r\n");
    auto app = Start();
    MainWindow& w = app->Window();
    w.resize(1000, 700);
    w.show();
    AddRows(*app);
    FileListView& list = *w.FileList();
    const QModelIndex cell = list.model()->index(1, static_cast<int>(TFileColumn::colDirectory));
    // On the first pass Auric is already active from the settings, so ApplyStyle is skipped and
    // the start path is checked; the second pass switches to Carbon.
    for (const QString name : {QStringLiteral("Auric"), QStringLiteral("Carbon")}) {
        if (name != app->Styles().ActiveStyle())
            app->ApplyStyle(name);
        EXPECT_EQ(app->Styles().ActiveStyle(), name);
        const TStyleColorSet set = GetStyleColors(name);
        // The first flag is the selected state: false here gives the plain cell colours, and true
        // on the next call gives the selection colours.
        const auto [background, text] = list.Delegate().CellColors(cell, false, true, -1);
        EXPECT_EQ(background, ToQColor(set[scGridCell])) << name.toStdString();
        EXPECT_EQ(text, ToQColor(set[scGridFont])) << name.toStdString();
        const auto [selection, selected] = list.Delegate().CellColors(cell, true, true, -1);
        EXPECT_EQ(selection, ToQColor(set[scGridSelection])) << name.toStdString();
        EXPECT_EQ(selected, ToQColor(set[scGridSelectedFont])) << name.toStdString();
        const auto [gridPixel, cellPixel] = ListPixels(list);
        EXPECT_EQ(gridPixel, ToQColor(set[scGridBackground])) << name.toStdString();
        EXPECT_EQ(cellPixel, ToQColor(set[scGridCell])) << name.toStdString();
        // The panels, the volume bar and the progress window follow the same set.
        const auto* panel = w.findChild<CollapsiblePanel*>(QStringLiteral("fpAudio"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->colors().headerStart, ToQColor(set[scPanelHeaderStart]));
        EXPECT_EQ(w.findChild<VolumeBar*>()->colors().progress, ToQColor(set[scVolumeProgress]));
        // The progress bar takes its colours through a style sheet, so the check looks for the
        // colour's #rrggbb name in that sheet text.
        EXPECT_TRUE(app->Progress().findChild<QProgressBar*>()->styleSheet().contains(
            ToQColor(set[scProgressLevel0End]).name()));
    }
    // Unchecked rows in the set's colour with grey text; a failed row's colour still reads.
    const TStyleColorSet carbon = GetStyleColors(QStringLiteral("Carbon"));
    // Row 1 is unchecked while Carbon, the last style applied, is active, so it is compared with
    // Carbon's set.
    app->Model().SetChecked(1, false);
    const auto [uncheckedBack, uncheckedText] = list.Delegate().CellColors(cell, false, true, -1);
    EXPECT_EQ(uncheckedBack, ToQColor(carbon[scGridUncheckedCell]));
    // The unchecked text is expected to be this fixed grey, not a colour from the set.
    EXPECT_EQ(uncheckedText, QColor(130, 130, 130));
    app->Model().SetChecked(1, true);
    // Row 1 is checked again first, so the failed colours are tested on a checked row.
    app->Model().SetOutcome(1, TRowOutcome::Failed, 0);
    const auto [failedBack, failedText] = list.Delegate().CellColors(cell, false, true, -1);
    EXPECT_GE(ContrastRatio(FromQColor(failedText), FromQColor(failedBack)), kBodyTextContrast);
    // Red above green means the failed text leans red.
    EXPECT_GT(failedText.red(), failedText.green());
    // The dark style's palette is the program's: text boxes and buttons are dark too.
    EXPECT_LT(QApplication::palette().color(QPalette::Base).lightness(), 80);
    w.close();
    // The settings file is read after the window closes; by then the last applied style is
    // expected to be saved in it.
    QFile ini(Path("Vorcasta.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("StyleName=Carbon")));
}

// The colours the windows choose for one kind of text (a codec, a language, a read problem, the
// donation link, the update check's outcome, a row's result) read on their background in every
// shipped style and in the platform's look.
TEST_F(VisualStylesTest, EveryTextColourOfTheWindowsReadsInEveryStyle)
{
    // Empty settings, so the program starts with the platform's look.
    WriteSettings({});
    auto app = Start();
    MainWindow& w = app->Window();
    const auto contrast = [](const QColor& text, const QColor& back) {
        return ContrastRatio(FromQColor(text), FromQColor(back));
    };
    QStringList names = ShippedStyles();
    // The platform's look is added to the shipped styles so it is checked too.
    names << VisualStyles::kWindowsStyle;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        app->ApplyStyle(name);
        int accents = 0;
        // Only labels tagged with the vorcastaAccentColor property are checked; accents counts
        // them, and at least four must be found.
        for (QLabel* label : w.findChildren<QLabel*>()) {
            if (!label->property("vorcastaAccentColor").isValid())
                continue;
            ++accents;
            const QWidget* around = label->parentWidget();
            // The background comes from the parent's palette and background role, because the
            // label itself is drawn over its parent.
            const QColor back = around->palette().color(around->backgroundRole());
            const auto* link = qobject_cast<LinkLabel*>(label);
            // A LinkLabel draws with currentColor, which can differ from the palette's WindowText,
            // so that colour is measured instead.
            const QColor text = link ? link->currentColor() : label->palette().color(QPalette::WindowText);
            EXPECT_GE(contrast(text, back), kBodyTextContrast) << label->objectName().toStdString();
        }
        // Codec, language, read problems, donation.
        EXPECT_GE(accents, 4);
        auto* donation = w.findChild<LinkLabel*>(QStringLiteral("lblDonation"));
        ASSERT_NE(donation, nullptr);
        // Red must beat blue by more than 60: red 200 with blue 139 passes, but red 200 with blue
        // 140 fails.
        EXPECT_GT(donation->currentColor().red(), donation->currentColor().blue() + 60);
        for (const TUpdateOutcome outcome :
             {TUpdateOutcome::ConnectionFailed, TUpdateOutcome::UpdateAvailable, TUpdateOutcome::NoUpdates}) {
            const TStatusColors colors = UpdateStatusColors(outcome, QApplication::palette());
            EXPECT_GE(contrast(colors.Font, colors.Background), kBodyTextContrast) << int(outcome);
        }
        const QColor base = QApplication::palette().color(QPalette::Base);
        const QColor failed =
            UpdateStatusColors(TUpdateOutcome::ConnectionFailed, QApplication::palette()).Background;
        // A dark style keeps its dark text box; the failure only tints it.
        EXPECT_EQ(failed.lightness() < 128, base.lightness() < 128);
        EXPECT_GT(failed.red(), failed.green());
    }
}

TEST_F(VisualStylesTest, BrokenOrMissingSheetFallsBackToThePlatformLookWithALogLine)
{
    // A folder without sheets offers the platform's look only.
    EXPECT_EQ(VisualStyles(Path("no styles here")).Names(), QStringList{VisualStyles::kWindowsStyle});
    WriteSettings("StyleName=Gone\r\n");
    std::unique_ptr<DesktopApp> app;
    // Taken before Start, so after the fallback the palette can be compared with the one the
    // program started from.
    const QPalette startPalette = QApplication::palette();
    {
        // The capture lives only inside the braces, so Qt's handler is back in place before the
        // checks that follow.
        LogCapture log;
        LogCapture::Lines().clear();
        app = Start();
        // Exactly one log line, and it names the missing style.
        EXPECT_EQ(LogCapture::Lines().size(), 1) << LogCapture::Lines().join('\n').toStdString();
        EXPECT_TRUE(LogCapture::Lines().value(0).contains(QStringLiteral("Gone")));
    }
    EXPECT_EQ(app->Styles().ActiveStyle(), VisualStyles::kWindowsStyle);
    // No colour set in the delegate means the list draws with the platform's colours.
    EXPECT_FALSE(app->Window().FileList()->Delegate().Colors().has_value());

    // A sheet that read well when listed and is garbage when chosen.
    app->ApplyStyle(QStringLiteral("Carbon"));
    ASSERT_EQ(app->Styles().ActiveStyle(), QStringLiteral("Carbon"));
    // Carbon.qss is overwritten only after Carbon was listed and applied, so the failure shows up
    // only when the sheet is read again on choosing it.
    QFile garbage(Path("styles/Carbon.qss"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>((i * 7919 + 13) % 256));
    garbage.write(bytes);
    garbage.close();
    {
        LogCapture log;
        LogCapture::Lines().clear();
        // Iceberg comes first so that choosing Carbon is a real change; the single expected line
        // then comes from Carbon, and Iceberg must log nothing.
        app->ApplyStyle(QStringLiteral("Iceberg"));
        app->ApplyStyle(QStringLiteral("Carbon"));
        EXPECT_EQ(LogCapture::Lines().size(), 1) << LogCapture::Lines().join('\n').toStdString();
        EXPECT_TRUE(LogCapture::Lines().value(0).contains(QStringLiteral("Carbon")));
    }
    EXPECT_EQ(app->Styles().ActiveStyle(), VisualStyles::kWindowsStyle);
    // The fallback clears the application style sheet and restores the palette taken before Start.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::palette(), startPalette);
    EXPECT_FALSE(app->Window().FileList()->Delegate().Colors().has_value());
    // The garbage is not offered when the folder is listed again.
    app->Styles().GetStyles();
    EXPECT_FALSE(app->Styles().Names().contains(QStringLiteral("Carbon")));
    EXPECT_TRUE(app->Styles().Names().contains(QStringLiteral("Iceberg")));
    EXPECT_EQ(app->Styles().Names().value(0), VisualStyles::kWindowsStyle);
}

TEST_F(VisualStylesTest, WindowsAfterADarkStyleRestoresTheStartColours)
{
    WriteSettings({});
    auto app = Start();
    MainWindow& w = app->Window();
    w.resize(1000, 700);
    w.show();
    AddRows(*app);
    FileListView& list = *w.FileList();
    // This header pixel is compared before the dark style, after it, and after the return.
    auto* panel = w.findChild<CollapsiblePanel*>(QStringLiteral("fpOutput"));
    ASSERT_NE(panel, nullptr);
    const auto startPixels = ListPixels(list);
    const QPalette startPalette = QApplication::palette();
    const QString startStyle = QApplication::style()->name();
    // Three pixels in from the panel's right edge and two down, inside its header.
    const QColor startPanelHeader = panel->grab().toImage().pixelColor(panel->width() - 3, 2);
    const QString startBar = app->Progress().findChild<QProgressBar*>()->styleSheet();

    app->ApplyStyle(QStringLiteral("Cobalt"));
    ASSERT_TRUE(IsDarkStyle(app->Styles().ActiveStyle()));
    EXPECT_NE(ListPixels(list), startPixels);
    EXPECT_NE(panel->grab().toImage().pixelColor(panel->width() - 3, 2), startPanelHeader);

    // The name is given in lower case; the active style must still come out as kWindowsStyle,
    // while the session keeps the text exactly as it was passed.
    app->ApplyStyle(QStringLiteral("windows"));
    EXPECT_EQ(app->Styles().ActiveStyle(), VisualStyles::kWindowsStyle);
    EXPECT_EQ(ListPixels(list), startPixels);
    EXPECT_EQ(QApplication::palette(), startPalette);
    EXPECT_EQ(QApplication::style()->name(), startStyle);
    // Also inside the panels, which take their palette from the windows around them.
    EXPECT_EQ(panel->grab().toImage().pixelColor(panel->width() - 3, 2), startPanelHeader);
    EXPECT_EQ(app->Progress().findChild<QProgressBar*>()->styleSheet(), startBar);
    EXPECT_EQ(app->Session().params.StyleName, QStringLiteral("windows"));
}

TEST(ShippedStyles, SheetsAreCheckedBeforeTheyAreApplied)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"QMenu { color: #ffffff; background-color: #000000; }", true},
        {"/* a: b { */ QMenu::item:selected, QToolBar QToolButton:hover { color: red }\n", true},
        {"QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff, stop:1 "
         "#000); }",
         true},
        {"QLabel { image: url(:/pictures/logo.png); padding: 2px 4px; }", true},
        {"", false},
        {"/* only a comment */", false},
        {"QMenu { color: #fff; ", false},
        {"QMenu color: #fff; }", false},
        {"{ color: #fff; }", false},
        {"QMenu { color #fff; }", false},
        {"QMenu { QLabel { color: #fff; } }", false},
        {"QMenu { color: ; }", false},
        {"QMenu { color: #fff; } trailing words", false},
        {"QMenu { color: #fff; } /* not closed", false},
        {"QMenu { color: \xff\xfe; }", false},
    };
    // Comments and gradients with commas stay valid. An empty sheet, a comment alone, unbalanced
    // braces, a missing selector or colon, a nested rule, an empty value and trailing text must
    // all be rejected.
    for (const auto& c : cases)
        EXPECT_EQ(VisualStyles::IsValidSheet(QByteArray(c.text)), c.valid) << c.text;
}

TEST(ShippedStyles, AreReadableAndParseCleanly)
{
    const QStringList names = ShippedStyles();
    // Counts the shipped styles that IsDarkStyle calls dark; at least two must be dark and at
    // least two light.
    int dark = 0;
    for (const QString& name : names)
        dark += IsDarkStyle(name) ? 1 : 0;
    EXPECT_TRUE(names.contains(QStringLiteral("Carbon")));
    EXPECT_GE(dark, 2);
    EXPECT_GE(names.size() - dark, 2);

    // Captures a selector with no braces, then the body up to the first closing brace.
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    // Matches color: only at the start of a body or after a semicolon, so background-color is not
    // taken; only six-digit hex counts, so a value like #fff is skipped.
    static const QRegularExpression foreground(QStringLiteral("(?:^|;)\\s*color:\\s*(#[0-9a-fA-F]{6})"));
    // The first background-color written as six-digit hex in the body.
    static const QRegularExpression background(QStringLiteral("background-color:\\s*(#[0-9a-fA-F]{6})"));
    VisualStyles styles(ShippedStylesDir());
    for (const QString& name : names) {
        const std::string n = name.toStdString();
        QFile f(ShippedStylesDir() + "/" + name + ".qss");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString sheet = QString::fromUtf8(f.readAll());
        // Each rule that sets both colours of body text, disabled text aside.
        int pairs = 0;
        for (auto it = rule.globalMatch(sheet); it.hasNext();) {
            const auto m = it.next();
            const auto fg = foreground.match(m.captured(2));
            const auto bg = background.match(m.captured(2));
            // Rules that lack either colour, or whose selector contains :disabled, are not counted
            // or measured.
            if (!fg.hasMatch() || !bg.hasMatch() || m.captured(1).contains(QStringLiteral(":disabled")))
                continue;
            ++pairs;
            EXPECT_GE(ContrastRatio(FromQColor(QColor(fg.captured(1))), FromQColor(QColor(bg.captured(1)))),
                      kBodyTextContrast)
                << n << ": " << m.captured(1).trimmed().toStdString();
        }
        // Each sheet must hold at least five measured pairs.
        EXPECT_GE(pairs, 5) << n;

        // A fresh capture for each style; it is destroyed at the end of the pass, which restores
        // the handler.
        LogCapture log;
        LogCapture::Lines().clear();
        // ASSERT stops the test here if the sheet cannot be applied, because the palette checks
        // below depend on it.
        ASSERT_TRUE(styles.SetStyle(name)) << n;
        // The palette the sheet is drawn on.
        const QPalette p = QApplication::palette();
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> roles[] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::Text, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::HighlightedText, QPalette::Highlight},
            {QPalette::ToolTipText, QPalette::ToolTipBase}};
        for (const auto& [text, back] : roles)
            EXPECT_GE(ContrastRatio(FromQColor(p.color(text)), FromQColor(p.color(back))), kBodyTextContrast)
                << n << " palette role " << text;
        // The family's set: cell text, selected text, panel captions.
        const TStyleColorSet set = GetStyleColors(name);
        // The panel caption font is checked against both ends of the header gradient, since it is
        // drawn over the whole span.
        const std::pair<TStyleColorSlot, TStyleColorSlot> slots[] = {{scGridFont, scGridCell},
                                                                     {scGridSelectedFont, scGridSelection},
                                                                     {scPanelHeaderFont, scPanelHeaderStart},
                                                                     {scPanelHeaderFont, scPanelHeaderEnd}};
        for (const auto& [text, back] : slots)
            EXPECT_GE(ContrastRatio(set[text], set[back]), kBodyTextContrast)
                << n << " slots " << text << "/" << back;
        // Qt reads the whole sheet: drawing the common controls logs no parse error.
        QWidget window;
        // The controls are children of window and are deleted with it at the end of each pass.
        auto* edit = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("OK"), &window);
        auto* combo = new QComboBox(&window);
        auto* menu = new QMenu(&window);
        for (QWidget* widget : std::initializer_list<QWidget*>{&window, edit, button, combo, menu})
            widget->ensurePolished();
        window.grab();
        EXPECT_TRUE(LogCapture::Lines().isEmpty())
            << n << ": " << LogCapture::Lines().join('\n').toStdString();
    }
}

} // namespace
