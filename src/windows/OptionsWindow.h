// The Options window: the file list's look, file analysis, chapters, the language, the visual style
// and the desktop launcher. Every change applies at once; the values are saved with the settings.
#pragma once

#include <QDialog>
#include <QKeySequence>

class FileListView;
class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TAppStrings;
class TLangIniList;
struct TAppParams;

class OptionsWindow : public QDialog
{
    Q_OBJECT

  public:
    /// The list, the parameters and the language list must outlive the window; parent: the main
    /// window, which the window stays above.
    OptionsWindow(FileListView& list, TAppParams& params, const TLangIniList& languages,
                  QWidget* parent = nullptr);

    void ApplyTexts(const TAppStrings& strings);
    /// The key that opens the window closes it as well.
    void SetCloseShortcut(const QKeySequence& key);
    /// Every control set again from the list and the parameters (the change handlers stay quiet).
    void FillControls();
    /// The style names offered: the style sheets of the folder by their base names and the
    /// platform's own look "Windows", sorted without regard to letter case.
    static QStringList StyleNames(const QString& stylesDir);

  Q_SIGNALS:
    /// A language of the list was chosen, by its native name.
    void LanguageChosen(const QString& nativeName);
    /// A visual style was chosen; StyleName of the parameters holds it already.
    void StyleChosen(const QString& name);
    /// "Create shortcut on the Desktop" was pressed.
    void CreateShortcutRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BuildUi();
    QGroupBox* BuildFileListPanel();
    QWidget* BuildRightColumn();
    void WireFileList();
    void WireOthers();
    /// The lists are made once; each filling selects the current language and style in them.
    void FillLanguages();
    void FillStyles();
    void SelectLanguage();
    void SelectStyle();
    void FitSize();

    FileListView& m_list;
    TAppParams& m_params;
    const TLangIniList& m_languages;
    bool m_filling = false;
    bool m_placed = false;

    QGroupBox* m_pnFileList = nullptr;
    QLabel* m_lblFileListFontName = nullptr;
    QFontComboBox* m_cbFileListFont = nullptr;
    QLabel* m_lblFileListFontSize = nullptr;
    QSpinBox* m_edFileListFontSize = nullptr;
    QLabel* m_lblFileListRowHeight = nullptr;
    QSpinBox* m_edFileListRowHeight = nullptr;
    QCheckBox* m_chFileListAllowRowMoving = nullptr;
    QCheckBox* m_chFileListAllowColumnMoving = nullptr;
    QCheckBox* m_chFileListGridLines = nullptr;
    QCheckBox* m_chFileListFooter = nullptr;
    QCheckBox* m_chFileListRowIndicator = nullptr;
    QCheckBox* m_chFileListIconClickOpen = nullptr;
    QLabel* m_lblFileAnalysis = nullptr;
    QComboBox* m_cbFileListFileAnalysis = nullptr;
    QCheckBox* m_chAcceptAllMediaFiles = nullptr;
    QCheckBox* m_chSplitChapters = nullptr;
    QCheckBox* m_chVerifyOutputs = nullptr;
    QGroupBox* m_gbLanguage = nullptr;
    QComboBox* m_cbLanguage = nullptr;
    QLabel* m_lblVisualStyle = nullptr;
    QComboBox* m_cbVisualStyles = nullptr;
    QPushButton* m_btnCreateShortcutOnDesktop = nullptr;
    QPushButton* m_btnOK = nullptr;
    QAction* m_actClose = nullptr;
};
