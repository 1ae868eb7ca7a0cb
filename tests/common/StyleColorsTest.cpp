// Style families and the colour sets they select.
#include "common/StyleColors.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TColor SlotRgb(const TStyleColorSet& set, int slot)
{
    // The slot is used directly as the index into the set.
    return set[slot];
}

} // namespace

TEST(StyleColors, FamiliesPickTheirSetAndDarkness)
{
    // The family is the upper-cased first word once leading blanks are trimmed, cut at a blank,
    // '.', ':' or ',' ("  carbon:x" gives CARBON). Darkness follows the family, not the set: Glow
    // and Onyx are dark yet share set 8 with Windows, the empty name and unknown families. "Tablet
    // Dark" yields TABLET and set 8, while "TabletDark" yields set 7.
    const struct
    {
        const char* name;
        const char* family;
        int set;
        bool dark;
        bool windows;
    } cases[] = {
        {"Auric", "AURIC", 0, true, false},
        {"Auric Mod", "AURIC", 0, true, false},
        {"auric.custom", "AURIC", 0, true, false},
        {"  carbon:x", "CARBON", 1, true, false},
        {"Charcoal Dark Slate", "CHARCOAL", 2, true, false},
        {"Glossy", "GLOSSY", 2, true, false},
        {"Jet,2", "JET", 2, true, false},
        {"Iceberg Classico", "ICEBERG", 3, false, false},
        {"Luna", "LUNA", 4, false, false},
        {"Silver", "SILVER", 5, false, false},
        {"Slate Classico", "SLATE", 6, false, false},
        {"TabletDark", "TABLETDARK", 7, true, false},
        {"Cobalt XEMedia", "COBALT", 9, true, false},
        {"Glow", "GLOW", 8, true, false},
        {"Onyx Blue", "ONYX", 8, true, false},
        {"Windows", "WINDOWS", 8, false, true},
        {"", "", 8, false, true},
        {"Tablet Dark", "TABLET", 8, false, false},
        {"Amethyst Kamri", "AMETHYST", 8, false, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(StyleFamily(name), QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(StyleColorSetIndex(name), c.set) << c.name;
        EXPECT_EQ(GetStyleColors(name), StyleColorSet(c.set)) << c.name;
        EXPECT_EQ(IsDarkStyle(name), c.dark) << c.name;
        EXPECT_EQ(IsWindowsStyle(name), c.windows) << c.name;
    }
}

TEST(StyleColors, AuricGridSlotsAreTheGivenTable)
{
    // The expected colour of each of the 23 slots, in slot order, one RGB triple per slot.
    const int rgb[23][3] = {{72, 72, 72},   {94, 94, 94},    {50, 50, 50}, {200, 200, 200}, {66, 66, 66},
                            {50, 50, 50},   {230, 230, 230}, {20, 20, 20}, {245, 216, 137}, {40, 40, 40},
                            {0, 0, 0},      {0, 0, 0},       {47, 47, 47}, {94, 94, 94},    {50, 50, 50},
                            {60, 60, 60},   {45, 45, 45},    {94, 94, 94}, {50, 50, 50},    {129, 97, 12},
                            {235, 180, 35}, {20, 20, 20},    {50, 50, 50}};
    const TStyleColorSet auric = GetStyleColors(QStringLiteral("Auric"));
    for (int slot = 0; slot < 23; ++slot)
        EXPECT_EQ(SlotRgb(auric, slot), MakeColor(rgb[slot][0], rgb[slot][1], rgb[slot][2])) << slot;
}

TEST(StyleColors, DarkFamiliesHaveDarkGridsAndIcebergAWhiteOne)
{
    const TStyleColorSet carbon = GetStyleColors(QStringLiteral("Carbon"));
    EXPECT_EQ(carbon[scGridBackground], MakeColor(32, 32, 32));
    EXPECT_EQ(carbon[scGridFont], MakeColor(200, 200, 200));
    EXPECT_EQ(carbon[scGridSelection], MakeColor(38, 95, 120));
    const TStyleColorSet cobalt = GetStyleColors(QStringLiteral("Cobalt XEMedia"));
    EXPECT_EQ(cobalt[scGridBackground], MakeColor(4, 7, 14));
    EXPECT_EQ(cobalt[scGridFont], MakeColor(218, 218, 218));
    EXPECT_EQ(cobalt[scGridSelection], MakeColor(13, 63, 117));
    EXPECT_EQ(GetStyleColors(QStringLiteral("Iceberg Classico"))[scGridBackground], MakeColor(255, 255, 255));
    // In every set slots 10 and 11 hold 0, and a dark grid means the background is less luminous
    // than the font, which holds exactly for sets 0, 1, 2, 7 and 9.
    for (int set = 0; set < kStyleColorSets; ++set) {
        const TStyleColorSet s = StyleColorSet(set);
        EXPECT_EQ(s[scGridReserved10], 0u) << set;
        EXPECT_EQ(s[scGridReserved11], 0u) << set;
        const bool darkGrid = RelativeLuminance(s[scGridBackground]) < RelativeLuminance(s[scGridFont]);
        EXPECT_EQ(darkGrid, set == 0 || set == 1 || set == 2 || set == 7 || set == 9) << set;
    }
}

TEST(StyleColors, BodyTextIsReadableInEverySet)
{
    // The header captions are left out: the gold set's given header font reads 3.9:1, so the list
    // draws them in whichever of the header and the cell font reads better.
    const std::pair<int, int> pairs[] = {{scGridFont, scGridCell},
                                         {scGridFont, scGridBackground},
                                         {scGridSelectedFont, scGridSelection},
                                         {scGridFont, scGridFooter},
                                         {scPanelHeaderFont, scPanelHeaderStart},
                                         {scPanelHeaderFont, scPanelHeaderEnd},
                                         {scLinkNormal, scPanelBackground},
                                         {scLinkVisited, scPanelBackground},
                                         {scGridFont, scGridNumberColumns},
                                         {scGridFont, scGridSortShading}};
    // Every set, the platform one included, is checked, so changing any colour in a table can
    // break this test.
    for (int set = 0; set < kStyleColorSets; ++set) {
        const TStyleColorSet s = StyleColorSet(set);
        for (const auto& [text, back] : pairs)
            EXPECT_GE(ContrastRatio(s[text], s[back]), 4.5)
                << "set " << set << " slots " << text << "/" << back;
    }
}

TEST(StyleColors, ReadableTextColourKeepsItsHueOnEveryBackground)
{
    // For each wanted colour on three backgrounds of every set, the result must reach 4.5:1 while
    // the channel that was largest stays largest, so a red stays red-dominant after being
    // lightened or darkened.
    struct Case
    {
        TColor wanted;
        int strongest; // 0 red, 1 green, 2 blue: the part that stays the largest
    };
    const Case cases[] = {{MakeColor(0, 128, 0), 1},    {MakeColor(0, 0, 255), 2},
                          {MakeColor(255, 0, 0), 0},    {MakeColor(192, 0, 0), 0},
                          {MakeColor(31, 108, 224), 2}, {MakeColor(226, 53, 29), 0},
                          {MakeColor(224, 128, 0), 0}};
    for (int set = 0; set < kStyleColorSets; ++set) {
        const TStyleColorSet s = StyleColorSet(set);
        for (const TStyleColorSlot back : {scGridCell, scPanelBackground, scMainBackground}) {
            for (const Case& c : cases) {
                // The contrast is measured against the very background passed in.
                const TColor shown = ReadableTextColor(c.wanted, s[back]);
                EXPECT_GE(ContrastRatio(shown, s[back]), 4.5) << "set " << set << " slot " << back;
                const int parts[] = {GetRValue(shown), GetGValue(shown), GetBValue(shown)};
                EXPECT_EQ(*std::max_element(std::begin(parts), std::end(parts)), parts[c.strongest])
                    << "set " << set << " slot " << back;
            }
        }
    }
    // A colour that already reads is kept as it is.
    EXPECT_EQ(ReadableTextColor(MakeColor(0, 0, 255), MakeColor(255, 255, 255)), MakeColor(0, 0, 255));
}

TEST(StyleColors, ContrastFollowsTheGuidelinesFormula)
{
    // Contrast is (L1 + 0.05) / (L2 + 0.05): white against black gives 1.05 / 0.05 = 21 and equal
    // colours give 1. Grey 118 on white lands just above 4.5, and pure red on white is about 4.0.
    EXPECT_NEAR(ContrastRatio(MakeColor(0, 0, 0), MakeColor(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(GrayColor(118), GrayColor(255)), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(MakeColor(255, 0, 0), MakeColor(255, 255, 255)), 4.0, 0.01);
    EXPECT_DOUBLE_EQ(ContrastRatio(GrayColor(50), GrayColor(50)), 1.0);
}

TEST(StyleColors, PlatformSetIsFilledOnceAndUsedByUnknownFamilies)
{
    // The platform set is shared global state, so it is copied first and restored at the end,
    // keeping the other tests unaffected.
    const TStyleColorSet before = StyleColorSet(kPlatformColorSet);
    TStyleColorSet platform = before;
    platform[scGridBackground] = MakeColor(1, 2, 3);
    // This slot holds a percentage stored in a TColor; -20 goes in through a cast and comes back
    // out through StyleColorPercent.
    platform[scPanelHotLighten] = static_cast<TColor>(-20);
    SetPlatformStyleColors(platform);
    EXPECT_EQ(GetStyleColors(QStringLiteral("Windows"))[scGridBackground], MakeColor(1, 2, 3));
    EXPECT_EQ(GetStyleColors(QStringLiteral("Onyx"))[scGridBackground], MakeColor(1, 2, 3));
    EXPECT_EQ(StyleColorPercent(GetStyleColors(QStringLiteral("Glow")), scPanelHotLighten), -20);
    // Families with a set of their own, such as Carbon, ignore the platform set.
    EXPECT_NE(GetStyleColors(QStringLiteral("Carbon"))[scGridBackground], MakeColor(1, 2, 3));
    SetPlatformStyleColors(before);
}
