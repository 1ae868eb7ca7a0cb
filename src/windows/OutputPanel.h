// The "Output" settings panel: where the output files go and what happens to an existing one.
#pragma once

#include "job/OutputSettings.h"
#include "widgets/CollapsiblePanel.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TAppStrings;

/// Edits an OutputSettings record and the keep-dates flag owned by the caller.
class OutputPanel : public CollapsiblePanel
{
    Q_OBJECT

  public:
    struct Actions
    {
        QAction* browse;
        QAction* explore;
        QAction* editList;
    };
    OutputPanel(OutputSettings& values, bool& keepDates, const Actions& actions, QWidget* parent = nullptr);

    void ApplyTexts(const TAppStrings& strings);
    /// Fills the controls; no change is reported while doing so.
    void SetValues(const OutputSettings& values, bool keepDates);
    /// The folders offered by the folder box (the active output folder list).
    void SetFolderList(const QStringList& folders);

  Q_SIGNALS:
    /// A control changed its field of the record.
    void Changed();

  private:
    OutputSettings& m_values;
    bool& m_keepDates;
    QLabel* m_lblOutputDir;
    QComboBox* m_cbOutDirMode;
    QComboBox* m_cbOutDir;
    QToolButton* m_btnBrowse;
    QToolButton* m_btnExplore;
    QToolButton* m_btnEditList;
    QLabel* m_lblIfOutputExists;
    QComboBox* m_cbOutputExists;
    QCheckBox* m_chKeepDates;
    QCheckBox* m_chKeepFolderTree;
    QLabel* m_lblNamePattern;
    QLineEdit* m_edNamePattern;
};
