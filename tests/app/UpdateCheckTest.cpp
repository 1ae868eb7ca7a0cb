// Reading the version file, comparing versions and the addresses the update check may ask.
#include "app/UpdateCheck.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(UpdateCheck, VersionFileIsReadFromItsFirst1024BytesUpToAZeroByte)
{
    // Each case gives the bytes fed in, whether they count as a version file, and the LastVersion
    // expected (empty when not valid); the zero-byte case passes its length, 31, so the bytes
    // after the zero stay in the array: 14 for "[VersionInfo]\n", 1 for the zero, and 16 for
    // "LastVersion=1.4\n".
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool valid;
        const char* lastVersion;
    } cases[] = {
        {"plain", "[VersionInfo]\r\nLastVersion=1.4\r\nReleaseDate=2018.10.01\r\n", true, "1.4"},
        {"other sections ignored", "[Other]\nLastVersion=9\n[VersionInfo]\nLastVersion=1.3\n", true, "1.3"},
        {"html error page", "<html><body>Not Found</body></html>", false, ""},
        {"empty LastVersion", "[VersionInfo]\nLastVersion=\nReleaseDate=x\n", false, ""},
        {"section cut off at 1024 bytes", QByteArray(1024, ';') + "\n[VersionInfo]\nLastVersion=1.4\n", false,
         ""},
        {"zero byte ends the text", QByteArray("[VersionInfo]\n\0LastVersion=1.4\n", 31), false, ""},
    };
    // The cases show the rules: Windows line ends are accepted, a LastVersion outside
    // [VersionInfo] is ignored, an empty LastVersion is invalid, 1024 ';' bytes push the section
    // past the bytes read, and a zero byte ends the text.
    for (const auto& c : cases) {
        const TVersionFile file = ParseVersionFile(c.bytes);
        EXPECT_EQ(file.valid, c.valid) << c.name;
        EXPECT_EQ(file.lastVersion, QString::fromLatin1(c.lastVersion)) << c.name;
    }
    // The release date comes back exactly as written after ReleaseDate=.
    EXPECT_EQ(ParseVersionFile("[VersionInfo]\nLastVersion=1.4\nReleaseDate=2018.10.01\n").releaseDate,
              QStringLiteral("2018.10.01"));
}

TEST(UpdateCheck, VersionsCompareByTheirCharacters)
{
    // The outcomes fit an own version of 1.3 compared character by character: "1.10" counts as
    // older because its third character '1' sorts before '3', while "2.0" and "1.4" are newer.
    EXPECT_EQ(CompareWithOwnVersion("1.4"), TUpdateOutcome::UpdateAvailable);
    EXPECT_EQ(CompareWithOwnVersion("2.0"), TUpdateOutcome::UpdateAvailable);
    EXPECT_EQ(CompareWithOwnVersion("1.3"), TUpdateOutcome::NoUpdates);
    EXPECT_EQ(CompareWithOwnVersion("1.10"), TUpdateOutcome::NoUpdates);
    EXPECT_EQ(CompareWithOwnVersion("1.2"), TUpdateOutcome::NoUpdates);
}

TEST(UpdateCheck, PlainAddressesAreAskedOnlyOnThisMachine)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://vorcasta.example.org/products/vorcasta/ver.ini", true},
        {"http://127.0.0.1:8080/ver.ini", true},
        {"http://localhost/ver.ini", true},
        {"http://[::1]:99/ver.ini", true},
        {"http://vorcasta.example.org/products/vorcasta/ver.ini", false},
        {"http://127.0.0.1.example.org/ver.ini", false},
        {"ftp://127.0.0.1/ver.ini", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        QString why;
        EXPECT_EQ(IsAllowedVersionUrl(QUrl(QString::fromLatin1(url)), &why), allowed) << url;
        // A reason is written exactly when the address is refused.
        EXPECT_EQ(why.isEmpty(), allowed) << url;
    }
    // The download page is the version file's folder: the file name is dropped and the trailing
    // slash is kept.
    EXPECT_EQ(DownloadPageUrl(QUrl("https://vorcasta.example.org/products/vorcasta/ver.ini")),
              QUrl("https://vorcasta.example.org/products/vorcasta/"));
}

TEST(UpdateCheck, OutcomeOfADownload)
{
    // The fourth field of the download result is left empty; the outcome comes from whether the
    // server was reached, the status and the body.
    const auto outcome = [](bool reached, int status, const QByteArray& body) {
        return OutcomeOf({reached, status, body, {}});
    };
    const QByteArray newer = "[VersionInfo]\nLastVersion=1.4\n";
    EXPECT_EQ(outcome(true, 200, newer), TUpdateOutcome::UpdateAvailable);
    // A version file counts only with status 200: the same body under 404 cannot be checked, and
    // neither can a redirect status with no body.
    EXPECT_EQ(outcome(true, 404, newer), TUpdateOutcome::CannotCheck);
    EXPECT_EQ(outcome(true, 302, {}), TUpdateOutcome::CannotCheck);
    EXPECT_EQ(outcome(true, 200, {}), TUpdateOutcome::CannotCheck); // it answered, with nothing
    // Only a server that was never reached gives ConnectionFailed, as against CannotCheck for an
    // answer that is of no use.
    EXPECT_EQ(outcome(false, 0, {}), TUpdateOutcome::ConnectionFailed);
}
