// A style's colour set turned into what the program's own controls take: panel, link and volume-bar
// colours, the progress bars' sheet, the application palette, and the platform's set read back from
// the controls' start colours.
#pragma once

#include "common/StyleColors.h"
#include "widgets/CollapsiblePanel.h"
#include "widgets/LinkLabel.h"
#include "widgets/VolumeBar.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QIcon;
class QLabel;
class QWidget;

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

/// The platform's look: the controls go back to the colours they had at start.
bool IsPlatformColorSet(const TStyleColorSet& colors);
/// The platform's set read from a palette (the palette of the controls before any style).
TStyleColorSet PlatformStyleColors(const QPalette& palette);
/// A palette for the whole program that matches the set (windows, buttons, text boxes, lists).
QPalette StylePalette(const TStyleColorSet& colors);

CollapsiblePanelColors PanelColors(const TStyleColorSet& colors);
LinkLabelColors LinkColors(const TStyleColorSet& colors);
VolumeBarColors VolumeColors(const TStyleColorSet& colors);
/// The sheet of a progress bar in the set's normal colours.
QString ProgressBarSheet(const TStyleColorSet& colors);
/// The sheet of a text box that shows a log or a command in the list's colours.
QString TextBoxSheet(const TStyleColorSet& colors);
/// Of two text colours, the one easier to read on the background.
QColor ReadableOn(const QColor& background, const QColor& first, const QColor& second);

/// A text colour chosen for the light look (a codec's green, the donation link's red): the label
/// shows it made readable on its background, and again whenever a style changes the colours.
void SetAccentColor(QLabel& label, const QColor& wanted);
/// The accent colours inside root measured again against the current palette.
void RefreshAccentColors(QWidget& root);
/// A black picture drawn in another colour (for dark bars and cells).
QIcon TintedIcon(const QIcon& icon, const QColor& color);

/// The program's own controls inside root (folding panels, links, volume bars, progress bars)
/// take the set's colours; the platform's set gives them their start look back.
void ApplyStyleColorsToControls(QWidget& root, const TStyleColorSet& colors);
