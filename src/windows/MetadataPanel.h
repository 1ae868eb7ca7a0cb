// The metadata panel under the list: what tags the output files get and the typed tag texts.
#pragma once

#include "job/TagSettings.h"
#include "widgets/CollapsiblePanel.h"
#include "windows/FileAsker.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TAppStrings;

/// Edits a TagSettings record owned by the caller.
class MetadataPanel : public CollapsiblePanel
{
    Q_OBJECT

  public:
    struct Actions
    {
        QAction* copy;
        QAction* paste;
        QAction* clear;
    };
    MetadataPanel(TagSettings& values, const Actions& actions, QWidget* parent = nullptr);

    void ApplyTexts(const TAppStrings& strings);
    void SetValues(const TagSettings& values);
    /// The mode's text as the list shows it (the panel's caption adds it).
    QString TagModeText() const;
    /// Asks for the cover picture (tests answer it directly instead of a dialog).
    void SetCoverAsker(FileAsker ask) { m_askCover = std::move(ask); }

  Q_SIGNALS:
    void Changed();

  private:
    QLineEdit* Edit(const char* name, QString TagSettings::*field);

    TagSettings& m_values;
    QLabel* m_lblTagSettings;
    QComboBox* m_cbTagSettings;
    QLabel* m_lblMP3TagsToWrite;
    QComboBox* m_cbMP3TagsToWrite;
    QLabel* m_lblAACTagsToWrite;
    QComboBox* m_cbAACTagsToWrite;
    QList<QLabel*> m_fieldLabels; // artist, album, title, year, track, genre, comment
    QLineEdit* m_edTagArtist;
    QLineEdit* m_edTagAlbum;
    QLineEdit* m_edTagTitle;
    QLineEdit* m_edTagYear;
    QLineEdit* m_edTagTrackNo;
    QLineEdit* m_edTagTrackNo2;
    QToolButton* m_btnTagFileName;
    QCheckBox* m_chTagAutoNumbering;
    QComboBox* m_cbTagGenres;
    QCheckBox* m_chTagAddEncoderInfo;
    QPlainTextEdit* m_meTagComment;
    QLineEdit* m_edTagCover;
    QToolButton* m_btnTagCover;
    QString m_coverCaption;
    QString m_coverFilter;
    FileAsker m_askCover = OpenFileDialogAsker();
};
