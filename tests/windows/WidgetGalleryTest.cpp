// Our controls side by side as a settings column would hold them, saved as pictures to look at
// (build/screenshots/widgets/); run under xvfb-run with QT_QPA_PLATFORM=xcb for the real look.
#include "widgets/CollapsiblePanel.h"
#include "widgets/LinkLabel.h"
#include "widgets/VolumeBar.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QString ShotDir()
{
    // mkpath also succeeds when the folder already exists, so every call returns a usable folder.
    const QString dir = QStringLiteral(VORCASTA_BUILD_DIR "/screenshots/widgets");
    QDir().mkpath(dir);
    return dir;
}

// The content goes into the panel's body layout; the panel is handed back without a parent for the
// caller to place.
CollapsiblePanel* Panel(const QString& title, QWidget* content)
{
    auto* panel = new CollapsiblePanel;
    panel->setTitle(title);
    panel->bodyLayout()->addWidget(content);
    return panel;
}

QWidget* AudioBody()
{
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    auto* format = new QComboBox;
    // A format list, a volume bar with a live multiplier label, and a disabled bar to show the
    // greyed look.
    format->addItems(
        {"MP3 - MPEG-1 Layer 3", "WAV - Uncompressed audio", "Try extract original audio stream"});
    form->addRow("Output format:", format);
    auto* volumeRow = new QHBoxLayout;
    auto* bar = new VolumeBar;
    bar->setValue(150);
    auto* value = new QLabel("1.50x");
    QObject::connect(bar, &VolumeBar::valueChanged,
                     [value](int v) { value->setText(QString::number(v / 100.0, 'f', 2) + "x"); });
    volumeRow->addWidget(bar);
    volumeRow->addWidget(value);
    form->addRow("Volume:", volumeRow);
    auto* disabled = new VolumeBar;
    disabled->setEnabled(false);
    form->addRow("(disabled)", disabled);
    return body;
}

// With default-constructed colours unless a set is passed, as the styled panel does with its dark
// links.
QWidget* LinksBody(const LinkLabelColors& colors = {})
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* plain = new LinkLabel("vorcasta.example.org", QUrl("https://vorcasta.example.org/"));
    auto* visited = new LinkLabel("Visited link", QUrl("https://vorcasta.example.org/help"));
    visited->setVisited(true);
    auto* off = new LinkLabel("Disabled link", QUrl("https://vorcasta.example.org/"));
    off->setEnabled(false);
    // A normal, a visited and a disabled link, all given the same colour set so each state can be
    // seen in the picture.
    for (LinkLabel* link : {plain, visited, off}) {
        link->setColors(colors);
        column->addWidget(link);
    }
    return body;
}

// A fixed dark colour set with gradient fill; the value 250 draws a long fill so the gradient
// shows.
VolumeBar* DarkVolumeBar()
{
    VolumeBarColors colors;
    colors.progress = QColor(235, 180, 35);
    colors.track = QColor(40, 40, 40);
    colors.trackBorder = QColor(20, 20, 20);
    colors.thumb = QColor(94, 94, 94);
    colors.thumbBorder = QColor(20, 20, 20);
    colors.thumbHot = QColor(129, 97, 12);
    colors.thumbHotBorder = QColor(245, 216, 137);
    colors.ticks = QColor(94, 94, 94);
    colors.signs = QColor(200, 200, 200);
    colors.fill = VolumeBarColors::Fill::Gradient;
    auto* bar = new VolumeBar;
    bar->setColors(colors);
    bar->setValue(250);
    return bar;
}

TEST(WidgetGallery, SettingsColumnPicture)
{
    QWidget area;
    area.setWindowTitle("Vorcasta widgets");
    auto* column = new QVBoxLayout(&area);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    CollapsiblePanel* output = Panel("Output", new QLabel("output folder controls"));
    // The Output panel starts folded, so the first picture shows a collapsed header.
    output->setExpanded(false);
    column->addWidget(output);
    column->addWidget(Panel("Audio settings", AudioBody()));
    column->addWidget(Panel("Links", LinksBody()));
    LinkLabelColors darkLinks;
    darkLinks.normal = QColor(235, 180, 35);
    darkLinks.hot = QColor(245, 216, 137);
    darkLinks.visited = QColor(200, 150, 90);
    darkLinks.disabled = QColor(120, 120, 120);
    // This panel is styled by hand with dark panel, link and volume bar colours, next to the
    // default ones.
    CollapsiblePanel* styled = Panel("Additional settings (styled)", LinksBody(darkLinks));
    CollapsiblePanelColors colors;
    colors.background = QColor(50, 50, 50);
    colors.headerStart = QColor(94, 94, 94);
    colors.headerEnd = QColor(66, 66, 66);
    colors.border = QColor(20, 20, 20);
    colors.headerText = QColor(245, 216, 137);
    colors.toggle = QColor(235, 180, 35);
    styled->setColors(colors);
    styled->bodyLayout()->addWidget(DarkVolumeBar());
    column->addWidget(styled);
    column->addStretch();
    area.resize(382, 520);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    const QString file = ShotDir() + "/settings-column.png";
    ASSERT_TRUE(area.grab().save(file));
    output->setExpanded(true);
    // The layout is activated so the unfolded panel has its new size before the second grab.
    area.layout()->activate();
    ASSERT_TRUE(area.grab().save(ShotDir() + "/settings-column-unfolded.png"));
    // Only the first picture's size is checked; the saves themselves are asserted above.
    EXPECT_TRUE(QFileInfo(file).size() > 0);
}

} // namespace
