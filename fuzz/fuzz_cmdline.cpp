// Fuzz target: command-line parameters, one per input line, through the headless front end's
// checks and the program's parameter reader.
#include "FuzzInput.h"
#include "app/RunParams.h"
#include "cli/CliOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList args = FuzzLines(data, size, 64);
    const CliOptions options = ParseCliOptions(args);
    TAppParams params;
    EncoderSettings encoder;
    RunParamsTarget target{params, encoder};
    ParseRunParams(options.error.isEmpty() ? options.programArgs : args, target);
    RunSettings run;
    options.settings.ApplyTo(run);
    ExistingNamedFile(args.value(0));
    return 0;
}
