// What the desktop shows when a conversion ends, for each way a run can end and be started.
#include "app/ConversionDisplay.h"

#include <gtest/gtest.h>

namespace {

// One row of the end-of-run table: how the run ended, the run's auto-close flag and silent level,
// the after-conversion choice, and the actions DecideRunEnd must return. The name is streamed into
// every failed expectation, so a failure points at its row.
struct EndCase
{
    const char* name;
    TRunEnd end;
    bool autoClose;
    int silent;
    // Passed as the third argument of DecideRunEnd. A clean attended run returns 1 or 2 unchanged
    // as afterAction. Rows with errors, an abort, a script or an unattended run expect 0.
    int afterConversion;
    TRunEndActions expected;
};

} // namespace

TEST(ConversionDisplay, EachEndOfARunGetsItsWindowsAndAction)
{
    // A default-constructed TRunEndActions is the expectation for every row where nothing is shown
    // or done. Its default field values must therefore match what DecideRunEnd returns when no
    // rule applies.
    const TRunEndActions none;
    const EndCase cases[] = {
        {"clean run, nothing after", {3, 0, false, false, false, false}, false, 0, 0, none},
        {"clean run closes the program",
         {3, 0, false, false, false, false},
         false,
         0,
         1,
         {false, false, false, 1, false}},
        {"clean run powers off",
         {3, 0, false, false, false, false},
         false,
         0,
         2,
         {false, false, false, 2, false}},
        {"errors open the log and keep the machine on",
         {3, 1, false, false, false, false},
         false,
         0,
         2,
         {true, true, false, 0, false}},
        {"a forced abort does not open the log",
         {3, 1, true, true, false, false},
         false,
         0,
         0,
         {true, false, false, 0, false}},
        {"an abort runs no action", {3, 0, true, false, false, false}, false, 0, 1, none},
        {"a script never closes or powers off", {3, 0, false, false, false, true}, false, 0, 2, none},
        {"a stop before the end only restores the window",
         {3, 2, false, false, true, false},
         true,
         0,
         1,
         none},
        {"no rows: nothing", {0, 0, false, false, false, false}, true, 0, 1, none},
        {"unattended, clean: the program closes",
         {2, 0, false, false, false, false},
         true,
         0,
         2,
         {false, false, false, 0, true}},
        {"unattended with errors waits for the log",
         {2, 1, false, false, false, false},
         true,
         0,
         0,
         {true, true, true, 0, true}},
        {"unattended, silenced: no log",
         {2, 1, false, false, false, false},
         true,
         2,
         0,
         {false, false, false, 0, true}},
    };
    // Each row starts from a fresh TRunParams, so only bAutoClose and Silent differ from the
    // defaults. Each field is compared on its own, so a failure names both the field and the row.
    for (const EndCase& c : cases) {
        TRunParams run;
        run.bAutoClose = c.autoClose;
        run.Silent = static_cast<TSilentLevel>(c.silent);
        const TRunEndActions got = DecideRunEnd(c.end, run, c.afterConversion);
        EXPECT_EQ(got.errorTitle, c.expected.errorTitle) << c.name;
        EXPECT_EQ(got.showErrorWindow, c.expected.showErrorWindow) << c.name;
        EXPECT_EQ(got.modal, c.expected.modal) << c.name;
        EXPECT_EQ(got.afterAction, c.expected.afterAction) << c.name;
        EXPECT_EQ(got.closeProgram, c.expected.closeProgram) << c.name;
    }
}

// With default run parameters the window shows unless the first argument is true. Setting
// bAutoConvert alone still shows it. Adding silent level 1 on top hides it; silent without
// bAutoConvert is not exercised here.
TEST(ConversionDisplay, TheProgressWindowStaysHiddenForScriptsAndSilentUnattendedRuns)
{
    TRunParams run;
    EXPECT_TRUE(ShowsProgressWindow(false, run));
    EXPECT_FALSE(ShowsProgressWindow(true, run));
    run.bAutoConvert = true;
    EXPECT_TRUE(ShowsProgressWindow(false, run));
    run.Silent = static_cast<TSilentLevel>(1);
    EXPECT_FALSE(ShowsProgressWindow(false, run));
}
