// The conversion window.
#include "windows/ProgressWindow.h"
#include "windows/WindowLayering.h"

#include "lang/AppStrings.h"
#include "run/TimeLeft.h"
#include "windows/CentreOnOwner.h"
#include "windows/StyleLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used both as the window's minimum width and as the floor for a stored width in SetValues.
constexpr int kMinimumWidth = 600;

// Long paths end in an ellipsis instead of widening the window; text() keeps the whole text.
class ElidingLabel : public QLabel
{
  public:
    using QLabel::QLabel;
    // A zero width hint keeps a long path from widening the value column and the window, while the
    // height hint is kept.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        // The text is cut to the label's content width, and the ellipsis goes at the right end.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shown);
    }
};

} // namespace

// ClearValues at the end empties the four reading labels, which AddRow has just created.
ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("FormProgress"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    MarkAlwaysOnTop(this);
    setMinimumWidth(kMinimumWidth);

    // Only column 1 stretches, so the value labels take the extra width while the descriptions
    // keep their own width.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setColumnStretch(1, 1);
    // AddRow returns the value label and fills the description member through its reference
    // parameter.
    m_lblStatus = AddRow(grid, 0, "lblStatusDesc", "lblStatus", m_lblStatusDesc);
    m_lblInputFile = AddRow(grid, 1, "lblInputFileDesc", "lblInputFile", m_lblInputFileDesc);
    m_lblOutputFile = AddRow(grid, 2, "lblOutputFileDesc", "lblOutputFile", m_lblOutputFileDesc);
    m_lblTime = AddRow(grid, 3, "lblTimeDesc", "lblTime", m_lblTimeDesc);
    m_lblSize = AddRow(grid, 4, "lblSizeDesc", "lblSize", m_lblSizeDesc);
    m_lblBitrate = AddRow(grid, 5, "lblBitrateDesc", "lblBitrate", m_lblBitrateDesc);
    m_lblSpeed = AddRow(grid, 6, "lblSpeedDesc", "lblSpeed", m_lblSpeedDesc);
    m_lblTimeLeft = AddRow(grid, 7, "lblTimeLeftDesc", "lblTimeLeft", m_lblTimeLeftDesc);
    QFont bold = m_lblOutputFile->font();
    bold.setBold(true);
    m_lblOutputFile->setFont(bold);
    m_lblSpeed->setFont(bold);

    m_lblProgress = new QLabel(this);
    m_lblProgress->setObjectName(QStringLiteral("lblProgress"));
    m_pbFile = new QProgressBar(this);
    m_pbFile->setObjectName(QStringLiteral("pbFile"));
    // A range of 0 to 100 lets percentages be set on the bar as they are.
    m_pbFile->setRange(0, 100);
    grid->addWidget(m_lblProgress, 8, 0);
    grid->addWidget(m_pbFile, 8, 1);

    m_jobs = new QWidget(this);
    m_jobs->setObjectName(QStringLiteral("pnJobs"));
    m_jobsGrid = new QGridLayout(m_jobs);
    m_jobsGrid->setContentsMargins(0, 0, 0, 0);
    m_jobsGrid->setColumnStretch(0, 1);
    // The jobs panel stays hidden until ShowJobs builds lines for several files running at once.
    m_jobs->hide();

    m_chCloseAfterConversion = new QCheckBox(this);
    m_chCloseAfterConversion->setObjectName(QStringLiteral("chCloseAfterConversion"));
    m_chCloseAfterConversion->setChecked(true);
    m_btnAbort = new QPushButton(this);
    m_btnAbort->setObjectName(QStringLiteral("btnAbort"));
    // The button and closing the window both emit AbortRequested; the caption shows whether that
    // means Abort or Close.
    connect(m_btnAbort, &QPushButton::clicked, this, &ProgressWindow::AbortRequested);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_chCloseAfterConversion);
    bottom->addStretch();
    bottom->addWidget(m_btnAbort);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_jobs);
    layout->addLayout(bottom);
    // The height follows the rows shown; only the width is the user's.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    ClearValues();
}

QLabel* ProgressWindow::AddRow(QGridLayout* grid, int row, const char* descName, const char* valueName,
                               QLabel*& desc)
{
    desc = new QLabel(this);
    desc->setObjectName(QString::fromLatin1(descName));
    auto* value = new ElidingLabel(this);
    value->setObjectName(QString::fromLatin1(valueName));
    // Plain text format shows paths that contain < or & literally.
    value->setTextFormat(Qt::PlainText);
    grid->addWidget(desc, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

void ProgressWindow::SetStyleColors(const TStyleColorSet& colors)
{
    // The sheet is kept because ShowJobs creates new job bars on every call, and each one gets it.
    m_barSheet = ProgressBarSheet(colors);
    ApplyStyleColorsToControls(*this, colors);
}

void ProgressWindow::ApplyTexts(const TAppStrings& strings)
{
    const TProgressModuleStrings& p = strings.Progress;
    setWindowTitle(p.Caption);
    m_lblStatusDesc->setText(p.lblStatus);
    m_lblInputFileDesc->setText(p.lblInputFile);
    m_lblOutputFileDesc->setText(p.lblOutputFile);
    m_lblTimeDesc->setText(p.lblTime);
    m_lblSizeDesc->setText(p.lblSize);
    m_lblBitrateDesc->setText(p.lblBitrate);
    m_lblSpeedDesc->setText(p.lblSpeed);
    m_lblTimeLeftDesc->setText(p.lblTimeLeft);
    m_fileLeftText = p.TimeLeftFile;
    m_allLeftText = p.TimeLeftAll;
    m_lblProgress->setText(p.lblProgress);
    m_chCloseAfterConversion->setText(p.chCloseAfterConversion);
    m_convertingText = p.ConvertingFile;
    m_completeText = p.Conversion_Complete;
    // The button keeps its role (Abort while a run goes on, Close after it) in the new language.
    m_abortText = strings.Main.Abort;
    m_closeText = strings.Main.Close;
    // Sets the caption again from the kept role, so the button speaks the new language.
    SetAborting(m_aborting);
    // What the run showed is said again in the new words.
    if (!m_lastJobs)
        return;
    // m_lastJobs is set only by ShowJobs and reset by StartRun, so nothing is repeated before a
    // run reports progress. The run status is rebuilt only in several-jobs mode, because otherwise
    // ShowProgress writes it.
    ShowTimeLeft(*m_lastJobs);
    if (m_severalJobs)
        ShowRunStatus(*m_lastJobs);
}

void ProgressWindow::SetValues(const ProgressWindowSettings& settings)
{
    m_chCloseAfterConversion->setChecked(settings.closeAfterConversion);
    // A width of 0 or less means none was stored. A stored width below 600 is raised to 600. The
    // height is left to the layout.
    if (settings.width > 0)
        resize(std::max(settings.width, kMinimumWidth), height());
}

void ProgressWindow::StoreState(ProgressWindowSettings& settings) const
{
    settings.closeAfterConversion = m_chCloseAfterConversion->isChecked();
    // Position and both sizes are stored, although SetValues restores only the width and the check
    // box.
    settings.left = x();
    settings.top = y();
    settings.width = width();
    settings.height = height();
}

void ProgressWindow::StartRun()
{
    // Each run starts in single-file mode: the rows are visible again, the previous run's lines
    // are deleted, and the labels are emptied.
    m_severalJobs = false;
    m_lastJobs.reset();
    ShowSingleFileRows(true);
    ClearJobLines();
    m_jobs->hide();
    ShowInput({});
    ShowOutput({});
    ShowStatus({}, kWindowTextColor);
    ClearValues();
    m_lblTimeLeft->setText(TimeLeftText(std::nullopt));
    // Shrinks the window back to its minimum height, which the previous run's job lines may have
    // raised.
    resize(width(), minimumSizeHint().height());
}

void ProgressWindow::SetAbortCaption(const QString& caption)
{
    // The state counts as aborting only when the caption equals the current abort text; an empty
    // caption never counts.
    m_aborting = !caption.isEmpty() && caption == m_abortText;
    m_btnAbort->setText(caption);
}

void ProgressWindow::SetAborting(bool aborting)
{
    m_aborting = aborting;
    m_btnAbort->setText(aborting ? m_abortText : m_closeText);
}

void ProgressWindow::ShowInput(const QString& inputPath)
{
    m_lblInputFile->setText(inputPath);
}

void ProgressWindow::ShowOutput(const QString& outputPath)
{
    m_lblOutputFile->setText(outputPath);
}

void ProgressWindow::ShowStatus(const QString& text, TColor color)
{
    // In several-jobs mode the status text belongs to ShowRunStatus, but the colour is still
    // applied.
    if (!m_severalJobs)
        m_lblStatus->setText(text);
    ShowStatusColor(color);
}

void ProgressWindow::ShowStatusColor(TColor color)
{
    QPalette palette = m_lblStatus->palette();
    // kWindowTextColor stands for the window's own text colour, so the label follows the palette;
    // any other colour is converted as given.
    palette.setColor(QPalette::WindowText, color == kWindowTextColor
                                               ? this->palette().color(QPalette::WindowText)
                                               : ToQColor(color));
    m_lblStatus->setPalette(palette);
}

void ProgressWindow::ShowBar(int percent)
{
    if (!m_severalJobs)
        m_pbFile->setValue(percent);
}

void ProgressWindow::ClearValues()
{
    for (QLabel* label : {m_lblTime, m_lblSize, m_lblBitrate, m_lblSpeed})
        label->clear();
}

void ProgressWindow::ShowProgress(const TProgressView& view)
{
    // Each reading is updated only when present. The bar, status and title change only for a
    // percentage above zero, so a view at 0 % updates the readings and keeps the previous status.
    if (view.Ignored || m_severalJobs)
        return;
    if (view.TimeText)
        m_lblTime->setText(*view.TimeText);
    if (view.SizeText)
        m_lblSize->setText(*view.SizeText);
    if (view.BitrateText)
        m_lblBitrate->setText(*view.BitrateText);
    if (view.SpeedText)
        m_lblSpeed->setText(*view.SpeedText);
    if (view.Percentage <= 0)
        return;
    m_pbFile->setValue(view.Percentage);
    m_lblStatus->setText(view.StatusText);
    setWindowTitle(view.WindowTitle);
}

void ProgressWindow::ShowJobs(const TJobsProgress& progress, const QString& convertingText,
                              const QString& completeText)
{
    m_convertingText = convertingText;
    m_completeText = completeText;
    m_lastJobs = progress;
    // The switch happens once, when more than one file runs. Only StartRun switches back, so later
    // single-file updates in the same run keep the run view.
    if (progress.running.size() > 1 && !m_severalJobs) {
        m_severalJobs = true;
        ShowSingleFileRows(false);
    }
    ShowTimeLeft(progress);
    if (!m_severalJobs)
        return;
    // Several files at once: the labels above speak for the whole run, each file gets a line.
    ShowRunStatus(progress);
    // The lines are rebuilt on every call; ClearJobLines deletes the previous widgets.
    ClearJobLines();
    int line = 0;
    for (const TRunningRow& row : progress.running) {
        auto* name = new ElidingLabel(QFileInfo(row.inputPath).fileName(), m_jobs);
        name->setObjectName(QStringLiteral("lblJobFile"));
        name->setToolTip(row.inputPath);
        // The percentage stands beside the bar: on it, half of it would sit on the fill.
        auto* bar = new QProgressBar(m_jobs);
        bar->setObjectName(QStringLiteral("pbJob"));
        bar->setRange(0, 100);
        bar->setStyleSheet(m_barSheet);
        bar->setValue(row.percent);
        bar->setTextVisible(false);
        // A fixed width and a height of one text line keep each bar from widening or heightening
        // its line.
        bar->setFixedWidth(120);
        bar->setMaximumHeight(fontMetrics().height());
        auto* percent = new QLabel(QStringLiteral("%1 %").arg(row.percent), m_jobs);
        percent->setObjectName(QStringLiteral("lblJobPercent"));
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The minimum widths are measured on the widest expected texts, so the columns keep their
        // place as the values change.
        percent->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
        auto* speed = new QLabel(row.speed, m_jobs);
        speed->setObjectName(QStringLiteral("lblJobSpeed"));
        speed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        speed->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.0x")));
        auto* left = new QLabel(TimeLeftText(row.secondsLeft), m_jobs);
        left->setObjectName(QStringLiteral("lblJobTimeLeft"));
        left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        left->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")));
        m_jobsGrid->addWidget(name, line, 0);
        m_jobsGrid->addWidget(bar, line, 1);
        m_jobsGrid->addWidget(percent, line, 2);
        m_jobsGrid->addWidget(speed, line, 3);
        m_jobsGrid->addWidget(left, line, 4);
        ++line;
    }
    m_jobLines = line;
    // The panel hides when no file is running.
    m_jobs->setVisible(line > 0);
    // The height is refitted to the number of lines just built.
    resize(width(), minimumSizeHint().height());
}

void ProgressWindow::ShowRunStatus(const TJobsProgress& progress)
{
    // The started number is the highest file number among the running rows, or the finished count
    // if that is higher. For example, with 3 finished, files 4 and 5 running, a total of 10 and 42
    // %, the status reads "<converting> 5 / 10  ::::  <complete> 42 %".
    int started = progress.finished;
    for (const TRunningRow& row : progress.running)
        started = std::max(started, row.fileNo);
    m_pbFile->setValue(progress.percent);
    m_lblStatus->setText(QStringLiteral("%1 %2 / %3  ::::  %4 %5 %")
                             .arg(m_convertingText)
                             .arg(started)
                             .arg(progress.total)
                             .arg(m_completeText)
                             .arg(progress.percent));
}

void ProgressWindow::ShowSingleFileRows(bool shown)
{
    // The input, output and one encoder's readings mean nothing for several files at once; each
    // running file has its own line below instead.
    for (QLabel* label :
         {m_lblInputFileDesc, m_lblInputFile, m_lblOutputFileDesc, m_lblOutputFile, m_lblTimeDesc, m_lblTime,
          m_lblSizeDesc, m_lblSize, m_lblBitrateDesc, m_lblBitrate, m_lblSpeedDesc, m_lblSpeed})
        label->setVisible(shown);
}

void ProgressWindow::ShowTimeLeft(const TJobsProgress& progress)
{
    // With several jobs or none running, only the whole run's time is shown, prefixed when the
    // total exceeds one. With one file running among several, both times are shown. With a single
    // file, only its own time is shown.
    const QString all = TimeLeftText(progress.secondsLeft);
    // One file at a time: its own time left first, the run's beside it when more files follow.
    if (m_severalJobs || progress.running.isEmpty())
        m_lblTimeLeft->setText(progress.total > 1 ? m_allLeftText + QChar(' ') + all : all);
    else if (progress.total > 1)
        m_lblTimeLeft->setText(
            QStringLiteral("%1 %2     %3 %4")
                .arg(m_fileLeftText, TimeLeftText(progress.running.first().secondsLeft), m_allLeftText, all));
    else
        m_lblTimeLeft->setText(TimeLeftText(progress.running.first().secondsLeft));
}

void ProgressWindow::ClearJobLines()
{
    // takeAt(0) is called repeatedly until the grid is empty; each widget and its layout item are
    // deleted.
    while (QLayoutItem* item = m_jobsGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_jobLines = 0;
}

bool ProgressWindow::CloseAfterConversion() const
{
    return m_chCloseAfterConversion->isChecked();
}

int ProgressWindow::JobLineCount() const
{
    return m_jobLines;
}

void ProgressWindow::showEvent(QShowEvent* event)
{
    CentreOnOwnerOnce(*this, m_placed);
    QWidget::showEvent(event);
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window is the Abort command; the window hides in any case.
    Q_EMIT AbortRequested();
    // Accepting and hiding keeps the window object, so the next run reuses it.
    hide();
    event->accept();
}
