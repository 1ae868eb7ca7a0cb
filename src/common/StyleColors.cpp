// The style families and the program's colour sets.
#include "common/StyleColors.h"

#include "common/Strings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// One colour as plain components, so the tables below can be constant data; Color turns it into
// the TColor form.
struct Rgb
{
    int r, g, b;
    TColor Color() const { return MakeColor(r, g, b); }
};

/// The grid slots 0-22, as the grid shows them.
using GridColors = std::array<Rgb, scPanelBackground>;

/// The colours the panels, links, progress bars and the volume bar are made from.
struct KeyColors
{
    // Each field feeds several slots in Expand. For example, panel fills the panel, header-panel
    // and main backgrounds, and border fills the panel, header-panel, progress and volume-thumb
    // borders and the splitter.
    Rgb panel, headerStart, headerEnd, border, borderHot;
    // A number, not a colour: Expand stores it in scPanelHotLighten through a cast, and
    // StyleColorPercent reads it back (12 for the first set).
    int hotLighten;
    Rgb headerFont, headerHot, link, visited, disabled, accentStart, accentEnd;
    // Chooses how HotVariant derives the hover colours of links.
    bool dark;
};

struct FixedSet
{
    // Copied one to one into slots 0-22 by Expand.
    GridColors grid;
    KeyColors keys;
};

// Progress bars of a file that needs attention or failed look the same in every style.
constexpr Rgb kWarnStart{250, 210, 110};
// The warning pair fills progress level 1 and the error pair level 2 in every set.
constexpr Rgb kWarnEnd{220, 160, 30};
constexpr Rgb kErrorStart{240, 120, 110};
constexpr Rgb kErrorEnd{200, 50, 40};

// Set order: AURIC, CARBON, CHARCOAL, ICEBERG, LUNA, SILVER, SLATE, TABLETDARK, platform, COBALT.
const std::array<FixedSet, kStyleColorSets> kSets{{
    {{{{72, 72, 72},    {94, 94, 94},  {50, 50, 50},    {200, 200, 200}, {66, 66, 66}, {50, 50, 50},
       {230, 230, 230}, {20, 20, 20},  {245, 216, 137}, {40, 40, 40},    {0, 0, 0},    {0, 0, 0},
       {47, 47, 47},    {94, 94, 94},  {50, 50, 50},    {60, 60, 60},    {45, 45, 45}, {94, 94, 94},
       {50, 50, 50},    {129, 97, 12}, {235, 180, 35},  {20, 20, 20},    {50, 50, 50}}},
     {{66, 66, 66},
      {94, 94, 94},
      {72, 72, 72},
      {50, 50, 50},
      {235, 180, 35},
      12,
      {230, 230, 230},
      {245, 216, 137},
      {245, 216, 137},
      {220, 180, 100},
      {130, 130, 130},
      {245, 216, 137},
      {235, 180, 35},
      true}},
    {{{{32, 32, 32},    {48, 48, 48},    {24, 24, 24},   {200, 200, 200}, {38, 38, 38}, {52, 52, 52},
       {200, 200, 200}, {255, 255, 255}, {38, 95, 120},  {58, 66, 72},    {0, 0, 0},    {0, 0, 0},
       {30, 30, 30},    {48, 48, 48},    {24, 24, 24},   {44, 44, 44},    {24, 24, 24}, {48, 48, 48},
       {24, 24, 24},    {38, 95, 120},   {66, 140, 170}, {255, 255, 255}, {44, 44, 44}}},
     {{38, 38, 38},
      {58, 58, 58},
      {44, 44, 44},
      {24, 24, 24},
      {38, 95, 120},
      15,
      {210, 210, 210},
      {120, 190, 220},
      {110, 180, 215},
      {160, 150, 215},
      {110, 110, 110},
      {70, 140, 170},
      {38, 95, 120},
      true}},
    {{{{43, 43, 43},    {60, 60, 60},    {30, 30, 30},    {220, 220, 220}, {51, 51, 51}, {64, 64, 64},
       {220, 220, 220}, {255, 255, 255}, {80, 100, 130},  {70, 70, 70},    {0, 0, 0},    {0, 0, 0},
       {45, 45, 45},    {60, 60, 60},    {30, 30, 30},    {56, 56, 56},    {30, 30, 30}, {60, 60, 60},
       {30, 30, 30},    {80, 100, 130},  {110, 130, 160}, {255, 255, 255}, {56, 56, 56}}},
     {{51, 51, 51},
      {72, 72, 72},
      {58, 58, 58},
      {30, 30, 30},
      {110, 130, 160},
      15,
      {225, 225, 225},
      {170, 190, 220},
      {130, 170, 230},
      {180, 150, 220},
      {120, 120, 120},
      {110, 130, 160},
      {80, 100, 130},
      true}},
    {{{{255, 255, 255}, {232, 240, 248}, {190, 205, 220}, {30, 40, 60},    {255, 255, 255}, {225, 232, 240},
       {20, 30, 45},    {255, 255, 255}, {40, 110, 180},  {200, 215, 230}, {0, 0, 0},       {0, 0, 0},
       {246, 248, 250}, {232, 240, 248}, {190, 205, 220}, {248, 251, 254}, {190, 205, 220}, {232, 240, 248},
       {190, 205, 220}, {40, 110, 180},  {120, 170, 220}, {20, 30, 45},    {240, 245, 250}}},
     {{244, 248, 252},
      {255, 255, 255},
      {214, 228, 242},
      {180, 198, 216},
      {40, 110, 180},
      8,
      {20, 40, 70},
      {20, 80, 150},
      {0, 90, 170},
      {100, 60, 150},
      {150, 160, 170},
      {120, 180, 235},
      {40, 110, 180},
      false}},
    {{{{255, 255, 255}, {236, 233, 216}, {172, 168, 153}, {0, 0, 0},       {255, 255, 255}, {226, 224, 214},
       {0, 0, 0},       {255, 255, 255}, {49, 106, 197},  {214, 222, 236}, {0, 0, 0},       {0, 0, 0},
       {245, 245, 240}, {236, 233, 216}, {172, 168, 153}, {250, 250, 245}, {172, 168, 153}, {236, 233, 216},
       {172, 168, 153}, {49, 106, 197},  {140, 170, 230}, {0, 0, 0},       {245, 244, 238}}},
     {{236, 233, 216},
      {255, 255, 255},
      {198, 211, 247},
      {172, 168, 153},
      {49, 106, 197},
      10,
      {33, 61, 150},
      {20, 50, 140},
      {0, 70, 200},
      {110, 50, 160},
      {150, 150, 150},
      {140, 200, 120},
      {50, 150, 50},
      false}},
    {{{{255, 255, 255}, {224, 224, 228}, {160, 160, 168}, {20, 20, 20},    {255, 255, 255}, {228, 228, 232},
       {0, 0, 0},       {255, 255, 255}, {90, 96, 110},   {210, 212, 218}, {0, 0, 0},       {0, 0, 0},
       {246, 246, 248}, {224, 224, 228}, {160, 160, 168}, {250, 250, 252}, {160, 160, 168}, {224, 224, 228},
       {160, 160, 168}, {90, 96, 110},   {150, 156, 170}, {20, 20, 20},    {242, 242, 245}}},
     {{238, 238, 241},
      {255, 255, 255},
      {210, 210, 216},
      {160, 160, 168},
      {90, 96, 110},
      10,
      {30, 30, 36},
      {0, 0, 0},
      {0, 80, 170},
      {100, 60, 150},
      {150, 150, 150},
      {170, 175, 190},
      {90, 96, 110},
      false}},
    {{{{250, 251, 252}, {205, 213, 222}, {140, 152, 166}, {20, 30, 40},    {250, 251, 252}, {222, 227, 233},
       {20, 28, 36},    {255, 255, 255}, {60, 84, 110},   {200, 208, 218}, {0, 0, 0},       {0, 0, 0},
       {240, 242, 245}, {205, 213, 222}, {140, 152, 166}, {244, 246, 249}, {140, 152, 166}, {205, 213, 222},
       {140, 152, 166}, {60, 84, 110},   {120, 145, 170}, {20, 30, 40},    {238, 241, 245}}},
     {{226, 231, 237},
      {240, 243, 247},
      {190, 200, 212},
      {140, 152, 166},
      {60, 84, 110},
      10,
      {20, 30, 45},
      {0, 0, 0},
      {20, 80, 150},
      {100, 60, 140},
      {140, 148, 156},
      {120, 145, 170},
      {60, 84, 110},
      false}},
    {{{{24, 24, 24},    {38, 38, 38},  {16, 16, 16},  {220, 220, 220}, {28, 28, 28}, {45, 45, 45},
       {225, 225, 225}, {0, 0, 0},     {0, 170, 220}, {50, 60, 66},    {0, 0, 0},    {0, 0, 0},
       {22, 22, 22},    {38, 38, 38},  {16, 16, 16},  {34, 34, 34},    {16, 16, 16}, {38, 38, 38},
       {16, 16, 16},    {0, 170, 220}, {0, 120, 160}, {255, 255, 255}, {34, 34, 34}}},
     {{28, 28, 28},
      {50, 50, 50},
      {36, 36, 36},
      {16, 16, 16},
      {0, 170, 220},
      15,
      {230, 230, 230},
      {0, 200, 250},
      {0, 190, 240},
      {170, 140, 230},
      {100, 100, 100},
      {0, 200, 250},
      {0, 140, 190},
      true}},
    // Until the window layer fills it from the platform's look: a plain light set.
    {{{{255, 255, 255}, {240, 240, 240}, {200, 200, 200}, {0, 0, 0},       {255, 255, 255}, {220, 220, 220},
       {0, 0, 0},       {255, 255, 255}, {0, 103, 192},   {205, 205, 205}, {0, 0, 0},       {0, 0, 0},
       {245, 245, 245}, {240, 240, 240}, {200, 200, 200}, {250, 250, 250}, {200, 200, 200}, {240, 240, 240},
       {200, 200, 200}, {0, 103, 192},   {150, 190, 235}, {0, 0, 0},       {242, 242, 242}}},
     {{240, 240, 240},
      {255, 255, 255},
      {225, 225, 225},
      {160, 160, 160},
      {0, 103, 192},
      10,
      {0, 0, 0},
      {0, 0, 0},
      {0, 0, 238},
      {85, 26, 139},
      {128, 128, 128},
      {100, 190, 100},
      {6, 176, 37},
      false}},
    {{{{4, 7, 14},      {16, 28, 50},    {2, 4, 8},      {200, 210, 225}, {8, 14, 28}, {20, 32, 54},
       {218, 218, 218}, {255, 255, 255}, {13, 63, 117},  {24, 36, 58},    {0, 0, 0},   {0, 0, 0},
       {6, 10, 20},     {16, 28, 50},    {2, 4, 8},      {12, 20, 38},    {2, 4, 8},   {16, 28, 50},
       {2, 4, 8},       {13, 63, 117},   {40, 110, 190}, {255, 255, 255}, {12, 20, 38}}},
     {{8, 14, 28},
      {26, 44, 76},
      {14, 24, 44},
      {2, 4, 8},
      {13, 63, 117},
      20,
      {210, 220, 235},
      {120, 180, 240},
      {100, 170, 240},
      {170, 150, 230},
      {90, 100, 115},
      {40, 110, 190},
      {13, 63, 117},
      true}},
}};

// Dark sets pass the colour through ColorLighten by 30; the others go through ColorChangePercent
// with 30 and false.
TColor HotVariant(Rgb c, bool dark)
{
    return dark ? ColorLighten(c.Color(), 30) : ColorChangePercent(c.Color(), 30, false);
}

TStyleColorSet Expand(const FixedSet& fixed)
{
    // Value-initialized to zeros, then every slot is written: 23 grid slots by the loop and the 39
    // slots 23-61 by the single put call below.
    TStyleColorSet s{};
    // This must run before put: its list reads s[scGridCell] and s[scGridFont], which are only
    // correct once the grid slots are filled.
    for (int i = 0; i < scPanelBackground; ++i)
        s[i] = fixed.grid[i].Color();
    const KeyColors& k = fixed.keys;
    // Takes slot-colour pairs so each slot name stands beside its source in the call below.
    const auto put = [&s](std::initializer_list<std::pair<TStyleColorSlot, TColor>> values) {
        for (const auto& [slot, color] : values)
            s[slot] = color;
    };
    // Several slots share one key colour. For example, the toggles follow the header font and
    // header hover colours, and the progress background and volume track take the grid's cell
    // colour.
    put({{scPanelBackground, k.panel.Color()},
         {scPanelHeaderStart, k.headerStart.Color()},
         {scPanelHeaderEnd, k.headerEnd.Color()},
         {scPanelBorder, k.border.Color()},
         {scPanelBorderHot, k.borderHot.Color()},
         {scPanelHotLighten, static_cast<TColor>(k.hotLighten)},
         {scPanelHeaderFont, k.headerFont.Color()},
         {scPanelHeaderHot, k.headerHot.Color()},
         {scPanelToggle, k.headerFont.Color()},
         {scPanelToggleHot, k.headerHot.Color()},
         {scHeaderPanelBackground, k.panel.Color()},
         {scHeaderPanelHeader, k.headerEnd.Color()},
         {scHeaderPanelBorder, k.border.Color()},
         {scMainBackground, k.panel.Color()},
         {scMainSplitter, k.border.Color()},
         {scMainToolbar, k.headerEnd.Color()},
         {scLinkNormal, k.link.Color()},
         {scLinkHot, HotVariant(k.link, k.dark)},
         {scLinkDisabled, k.disabled.Color()},
         {scLinkVisited, k.visited.Color()},
         {scLinkVisitedHot, HotVariant(k.visited, k.dark)},
         {scProgressBackground, s[scGridCell]},
         {scProgressBorder, k.border.Color()},
         {scProgressFont, s[scGridFont]},
         {scProgressLevel0Start, k.accentStart.Color()},
         {scProgressLevel0End, k.accentEnd.Color()},
         {scProgressLevel1Start, kWarnStart.Color()},
         {scProgressLevel1End, kWarnEnd.Color()},
         {scProgressLevel2Start, kErrorStart.Color()},
         {scProgressLevel2End, kErrorEnd.Color()},
         {scVolumeProgress, k.accentEnd.Color()},
         {scVolumeTrack, s[scGridCell]},
         {scVolumeTrackBorder, k.disabled.Color()},
         {scVolumeThumb, k.headerStart.Color()},
         {scVolumeThumbBorder, k.border.Color()},
         {scVolumeThumbHot, k.accentStart.Color()},
         {scVolumeThumbHotBorder, k.accentEnd.Color()},
         {scVolumeTicks, k.disabled.Color()},
         {scVolumeSigns, s[scGridFont]}});
    return s;
}

std::array<TStyleColorSet, kStyleColorSets>& Sets()
{
    // Built on the first call only. Because a reference is returned, SetPlatformStyleColors writes
    // into this same array and every later lookup sees its colours.
    static std::array<TStyleColorSet, kStyleColorSets> sets = [] {
        std::array<TStyleColorSet, kStyleColorSets> all{};
        // kSets and the result have the same length and order, so index i of one expands to index
        // i of the other.
        for (int i = 0; i < kStyleColorSets; ++i)
            all[i] = Expand(kSets[i]);
        return all;
    }();
    return sets;
}

} // namespace

QString StyleFamily(const QString& styleName)
{
    // Upper-casing and trimming come first, so "  auric mod" becomes "AURIC MOD" and is cut at
    // position 5 to "AURIC".
    const QString upper = UpperTrim(styleName);
    for (int i = 0; i < upper.size(); ++i) {
        const QChar c = upper[i];
        // A name that begins with one of these characters after trimming, such as ",x", gives an
        // empty family.
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(':'))
            return upper.left(i);
    }
    return upper;
}

bool IsWindowsStyle(const QString& styleName)
{
    const QString family = StyleFamily(styleName);
    // An empty or blank style name counts as the platform's look, like "windows" or "Windows XP".
    return family.isEmpty() || family == QLatin1String("WINDOWS");
}

bool IsDarkStyle(const QString& styleName)
{
    // GLOSSY and JET count as dark and use set 2. GLOW and ONYX also count as dark but have no
    // entry in StyleColorSetIndex, so they get the platform set.
    static const QStringList dark{
        QStringLiteral("AURIC"),      QStringLiteral("CARBON"), QStringLiteral("CHARCOAL"),
        QStringLiteral("TABLETDARK"), QStringLiteral("COBALT"), QStringLiteral("GLOSSY"),
        QStringLiteral("GLOW"),       QStringLiteral("ONYX"),   QStringLiteral("JET")};
    return dark.contains(StyleFamily(styleName));
}

int StyleColorSetIndex(const QString& styleName)
{
    // Several families share set 2, and none names set 8. The comparison is case-sensitive, which
    // works because StyleFamily has already upper-cased the name.
    static const std::array<std::pair<const char*, int>, 11> families{{{"AURIC", 0},
                                                                       {"CARBON", 1},
                                                                       {"CHARCOAL", 2},
                                                                       {"GLOSSY", 2},
                                                                       {"JET", 2},
                                                                       {"ICEBERG", 3},
                                                                       {"LUNA", 4},
                                                                       {"SILVER", 5},
                                                                       {"SLATE", 6},
                                                                       {"TABLETDARK", 7},
                                                                       {"COBALT", 9}}};
    const QString family = StyleFamily(styleName);
    for (const auto& [name, index] : families)
        if (family == QLatin1String(name))
            return index;
    // Example: "Windows", an empty name or any unlisted family gives set 8.
    return kPlatformColorSet;
}

TStyleColorSet GetStyleColors(const QString& styleName)
{
    // Returns by value, so a caller's changes never reach the shared sets.
    return Sets()[StyleColorSetIndex(styleName)];
}

TStyleColorSet StyleColorSet(int index)
{
    // std::array::at throws std::out_of_range for an index outside 0 to 9.
    return Sets().at(index);
}

void SetPlatformStyleColors(const TStyleColorSet& colors)
{
    // Every style that falls back to set 8 gets these colours from now on.
    Sets()[kPlatformColorSet] = colors;
}

int StyleColorPercent(const TStyleColorSet& colors, TStyleColorSlot slot)
{
    // Undoes the cast Expand applied when it stored hotLighten in the slot.
    return static_cast<qint32>(colors[slot]);
}

double RelativeLuminance(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // The inverse of the sRGB transfer curve: a component of 128 gives 128/255 ≈ 0.502, then
    // ((0.502 + 0.055) / 1.055)^2.4 ≈ 0.216.
    const auto linear = [](int component) {
        const double c = component / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * linear(GetRValue(rgb)) + 0.7152 * linear(GetGValue(rgb)) +
           0.0722 * linear(GetBValue(rgb));
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Using max and min makes the order of the arguments irrelevant: black against white gives (1
    // + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableTextColor(TColor wanted, TColor background)
{
    constexpr double kBodyText = 4.5;
    // The background's luminance chooses the direction once, before any step, and the direction
    // never changes during the loop.
    const bool darkBack = RelativeLuminance(background) < 0.5;
    TColor c = wanted;
    // At most 20 steps of 15 each, stopping as soon as the ratio reaches 4.5; a wanted colour that
    // already meets it is returned unchanged.
    for (int step = 0; step < 20 && ContrastRatio(c, background) < kBodyText; ++step)
        c = darkBack ? ColorLighten(c, 15) : ColorChangePercent(c, 15, false);
    // Checked again because the loop can also end by running out of steps; only then does the
    // black-or-white fallback apply.
    if (ContrastRatio(c, background) >= kBodyText)
        return c;
    return darkBack ? MakeColor(255, 255, 255) : MakeColor(0, 0, 0);
}
