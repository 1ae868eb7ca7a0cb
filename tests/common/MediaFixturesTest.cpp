// The shared test media exist and are what the other tests assume.
#include "MediaFixtures.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(MediaFixtures, AllFilesExist)
{
    const MediaFixtures& m = MediaFixtures::Get();
    for (const QString& f :
         {m.flvMp3, m.flvAac, m.mp4TwoAudio, m.mkvChapters, m.mp4Chapters, m.wav, m.mp3Tagged, m.garbageFlv,
          m.truncatedFlv, m.blanksName, m.quotesName, m.nonLatinName})
        EXPECT_GT(QFileInfo(f).size(), 0) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m.empty));
    EXPECT_EQ(QFileInfo(m.empty).size(), 0);
}
