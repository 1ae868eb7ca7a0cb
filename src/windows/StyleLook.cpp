// The program's own controls in a style's colours.
#include "windows/StyleLook.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QWidget>

namespace {

// One slot of the set as a QColor; Css gives the same colour as "#rrggbb" for style sheets.
QColor Slot(const TStyleColorSet& colors, TStyleColorSlot slot)
{
    return ToQColor(colors[slot]);
}

QString Css(const TStyleColorSet& colors, TStyleColorSlot slot)
{
    return Slot(colors, slot).name();
}

} // namespace

// The colour passes through ColorToRGB before its channels are split, and the QColor built from
// them is opaque.
QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
}

// Only red, green and blue are kept; any alpha of the QColor is dropped.
TColor FromQColor(const QColor& color)
{
    return MakeColor(color.red(), color.green(), color.blue());
}

bool IsPlatformColorSet(const TStyleColorSet& colors)
{
    // Whole-set equality: a set equal to the built-in platform set in every slot counts as the
    // platform look, whatever it is called.
    return colors == StyleColorSet(kPlatformColorSet);
}

TStyleColorSet PlatformStyleColors(const QPalette& palette)
{
    // Starts from the built-in set so the slots no control shows keep sensible values.
    TStyleColorSet s = StyleColorSet(kPlatformColorSet);
    // Reads a role from the Active group unless another group is given.
    const auto c = [&palette](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        return FromQColor(palette.color(group, role));
    };
    // Several slots share one role; Base, for one, fills the background, cells, unchecked cells,
    // number columns, sort shading and the progress track, so the platform look does not tell
    // these areas apart.
    const std::pair<TStyleColorSlot, TColor> slots[] = {
        {scGridBackground, c(QPalette::Base)},
        {scGridHeader, c(QPalette::Button)},
        {scGridHeaderLines, c(QPalette::Mid)},
        {scGridHeaderFont, c(QPalette::ButtonText)},
        {scGridCell, c(QPalette::Base)},
        {scGridLines, c(QPalette::Midlight)},
        {scGridFont, c(QPalette::Text)},
        {scGridSelectedFont, c(QPalette::HighlightedText)},
        {scGridSelection, c(QPalette::Highlight)},
        {scGridSelectionUnfocused, c(QPalette::Highlight, QPalette::Inactive)},
        {scGridUncheckedCell, c(QPalette::Base)},
        {scGridFooter, c(QPalette::Button)},
        {scGridFooterSplitter, c(QPalette::Mid)},
        {scGridNumberColumns, c(QPalette::Base)},
        {scGridFooterBorder, c(QPalette::Mid)},
        {scGridIndicator, c(QPalette::Button)},
        {scGridIndicatorLines, c(QPalette::Mid)},
        {scGridIndicatorSelectedLines, c(QPalette::Highlight)},
        {scGridIndicatorHot, c(QPalette::Light)},
        {scGridIndicatorHotTriangle, c(QPalette::ButtonText)},
        {scGridSortShading, c(QPalette::Base)},
        {scPanelBackground, c(QPalette::Window)},
        {scPanelHeaderStart, c(QPalette::Light)},
        {scPanelHeaderEnd, c(QPalette::Button)},
        {scPanelBorder, c(QPalette::Mid)},
        {scPanelHeaderFont, c(QPalette::ButtonText)},
        {scPanelHeaderHot, c(QPalette::ButtonText)},
        {scPanelToggle, c(QPalette::ButtonText)},
        {scPanelToggleHot, c(QPalette::ButtonText)},
        {scHeaderPanelBackground, c(QPalette::Window)},
        {scHeaderPanelHeader, c(QPalette::Button)},
        {scHeaderPanelBorder, c(QPalette::Mid)},
        {scMainBackground, c(QPalette::Window)},
        {scMainSplitter, c(QPalette::Mid)},
        {scMainToolbar, c(QPalette::Button)},
        {scLinkNormal, c(QPalette::Link)},
        {scLinkHot, c(QPalette::Link)},
        {scLinkDisabled, c(QPalette::Text, QPalette::Disabled)},
        {scLinkVisited, c(QPalette::LinkVisited)},
        {scLinkVisitedHot, c(QPalette::LinkVisited)},
        {scProgressBackground, c(QPalette::Base)},
        {scProgressBorder, c(QPalette::Mid)},
        {scProgressFont, c(QPalette::Text)},
        {scProgressLevel0Start, c(QPalette::Highlight)},
        {scProgressLevel0End, c(QPalette::Highlight)},
        {scVolumeProgress, c(QPalette::Highlight)},
        {scVolumeTrack, c(QPalette::Base)},
        {scVolumeTrackBorder, c(QPalette::Mid)},
        {scVolumeThumb, c(QPalette::Button)},
        {scVolumeThumbBorder, c(QPalette::Shadow)},
        {scVolumeThumbHot, c(QPalette::Light)},
        {scVolumeThumbHotBorder, c(QPalette::Highlight)},
        {scVolumeTicks, c(QPalette::Mid)},
        {scVolumeSigns, c(QPalette::WindowText)},
    };
    // Only the listed slots are overwritten; every other slot keeps the built-in value.
    for (const auto& [slot, color] : slots)
        s[slot] = color;
    return s;
}

QPalette StylePalette(const TStyleColorSet& colors)
{
    const QColor window = Slot(colors, scPanelBackground);
    const QColor text = Slot(colors, scGridFont);
    const QColor button = Slot(colors, scPanelHeaderEnd);
    // This constructor derives the palette's other roles, such as the light and dark shades, from
    // the button and window colours; the lines below override the roles the set gives.
    QPalette p(button, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Slot(colors, scGridCell));
    p.setColor(QPalette::AlternateBase, Slot(colors, scGridSortShading));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, Slot(colors, scPanelHeaderFont));
    p.setColor(QPalette::BrightText, Slot(colors, scPanelHeaderHot));
    p.setColor(QPalette::Highlight, Slot(colors, scGridSelection));
    p.setColor(QPalette::HighlightedText, Slot(colors, scGridSelectedFont));
    p.setColor(QPalette::Link, Slot(colors, scLinkNormal));
    p.setColor(QPalette::LinkVisited, Slot(colors, scLinkVisited));
    p.setColor(QPalette::ToolTipBase, Slot(colors, scGridHeader));
    // Tooltips use the grid header's colour, with whichever of the header font and the grid font
    // reads better on it.
    p.setColor(QPalette::ToolTipText, ReadableOn(Slot(colors, scGridHeader), Slot(colors, scGridHeaderFont),
                                                 Slot(colors, scGridFont)));
    p.setColor(QPalette::PlaceholderText, Slot(colors, scLinkDisabled));
    const QColor disabled = Slot(colors, scLinkDisabled);
    // Disabled text in windows, text boxes and buttons all takes the link-disabled colour.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    // An unfocused window's selection uses the unfocused-selection slot, with its text again
    // chosen for contrast.
    p.setColor(QPalette::Inactive, QPalette::Highlight, Slot(colors, scGridSelectionUnfocused));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               ReadableOn(Slot(colors, scGridSelectionUnfocused), Slot(colors, scGridSelectedFont), text));
    return p;
}

CollapsiblePanelColors PanelColors(const TStyleColorSet& colors)
{
    // The platform set yields default colours, which the panels take as their start look; the
    // link, volume and sheet functions below do the same.
    if (IsPlatformColorSet(colors))
        return {};
    CollapsiblePanelColors c;
    c.background = Slot(colors, scPanelBackground);
    c.headerStart = Slot(colors, scPanelHeaderStart);
    c.headerEnd = Slot(colors, scPanelHeaderEnd);
    c.border = Slot(colors, scPanelBorder);
    c.borderHot = Slot(colors, scPanelBorderHot);
    // Not a colour: a percentage read from the set.
    c.hotLightenPercent = StyleColorPercent(colors, scPanelHotLighten);
    c.headerText = Slot(colors, scPanelHeaderFont);
    c.headerTextHot = Slot(colors, scPanelHeaderHot);
    c.toggle = Slot(colors, scPanelToggle);
    c.toggleHot = Slot(colors, scPanelToggleHot);
    return c;
}

LinkLabelColors LinkColors(const TStyleColorSet& colors)
{
    if (IsPlatformColorSet(colors))
        return {};
    // In the order normal, hot, disabled, visited, visited hot, which the aggregate's members must
    // match.
    return {Slot(colors, scLinkNormal), Slot(colors, scLinkHot), Slot(colors, scLinkDisabled),
            Slot(colors, scLinkVisited), Slot(colors, scLinkVisitedHot)};
}

VolumeBarColors VolumeColors(const TStyleColorSet& colors)
{
    if (IsPlatformColorSet(colors))
        return {};
    VolumeBarColors c;
    c.progress = Slot(colors, scVolumeProgress);
    c.track = Slot(colors, scVolumeTrack);
    c.trackBorder = Slot(colors, scVolumeTrackBorder);
    c.thumb = Slot(colors, scVolumeThumb);
    c.thumbBorder = Slot(colors, scVolumeThumbBorder);
    c.thumbHot = Slot(colors, scVolumeThumbHot);
    c.thumbHotBorder = Slot(colors, scVolumeThumbHotBorder);
    c.ticks = Slot(colors, scVolumeTicks);
    c.signs = Slot(colors, scVolumeSigns);
    // The gold and the cobalt sets shade their track; the others fill it flat.
    const TStyleColorSet auric = StyleColorSet(0);
    const TStyleColorSet cobalt = StyleColorSet(9);
    // Only a set equal in every slot to one of these two built-in sets gets Gradient; any other,
    // even one of them with a slot changed, gets Solid.
    c.fill =
        colors == auric || colors == cobalt ? VolumeBarColors::Fill::Gradient : VolumeBarColors::Fill::Solid;
    return c;
}

QString ProgressBarSheet(const TStyleColorSet& colors)
{
    if (IsPlatformColorSet(colors))
        return {};
    const QColor start = Slot(colors, scProgressLevel0Start);
    const QColor end = Slot(colors, scProgressLevel0End);
    // The percentage sits half on the bar, half on the track: the colour readable on both.
    const QColor font =
        ReadableOn(Slot(colors, scProgressBackground), Slot(colors, scProgressFont),
                   ReadableOn(end, Slot(colors, scProgressFont), Slot(colors, scGridSelectedFont)));
    // The chunk's gradient runs top to bottom, from the start colour to the end colour.
    return QStringLiteral("QProgressBar { background-color: %1; border: 1px solid %2; color: %3;"
                          " text-align: center; border-radius: 2px; }"
                          " QProgressBar::chunk { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                          " stop:0 %4, stop:1 %5); }")
        .arg(Css(colors, scProgressBackground), Css(colors, scProgressBorder), font.name(), start.name(),
             end.name());
}

QString TextBoxSheet(const TStyleColorSet& colors)
{
    if (IsPlatformColorSet(colors))
        return {};
    return QStringLiteral("QPlainTextEdit, QTextEdit { background-color: %1; color: %2;"
                          " selection-background-color: %3; selection-color: %4; }")
        .arg(Css(colors, scGridCell), Css(colors, scGridFont), Css(colors, scGridSelection),
             Css(colors, scGridSelectedFont));
}

QColor ReadableOn(const QColor& background, const QColor& first, const QColor& second)
{
    const TColor back = FromQColor(background);
    // Ties go to first: if both colours reach the same contrast ratio against the background,
    // first is returned.
    return ContrastRatio(FromQColor(first), back) >= ContrastRatio(FromQColor(second), back) ? first : second;
}

namespace {

// Name of the dynamic property that marks a label as carrying an accent colour and holds the
// wanted colour.
const char* const kAccentColor = "vorcastaAccentColor";

QColor AccentOn(const QLabel& label, const QColor& wanted)
{
    // The background measured is the parent's, in its background role; a label with no parent is
    // measured against its own.
    const QWidget* around = label.parentWidget() ? label.parentWidget() : &label;
    const QColor back = around->palette().color(around->backgroundRole());
    return ToQColor(ReadableTextColor(FromQColor(wanted), FromQColor(back)));
}

void ShowAccent(QLabel& label, const QColor& wanted)
{
    const QColor color = AccentOn(label, wanted);
    // A LinkLabel gets the colour for normal, hot, visited and visited hot with a default disabled
    // colour; any other label gets it as the WindowText of its own palette.
    if (auto* link = qobject_cast<LinkLabel*>(&label)) {
        link->setColors({color, color, {}, color, color});
        return;
    }
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace

void SetAccentColor(QLabel& label, const QColor& wanted)
{
    // The wanted colour, not the adjusted one, is stored, so each refresh starts again from it and
    // repeated refreshes do not drift.
    label.setProperty(kAccentColor, wanted);
    ShowAccent(label, wanted);
}

void RefreshAccentColors(QWidget& root)
{
    // findChildren searches all descendants but not root itself, so a root that is a label gets no
    // refresh here.
    for (QLabel* label : root.findChildren<QLabel*>()) {
        const QVariant wanted = label->property(kAccentColor);
        if (wanted.isValid())
            ShowAccent(*label, wanted.value<QColor>());
    }
}

QIcon TintedIcon(const QIcon& icon, const QColor& color)
{
    QIcon tinted;
    // Each size is drawn separately, so the tinted icon holds four pixmaps; SourceIn keeps every
    // pixel's alpha and replaces its colour, so transparent parts stay transparent.
    for (const int size : {16, 22, 24, 32}) {
        QPixmap pixmap = icon.pixmap(size, size);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}

void ApplyStyleColorsToControls(QWidget& root, const TStyleColorSet& colors)
{
    const CollapsiblePanelColors panel = PanelColors(colors);
    for (CollapsiblePanel* p : root.findChildren<CollapsiblePanel*>())
        p->setColors(panel);
    const LinkLabelColors link = LinkColors(colors);
    for (LinkLabel* l : root.findChildren<LinkLabel*>())
        if (!l->property(kAccentColor).isValid())
            l->setColors(link);
    RefreshAccentColors(root);
    const VolumeBarColors volume = VolumeColors(colors);
    for (VolumeBar* v : root.findChildren<VolumeBar*>())
        v->setColors(volume);
    const QString bar = ProgressBarSheet(colors);
    // Every progress bar inside root gets this sheet, replacing any it had; the platform set's
    // empty sheet removes it.
    for (QProgressBar* b : root.findChildren<QProgressBar*>())
        b->setStyleSheet(bar);
}
