// The visual styles' families and the program's own colours per family: ten sets of 62 slots that
// recolour the file list, the folding panels, links, progress bars and the volume bar to match a style.
#pragma once

#include "common/Colors.h"

#include <QString>
#include <array>

constexpr int kStyleColorSlots = 62;
constexpr int kStyleColorSets = 10;
/// The set of the platform's own look, filled at start from the controls as they are drawn then.
constexpr int kPlatformColorSet = 8;

/// One colour set: colours in the TColor form; slot scPanelHotLighten holds a signed percentage.
using TStyleColorSet = std::array<TColor, kStyleColorSlots>;

/// What each slot colours, in slot order.
enum TStyleColorSlot : int {
    // file-list grids
    scGridBackground = 0,
    scGridHeader,
    scGridHeaderLines,
    scGridHeaderFont,
    scGridCell,
    scGridLines,
    scGridFont,
    scGridSelectedFont,
    scGridSelection,
    scGridSelectionUnfocused,
    scGridReserved10,
    scGridReserved11,
    scGridUncheckedCell,
    scGridFooter,
    scGridFooterSplitter,
    scGridNumberColumns,
    scGridFooterBorder,
    scGridIndicator,
    scGridIndicatorLines,
    scGridIndicatorSelectedLines,
    scGridIndicatorHot,
    scGridIndicatorHotTriangle,
    scGridSortShading,
    // folding settings panels
    scPanelBackground = 23,
    scPanelHeaderStart,
    scPanelHeaderEnd,
    scPanelBorder,
    scPanelBorderHot,
    scPanelHotLighten,
    scPanelHeaderFont,
    scPanelHeaderHot,
    scPanelToggle,
    scPanelToggleHot,
    // the options window's header panel
    scHeaderPanelBackground = 33,
    scHeaderPanelHeader,
    scHeaderPanelBorder,
    // further colours of the main window
    scMainBackground = 36,
    scMainSplitter,
    scMainToolbar,
    // link labels
    scLinkNormal = 39,
    scLinkHot,
    scLinkDisabled,
    scLinkVisited,
    scLinkVisitedHot,
    // progress bars
    scProgressBackground = 44,
    scProgressBorder,
    scProgressFont,
    scProgressLevel0Start,
    scProgressLevel0End,
    scProgressLevel1Start,
    scProgressLevel1End,
    scProgressLevel2Start,
    scProgressLevel2End,
    // the volume track bar
    scVolumeProgress = 53,
    scVolumeTrack,
    scVolumeTrackBorder,
    scVolumeThumb,
    scVolumeThumbBorder,
    scVolumeThumbHot,
    scVolumeThumbHotBorder,
    scVolumeTicks,
    scVolumeSigns,
};

/// The style's family: its name upper-cased and trimmed, cut before the first blank, comma,
/// period or colon ("Auric Mod" and "auric.custom" are both "AURIC").
QString StyleFamily(const QString& styleName);
/// The platform's own look: the family is empty or "WINDOWS".
bool IsWindowsStyle(const QString& styleName);
/// Light text on dark controls.
bool IsDarkStyle(const QString& styleName);
/// Which of the ten sets the style's family uses (the platform set for families without a set).
int StyleColorSetIndex(const QString& styleName);
/// A copy of the colour set of the style's family.
TStyleColorSet GetStyleColors(const QString& styleName);
/// The set at that index (0 to kStyleColorSets - 1).
TStyleColorSet StyleColorSet(int index);
/// Fills the platform's set; the window layer does it once, from the controls' start colours.
void SetPlatformStyleColors(const TStyleColorSet& colors);
/// A slot's signed percentage.
int StyleColorPercent(const TStyleColorSet& colors, TStyleColorSlot slot);

/// Relative luminance of a colour as the web's accessibility guidelines define it (0 black, 1 white).
double RelativeLuminance(TColor color);
/// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white; 4.5 is the
/// least for body text.
double ContrastRatio(TColor a, TColor b);
/// The wanted text colour made readable on the background (at least 4.5:1): lightened on a dark
/// background, darkened on a light one, keeping its hue as far as it can; black or white when
/// that is not enough.
TColor ReadableTextColor(TColor wanted, TColor background);
