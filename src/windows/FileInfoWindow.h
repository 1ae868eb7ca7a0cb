// The file properties window: one file's general values and a chosen audio stream, the banner's
// stream lines, MediaInfo's report and ffprobe's report as a tree, with a text report to copy or save.
#pragma once

#include "analysis/FileInfoData.h"
#include "windows/FileAsker.h"
#include "windows/UrlOpener.h"

#include <QWidget>

class LinkLabel;
class QAction;
class QComboBox;
class QFont;
class QGroupBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TAppStrings;

class FileInfoWindow : public QWidget
{
    Q_OBJECT

  public:
    /// A window of its own that stays above its owner (the main window); closing only hides it.
    explicit FileInfoWindow(QWidget* owner);

    void ApplyTexts(const TAppStrings& strings);
    void SetMonospaceFont(const QFont& font);
    /// How the file and folder links are opened (tests record them instead).
    void SetUrlOpener(UrlOpener openUrl);
    /// Asks where to save a report (proposed name in, chosen name out; empty: cancelled). Tests
    /// answer it directly instead of racing a modal dialog.
    void SetSaveAsker(FileAsker ask) { m_askSave = std::move(ask); }

    /// Empties every value while the file is being read.
    void ShowReading(const QString& fileName);
    /// Fills the window from a reading; audioStreamNo is the 1-based stream to show.
    void UpdateList(const TFileInfoData& data, int audioStreamNo);
    /// The file whose values are shown (or being read).
    QString FileName() const { return m_fileName; }
    /// The values of a label pair by the name of its value label ("lblAudioCodec", ...).
    QString Value(const QString& name) const;

    /// A report asked for by Copy or Save arrived: it goes where it was asked for.
    void ReportArrived(const QString& text);
    /// The report could not be made.
    void ReportFailed(const QString& message);
    /// Writes the report as UTF-8; false with the file system's message when it cannot.
    static bool SaveReport(const QString& fileName, const QString& text, QString* error);

  Q_SIGNALS:
    /// Copy or Save wants a report of this file.
    void ReportRequested(const QString& fileName);
    /// A reading is on show.
    void Filled();
    /// A report was copied or saved (the file name; empty for the clipboard).
    void ReportDone(const QString& savedTo);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Pair
    {
        QLabel* desc;
        QLabel* value;
    };
    void BuildUi();
    QWidget* BuildTop();
    QGroupBox* BuildGeneral();
    QWidget* BuildBasicPage();
    Pair AddPair(QGridLayout* grid, int row, int column, const char* name);
    void ClearAll();
    void ShowAudioStream(int n);
    void FillStreamList();
    void FillDetailList();
    void AskForReport(const QString& saveTo);

    UrlOpener m_openUrl = DesktopUrlOpener();
    FileAsker m_askSave = SaveFileDialogAsker();
    TFileInfoData m_data;
    QString m_fileName;
    bool m_filling = false;
    bool m_placed = false;
    bool m_reportPending = false;
    QString m_reportTarget; // empty: the clipboard
    QString m_saveCaption;
    QString m_saveFilter;
    QString m_problemsTitle;

    LinkLabel* m_lblFileName = nullptr;
    LinkLabel* m_lblDirectory = nullptr;
    QLabel* m_lblProblems = nullptr;
    QGroupBox* m_gbGeneralInfo = nullptr;
    QGroupBox* m_gbAudioStream = nullptr;
    QComboBox* m_cbAudioStreamNo = nullptr;
    QLabel* m_lblDataStreams = nullptr;
    QTreeWidget* m_ng = nullptr;
    QTreeWidget* m_ngDetails = nullptr;
    QPlainTextEdit* m_meMediaInfo = nullptr;
    QTabWidget* m_pc = nullptr;
    QLabel* m_busy = nullptr;
    QAction* m_actCopy = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actClose = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnClose = nullptr;
    QList<std::pair<const char*, Pair>> m_pairs; // by the name of the text that captions them
};
