// The visual styles' engine.
#include "windows/VisualStyles.h"

#include "common/StyleColors.h"
#include "windows/StyleLook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

// Both the folder listing and SheetPath add this ending to a style's name.
const char* const kSheetSuffix = ".qss";

/// The base the sheets are drawn on: Fusion honours palettes and sheets the same on every desktop.
/// Its check and radio boxes are outlined in a shade of the window colour, which vanishes on a dark
/// window: they get a frame in the text colour as well.
class SheetBaseStyle : public QProxyStyle
{
  public:
    SheetBaseStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Fusion draws first, so the extra frame lies over its own outline.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
            return;
        QColor frame = option->palette.color(QPalette::Text);
        // The alpha goes on top of the text colour of the widget's palette; a lower alpha marks a
        // disabled box.
        frame.setAlpha(option->state & State_Enabled ? 150 : 70);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(frame, 1));
        painter->setBrush(Qt::NoBrush);
        // Moving each edge in by half a pixel puts the 1-pixel pen on pixel centres, so the line
        // stays inside the rect.
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(box);
        else
            painter->drawRoundedRect(box, 1, 1);
        // save and restore keep the pen, brush and antialiasing out of any drawing that follows.
        painter->restore();
    }
};

QString WithoutComments(QString text)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return text.remove(comment);
}

bool IsValidDeclarations(const QString& body)
{
    // Values such as url() and gradients hold colons of their own: the name is checked strictly,
    // the value only for being there.
    static const QRegularExpression declaration(QStringLiteral("^\\s*-?[A-Za-z][A-Za-z0-9-]*\\s*:\\s*\\S"));
    // "color: red; background: url(a.png);" splits into "color: red", " background: url(a.png)"
    // and "". All three pass: the empty piece is allowed, and only the name before the first colon
    // is checked strictly.
    const QStringList parts = body.split(QLatin1Char(';'));
    return std::all_of(parts.begin(), parts.end(), [](const QString& part) {
        return part.trimmed().isEmpty() || declaration.match(part).hasMatch();
    });
}

/// Changing the base style or the sheet can leave widgets with the palette they were polished
/// with: every widget that has no palette of its own takes the program's again.
void RefreshInheritedPalettes()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (!widget->testAttribute(Qt::WA_SetPalette))
            widget->setPalette(QPalette());
}

} // namespace

const QString VisualStyles::kWindowsStyle = QStringLiteral("Windows");

// The start look is whatever style, palette and sheet the program has when this object is made.
VisualStyles::VisualStyles(const QString& directory)
    : m_directory(directory), m_startStyle(QApplication::style()->name()),
      m_startPalette(QApplication::palette()), m_startSheet(qApp->styleSheet())
{
    GetStyles();
}

VisualStyles::~VisualStyles()
{
    // The program's look goes back to what it was when this object was constructed.
    ApplyPlatformLook();
}

void VisualStyles::GetStyles()
{
    // Only files that open and pass IsValidSheet are listed, so a broken sheet never appears among
    // the names.
    QStringList sheets;
    const QDir dir(m_directory);
    for (const QString& file :
         dir.entryList({QStringLiteral("*") + QLatin1String(kSheetSuffix)}, QDir::Files | QDir::Readable)) {
        QFile f(dir.filePath(file));
        if (f.open(QIODevice::ReadOnly) && IsValidSheet(f.readAll()))
            sheets << QFileInfo(file).completeBaseName();
    }
    std::sort(sheets.begin(), sheets.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // A sheet named like "windows.qss" is dropped, so that name always means the platform's look,
    // which leads the list.
    sheets.removeIf(
        [](const QString& name) { return name.compare(kWindowsStyle, Qt::CaseInsensitive) == 0; });
    m_names = QStringList{kWindowsStyle} + sheets;
}

QString VisualStyles::FindStyle(const QString& name) const
{
    // The match is trimmed and ignores case: " DARK " finds "Dark", and the listed spelling is
    // returned and becomes m_active.
    const QString wanted = name.trimmed();
    for (const QString& listed : m_names)
        if (listed.compare(wanted, Qt::CaseInsensitive) == 0)
            return listed;
    return {};
}

QString VisualStyles::SheetPath(const QString& name) const
{
    return QDir(m_directory).filePath(name + QLatin1String(kSheetSuffix));
}

bool VisualStyles::SetStyle(const QString& name)
{
    const QString listed = FindStyle(name);
    // m_names always holds kWindowsStyle, so "windows" in any case picks the platform's look
    // without reading a sheet.
    if (listed == kWindowsStyle) {
        ApplyPlatformLook();
        return true;
    }
    // Not listed, which includes a file added after the last GetStyles.
    if (listed.isEmpty()) {
        qWarning("Visual style \"%s\" not found in %s; using the platform's look", qUtf8Printable(name),
                 qUtf8Printable(QDir::toNativeSeparators(m_directory)));
        ApplyPlatformLook();
        return false;
    }
    // The file is read and checked again here, since it may have changed since it was listed.
    QFile file(SheetPath(listed));
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray data = opened ? file.readAll() : QByteArray();
    if (!opened || !IsValidSheet(data)) {
        qWarning("Visual style \"%s\": %s %s; using the platform's look", qUtf8Printable(listed),
                 opened ? "broken style sheet" : "cannot read",
                 qUtf8Printable(QDir::toNativeSeparators(file.fileName())));
        ApplyPlatformLook();
        return false;
    }
    // The base style first: changing it resets the palette.
    if (!m_sheetBase) {
        // The base style is set only once; later sheet changes keep the same SheetBaseStyle.
        // QApplication takes ownership of the style object.
        QApplication::setStyle(new SheetBaseStyle);
        m_sheetBase = true;
    }
    const TStyleColorSet colors = GetStyleColors(listed);
    // A colour set that counts as the platform's goes back to the palette captured at
    // construction. Any other set builds a palette of its own.
    QApplication::setPalette(IsPlatformColorSet(colors) ? m_startPalette : StylePalette(colors));
    qApp->setStyleSheet(QString::fromUtf8(data));
    // This runs after both the palette and the sheet have changed, so widgets polished under the
    // old ones take the new palette.
    RefreshInheritedPalettes();
    m_active = listed;
    return true;
}

void VisualStyles::ApplyPlatformLook()
{
    qApp->setStyleSheet(m_startSheet);
    // exchange clears the flag and returns its old value, so the start style is put back only
    // while SheetBaseStyle is in use. The next SetStyle then makes a new one.
    if (std::exchange(m_sheetBase, false))
        QApplication::setStyle(m_startStyle);
    QApplication::setPalette(m_startPalette);
    RefreshInheritedPalettes();
    m_active = kWindowsStyle;
}

bool VisualStyles::IsValidSheet(const QByteArray& data)
{
    // The decoder is stateless and gets the whole array at once, so hasError reports any invalid
    // UTF-8 anywhere in it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(data);
    if (utf8.hasError() || text.contains(QChar(0)))
        return false;
    const QString sheet = WithoutComments(text);
    if (sheet.contains(QStringLiteral("/*")))
        return false;
    int rules = 0;
    qsizetype pos = 0;
    // Each pass finds the next '{' and the first '}' after pos. A '}' that comes before the '{' is
    // an unmatched closing brace.
    while (true) {
        const qsizetype open = sheet.indexOf(QLatin1Char('{'), pos);
        const qsizetype close = sheet.indexOf(QLatin1Char('}'), pos);
        if (open < 0)
            return close < 0 && sheet.mid(pos).trimmed().isEmpty() && rules > 0;
        const QString selector = sheet.mid(pos, open - pos).trimmed();
        const qsizetype end = sheet.indexOf(QLatin1Char('}'), open);
        // "a; b { }" fails on the ';' in its selector, and "QLabel { color: red" fails because end
        // is -1.
        if (selector.isEmpty() || selector.contains(QLatin1Char(';')) || close < open || end < 0)
            return false;
        const QString body = sheet.mid(open + 1, end - open - 1);
        // Nested braces fail. An empty body passes, since its one empty piece is allowed.
        if (body.contains(QLatin1Char('{')) || !IsValidDeclarations(body))
            return false;
        ++rules;
        pos = end + 1;
    }
}
