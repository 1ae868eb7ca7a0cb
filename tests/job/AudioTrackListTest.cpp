// Audio-track box texts from the analysed streams.
#include "job/AudioTrackList.h"
#include "analysis/VideoFileInfo.h"
#include "lang/AppStrings.h"

#include <gtest/gtest.h>

// Three streams. The second has no language and a zero bitrate, and it uses the long MP3 codec
// name.
TEST(AudioTrackList, ItemTexts)
{
    TVideoFileInfo info;
    ClearVideoFileInfo(info);
    info.NumberOfAudioStreams = 3;
    info.AudioStreams[0] = {};
    info.AudioStreams[0].Codec = "AAC";
    info.AudioStreams[0].Bitrate = 96;
    info.AudioStreams[0].Channels = 2;
    info.AudioStreams[0].Language = "eng";
    info.AudioStreams[1].Codec = "MPEG Audio (MP3)";
    info.AudioStreams[1].Bitrate = 0;
    info.AudioStreams[1].Channels = 1;
    info.AudioStreams[2].Codec = "AC-3";
    info.AudioStreams[2].Bitrate = 10;
    info.AudioStreams[2].Channels = 6;
    info.AudioStreams[2].Language = "pol";
    const TAppStrings strings;
    // The first item is the automatic choice. A zero bitrate is left out, a missing language shows
    // as "(undefined)" and "MPEG Audio (MP3)" is shortened to "MP3".
    const QStringList expected = {
        "Auto (first audio track)", "1: AAC - 96 kbit/s - Channels: 2 - Language: eng",
        "2: MP3 - Channels: 1 - Language: (undefined)", "3: AC-3 - 10 kbit/s - Channels: 6 - Language: pol"};
    EXPECT_EQ(AudioTrackListItems(info, strings.Main), expected);
    // Index 2 with four items is kept. Index 3 with only two items falls back to 0.
    EXPECT_EQ(RestoredAudioTrackIndex(2, 4), 2);
    EXPECT_EQ(RestoredAudioTrackIndex(3, 2), 0);
}
