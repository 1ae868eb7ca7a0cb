// The packed answers give back exactly what was added under a key, and nothing for a key that only
// starts or ends like one.
#include "analysis/MediaInfoAnswers.h"

#include <gtest/gtest.h>

TEST(MediaInfoAnswers, ValuesComeBackByTheirWholeKey)
{
    TMediaInfoAnswers answers;
    EXPECT_TRUE(answers.IsEmpty());
    answers.Add(QStringLiteral("2/0/Format"), QStringLiteral("AAC"));
    answers.Add(QStringLiteral("2/0/Format_Profile"), QStringLiteral("LC"));
    answers.Add(QStringLiteral("0/0/Title"), QStringLiteral("Łódź / \"live\" = 1"));
    answers.Add(QStringLiteral("0/0/Bad"), QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    answers.Squeeze();
    const std::pair<const char*, QString> cases[] = {
        {"2/0/Format", QStringLiteral("AAC")},
        {"2/0/Format_Profile", QStringLiteral("LC")},
        {"0/0/Title", QStringLiteral("Łódź / \"live\" = 1")},
        {"2/0/Form", QString()},
        {"0/Format", QString()},
        {"", QString()},
        {"0/0/Bad", QString()}, // refused rather than shifting the later entries
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(answers.Value(QString::fromUtf8(key)), value) << key;
    EXPECT_FALSE(answers.IsEmpty());
}
