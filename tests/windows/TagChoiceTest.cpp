// The tag kinds chosen in the metadata panel reach the converted files: each item of the MP3 and the
// AAC boxes is chosen in the window, a file is converted, and an independent reader (mutagen) says
// which tag kinds the output holds.
#include "MediaFixtures.h"
#include "Mutagen.h"
#include "ProgramFolder.h"
#include "filelist/FileListModel.h"
#include "gui/ConversionController.h"
#include "gui/FileAddController.h"
#include "windows/MetadataPanel.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Which kinds of tag the file holds: ID3v1 from its last 128 bytes, ID3v2 from its header, APEv2
// from its footer; each with the artist it names.
const char* const kKindsScript = R"PY(
import sys, json
from mutagen.id3 import ID3, ID3NoHeaderError
from mutagen.apev2 import APEv2, APENoHeaderError
from mutagen.mp4 import MP4
p = sys.argv[1]
out = {}
tail = open(p, 'rb').read()[-128:]
if tail[:3] == b'TAG':
    out['ID3v1'] = tail[33:63].split(b'\0')[0].decode('latin-1').strip()
try:
    out['ID3v2'] = str(ID3(p, load_v1=False).get('TPE1', ''))
except ID3NoHeaderError:
    pass
try:
    out['APEv2'] = str(APEv2(p).get('Artist', ''))
except APENoHeaderError:
    pass
if p.lower().endswith('.m4a'):
    tags = MP4(p).tags or {}
    if '\xa9ART' in tags:
        out['MP4'] = tags['\xa9ART'][0]
print(json.dumps(out))
)PY";

QJsonObject TagKinds(const QString& file)
{
    return RunMutagenScript(kKindsScript, file).object();
}

class TagChoiceTest : public ProgramFolder
{
  protected:
    /// Chooses the item in the box, converts the file with custom tags and returns the output's
    /// tag kinds.
    QJsonObject ConvertWith(const char* box, const QString& item, const QString& input, const QString& format)
    {
        QDir().mkpath(Path("out"));
        WriteSettings("Jobs=1\r\nAcceptAllMediaFiles=1\r\n");
        auto app = Start();
        app->Session().settings.output.outDirMode = 4;
        app->Session().settings.output.outDir = Path("out");
        app->Window().SetValues();
        app->Window().show();
        auto* mode = app->Window().findChild<QComboBox*>(QStringLiteral("cbTagSettings"));
        auto* kinds = app->Window().findChild<QComboBox*>(QString::fromLatin1(box));
        auto* formats = app->Window().findChild<QComboBox*>(QStringLiteral("cbOutputFormat"));
        if (!mode || !kinds || !formats)
            return {};
        mode->setCurrentText(app->Session().strings.Main.Tag_Add);
        kinds->setCurrentText(item);
        formats->setCurrentIndex(formats->findText(format, Qt::MatchStartsWith));
        app->Window().findChild<QLineEdit*>(QStringLiteral("edTagArtist"))->setText(QStringLiteral("Tester"));
        EXPECT_EQ(kinds->currentText(), item);
        const TagSettings& tags = app->Session().settings.tags;
        m_chosen = kinds->objectName() == QLatin1String("cbMP3TagsToWrite") ? int(tags.mp3TagsToWrite)
                                                                            : int(tags.aacTagsToWrite);

        QSignalSpy idle(&app->Adder(), &FileAddController::Idle);
        app->Adder().AddFiles({input});
        EXPECT_TRUE(idle.wait(kWaitMs));
        QSignalSpy finished(&app->Converter(), &ConversionController::Finished);
        Action(*app, "actConvert")->trigger();
        EXPECT_TRUE(finished.wait(kWaitMs));
        EXPECT_EQ(finished.value(0).value(1).toInt(), 0) << "errors";
        const QStringList outputs = QDir(Path("out")).entryList(QDir::Files);
        if (outputs.size() != 1)
            return {{QStringLiteral("outputs"), outputs.join(QChar(' '))}};
        return TagKinds(Path("out/" + outputs.first()));
    }

    int m_chosen = -1;
};

TEST_F(TagChoiceTest, TheShownDefaultIsBothKinds)
{
    WriteSettings("");
    auto app = Start();
    app->Window().SetValues();
    EXPECT_EQ(app->Window().findChild<QComboBox*>(QStringLiteral("cbMP3TagsToWrite"))->currentText(),
              QStringLiteral("ID3v1 & ID3v2"));
    EXPECT_EQ(app->Window().findChild<QComboBox*>(QStringLiteral("cbAACTagsToWrite"))->currentText(),
              QStringLiteral("APEv2"));
}

struct TagChoiceCase
{
    const char* box;
    const char* item;
    int value;         // what the settings keep for the item
    bool aacSource;    // the FLV with AAC audio, copied into an .m4a; else MP3 output
    QStringList kinds; // the tag kinds the output must hold, each naming the typed artist
};

TEST_F(TagChoiceTest, EveryItemWritesItsKinds)
{
    const MediaFixtures& media = MediaFixtures::Get();
    ASSERT_FALSE(media.dir.isEmpty());
    const TagChoiceCase cases[] = {
        {"cbMP3TagsToWrite", "ID3v1 & ID3v2", mttwBoth, false, {"ID3v1", "ID3v2"}},
        {"cbMP3TagsToWrite", "ID3v2", mttwID3v2, false, {"ID3v2"}},
        {"cbMP3TagsToWrite", "ID3v1", mttwID3v1, false, {"ID3v1"}},
        // An MP4 file keeps its tags in its own atoms whatever the AAC box says.
        {"cbAACTagsToWrite", "APEv2", attwAPE, true, {"MP4"}},
        {"cbAACTagsToWrite", "ID3v2", attwID3, true, {"MP4"}},
        {"cbAACTagsToWrite", "APEv2 & ID3v2", atteBoth, true, {"MP4"}},
    };
    for (const TagChoiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.item);
        QDir(Path("out")).removeRecursively();
        const QJsonObject found =
            c.aacSource
                ? ConvertWith(c.box, QString::fromLatin1(c.item), media.flvAac, QStringLiteral("Try extract"))
                : ConvertWith(c.box, QString::fromLatin1(c.item), media.flvMp3, QStringLiteral("MP3"));
        EXPECT_EQ(m_chosen, c.value);
        QStringList kinds = found.keys();
        EXPECT_EQ(kinds, c.kinds) << QJsonDocument(found).toJson().toStdString();
        for (const QString& kind : c.kinds)
            EXPECT_EQ(found.value(kind).toString(), QStringLiteral("Tester")) << kind.toStdString();
    }
}

TEST_F(TagChoiceTest, TheCoverIsChosenWithTypedTagsOnly)
{
    WriteSettings("");
    auto app = Start();
    app->Window().SetValues();
    auto* edit = app->Window().findChild<QLineEdit*>(QStringLiteral("edTagCover"));
    auto* button = app->Window().findChild<QToolButton*>(QStringLiteral("btnTagCover"));
    auto* panel = app->Window().findChild<MetadataPanel*>();
    ASSERT_TRUE(edit && button && panel);
    app->Window().UpdateActions();
    EXPECT_FALSE(edit->isEnabled()); // the source's tags are copied by default
    EXPECT_FALSE(button->isEnabled());

    app->Window()
        .findChild<QComboBox*>(QStringLiteral("cbTagSettings"))
        ->setCurrentText(app->Session().strings.Main.Tag_Add);
    app->Window().UpdateActions();
    ASSERT_TRUE(button->isEnabled());
    QString filter;
    panel->SetCoverAsker([&](QWidget*, const QString&, const QString&, const QString& f) {
        filter = f;
        return Path("covers/front.png");
    });
    button->click();
    EXPECT_EQ(edit->text(), Path("covers/front.png"));
    EXPECT_EQ(app->Session().settings.tags.coverFile, Path("covers/front.png"));
    EXPECT_EQ(filter, QStringLiteral("Pictures (*.jpg *.jpeg *.png)"));
    edit->clear();
    EXPECT_TRUE(app->Session().settings.tags.coverFile.isEmpty());
}

} // namespace
