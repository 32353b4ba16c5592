#include "ScreenInspector.h"

#include "platform/MessageComposeViewController.h"
#include "platform/PickerView.h"
#include "platform/PlainTextButton.h"
#include "platform/ScrollingTextView.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "platform/UIImageView.h"
#include "platform/WebView.h"
#include "portal/ServicesListTableView.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVariant>

#include <cmath>

namespace {

// Half a point either way is rounding, not clipping.
constexpr double kTolerance = 1.0;

// Each table cell whose text runs out of the cell or across the left or right
// edge of the view, described; the text's box is that of its characters.
const QString kCutCellsScript = QStringLiteral(
    "(function() {"
    " var width = document.documentElement.clientWidth, tolerance = %1, cut = [];"
    " Array.prototype.forEach.call(document.querySelectorAll('td, th'), function(cell) {"
    "  var text = cell.textContent.trim();"
    "  if (!text) return;"
    "  var range = document.createRange();"
    "  range.selectNodeContents(cell);"
    "  var t = range.getBoundingClientRect(), c = cell.getBoundingClientRect();"
    "  var outOfCell = t.left < c.left - tolerance || t.right > c.right + tolerance"
    "   || t.top < c.top - tolerance || t.bottom > c.bottom + tolerance;"
    "  var acrossEdge = (t.left < -tolerance && t.right > tolerance)"
    "   || (t.left < width - tolerance && t.right > width + tolerance);"
    "  if (outOfCell || acrossEdge)"
    "   cut.push(text + ' at ' + Math.round(t.left) + '..' + Math.round(t.right) + ' in cell '"
    "    + Math.round(c.left) + '..' + Math.round(c.right) + ' of a view ' + width + ' wide');"
    " });"
    " return cut; })()").arg(kTolerance);

// The answer of a script run in the view's page, once it came.
QVariant ask(WebView* view, const QString& script, bool* answered)
{
    QVariant answer;
    bool came = false;
    view->runJavaScript(script, [&](const QVariant& result) {
        answer = result;
        came = true;
    });
    *answered = QTest::qWaitFor([&] { return came; }, kComesWithinMs);
    return answer;
}

bool shown(const QWidget* widget, const QWidget* window)
{
    return widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

// Where the widget can be brought into sight: up its parents, each rect must
// lie within its parent, except that a scroll view's content lies within the
// content plane (the plane spans the whole content, and scrolling brings any
// of it into sight).
// `holder` names the view that cuts it off.
bool reachable(const QWidget* widget, const QWidget* window, QString* holder = nullptr)
{
    QRectF area(widget->geometry());
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        const QRectF bounds(QPointF(0, 0), QSizeF(parent->size()));
        if (!bounds.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(area)) {
            if (holder)
                *holder = QStringLiteral("%1 %2x%3").arg(QString::fromLatin1(parent->metaObject()->className())).arg(parent->width()).arg(parent->height());
            return false;
        }
        if (parent == window)
            return true;
        const UIScrollView* scroller = UIScrollView::scrollViewOfPlane(parent);
        if (scroller && !scroller->isScrollEnabled()) {
            // Content that the view never scrolls to is as good as cut off.
            const QRectF sight(scroller->contentOffset(), QSizeF(scroller->size()));
            if (!sight.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(area))
                return false;
        }
        area = scroller ? QRectF(scroller->geometry()) : area.translated(parent->pos());
        if (scroller)
            parent = scroller;
    }
    return true;
}

QImage render(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QSize size(int(std::ceil(metrics.horizontalAdvance(text))) + 16, int(std::ceil(metrics.height())) + 8);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(size)), Qt::AlignCenter, text);
    return image;
}

// The outline of the glyph that `font` draws for one character.
QPainterPath glyphOutline(QChar character, const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(character));
    return glyphs.isEmpty() ? QPainterPath() : raw.pathForGlyph(glyphs.first());
}

// A pixel counts as drawn when it is at least half opaque: the faint edge of
// a letter or a picture's shadow that merely touches another is no cover.
constexpr int kDrawnAlpha = 128;
// Pixels two drawings may share before one counts as covering the other.
constexpr int kSharedPixels = 4;

// What one widget draws by itself (not its children), and where on the window it can be seen.
struct Drawing {
    QWidget* widget = nullptr;
    QImage pixels;
    QPoint onWindow;
    QRect seen;
};

// The part of the widget that its parents leave in sight, in window coordinates.
QRect seenArea(const QWidget* widget, const QWidget* window)
{
    QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window->parentWidget();
         parent = parent->parentWidget())
        area &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return area;
}

// Labels and pictures draw something of their own; so do the marks a scroll
// view lays over its content (everything it holds besides the content plane).
bool drawsItself(const QWidget* widget)
{
    if (auto* text = qobject_cast<const UITextView*>(widget))
        return !text->text().trimmed().isEmpty();
    if (auto* picture = qobject_cast<const UIImageView*>(widget))
        return !picture->image().isNull();
    if (auto* button = qobject_cast<const UIButton*>(widget))
        return !button->title().trimmed().isEmpty();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return !label->text().trimmed().isEmpty() || !label->pixmap().isNull();
    const UIScrollView* scroller = qobject_cast<const UIScrollView*>(widget->parentWidget());
    return scroller && widget != scroller->contentPlane();
}

// The icons of a shelf row stand on their board: the row is one picture.
bool drawnAsOne(const QWidget* a, const QWidget* b)
{
    if (a->isAncestorOf(b) || b->isAncestorOf(a))
        return true;
    const QWidget* row = a->parentWidget();
    return row && row == b->parentWidget() && qobject_cast<const ServicesListTableView*>(row->parentWidget());
}

int sharedPixels(const Drawing& a, const Drawing& b)
{
    const QRect both = a.seen & b.seen;
    int shared = 0;
    for (int y = both.top(); y <= both.bottom(); ++y) {
        for (int x = both.left(); x <= both.right(); ++x) {
            if (qAlpha(a.pixels.pixel(QPoint(x, y) - a.onWindow)) >= kDrawnAlpha
                && qAlpha(b.pixels.pixel(QPoint(x, y) - b.onWindow)) >= kDrawnAlpha)
                ++shared;
        }
    }
    return shared;
}

QString persianLetters(QString text)
{
    return text.replace(QChar(0x064A), QChar(0x06CC)).replace(QChar(0x0643), QChar(0x06A9));
}

// The room a text needs in a widget, or an empty size for a text that scrolls or is typed into.
QSizeF neededSize(const DrawnText& drawn)
{
    const QWidget* widget = drawn.widget;
    if (auto* view = qobject_cast<const UITextView*>(widget))
        return QSizeF(0, view->sizeThatFits(QSizeF(widget->size())).height());
    const QFontMetricsF metrics(drawn.font);
    if (qobject_cast<const UIButton*>(widget))
        return QSizeF(0, metrics.boundingRect(QRectF(widget->rect()), Qt::AlignCenter | Qt::TextWordWrap, drawn.text).height());
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        const QMargins margins = label->contentsMargins();
        if (label->wordWrap())
            return QSizeF(0, label->heightForWidth(label->width()));
        return QSizeF(metrics.horizontalAdvance(drawn.text) + margins.left() + margins.right(), metrics.height());
    }
    if (qobject_cast<const QAbstractButton*>(widget))
        return QSizeF(metrics.horizontalAdvance(drawn.text) + 8, metrics.height());
    if (qobject_cast<const QLineEdit*>(widget))
        return QSizeF(0, metrics.height());
    if (auto* picker = qobject_cast<const PickerView*>(widget)) {
        const double column = double(picker->width()) / std::max(1, picker->numberOfComponents());
        return metrics.horizontalAdvance(drawn.text) > column ? QSizeF(widget->width() + 2 * kTolerance + 1, 0) : QSizeF();
    }
    return QSizeF();
}

} // namespace

QList<DrawnText> ScreenInspector::drawnTexts() const
{
    QList<DrawnText> texts;
    const auto add = [&](QWidget* widget, const QString& text, const QFont& font) {
        if (text.trimmed().isEmpty())
            return;
        texts.append({widget, text, font, QRect(widget->mapTo(m_window, QPoint(0, 0)), widget->size())});
    };
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        if (!shown(widget, m_window))
            continue;
        if (auto* view = qobject_cast<UITextView*>(widget))
            add(widget, view->text(), view->textFont());
        else if (auto* scrolling = qobject_cast<ScrollingTextView*>(widget))
            add(widget, scrolling->text(), scrolling->textFont());
        else if (auto* button = qobject_cast<UIButton*>(widget))
            add(widget, button->title(), button->titleFont());
        else if (auto* label = qobject_cast<QLabel*>(widget))
            add(widget, label->text(), label->font());
        else if (auto* plain = qobject_cast<PlainTextButton*>(widget))
            add(widget, plain->title(), plain->font());
        else if (auto* push = qobject_cast<QAbstractButton*>(widget))
            add(widget, push->text(), push->font());
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            add(widget, edit->text().isEmpty() ? edit->placeholderText() : edit->text(), edit->font());
        else if (auto* picker = qobject_cast<PickerView*>(widget)) {
            for (int c = 0; c < picker->numberOfComponents(); ++c)
                add(widget, picker->titleForRow(picker->selectedRowInComponent(c), c), picker->font());
        }
    }
    return texts;
}

QString ScreenInspector::describe(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(40))
        .arg(widget->mapTo(widget->window(), QPoint(0, 0)).x())
        .arg(widget->mapTo(widget->window(), QPoint(0, 0)).y())
        .arg(widget->width())
        .arg(widget->height());
}

QStringList ScreenInspector::overflowingTexts() const
{
    QStringList found;
    for (const DrawnText& drawn : drawnTexts()) {
        const QSizeF needed = neededSize(drawn);
        const QSize has = drawn.widget->size();
        const bool tooTall = needed.height() > has.height() + kTolerance;
        const bool tooWide = needed.width() > has.width() + kTolerance;
        if (tooTall || tooWide) {
            found << describe(drawn.widget, drawn.text)
                    + QStringLiteral(" needs %1x%2").arg(needed.width(), 0, 'f', 1).arg(needed.height(), 0, 'f', 1);
        } else if (QString holder; !reachable(drawn.widget, m_window, &holder)) {
            found << describe(drawn.widget, drawn.text) + QStringLiteral(" is cut off by ") + holder;
        }
    }
    return found;
}

QStringList ScreenInspector::controlsOutOfReach() const
{
    QStringList found;
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        if (!shown(widget, m_window))
            continue;
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<PickerView*>(widget)
            || (qobject_cast<UIButton*>(widget) && !widget->testAttribute(Qt::WA_TransparentForMouseEvents));
        if (QString holder; control && !reachable(widget, m_window, &holder))
            found << describe(widget, QString()) + QStringLiteral(" is cut off by ") + holder;
    }
    return found;
}

QStringList ScreenInspector::textsCutInWebTables() const
{
    QStringList found;
    for (WebView* view : m_window->findChildren<WebView*>()) {
        if (!shown(view, m_window) || !view->isAvailable())
            continue;
        bool answered = false;
        const bool loaded = QTest::qWaitFor([&] {
            return ask(view, QStringLiteral("document.readyState == 'complete' && document.fonts.status == 'loaded'"),
                       &answered).toBool();
        }, kComesWithinMs);
        const QStringList cut = ask(view, kCutCellsScript, &answered).toStringList();
        if (!loaded || !answered)
            found << describe(view, QString()) + QStringLiteral(" did not load its page");
        for (const QString& text : cut)
            found << describe(view, QString()) + QLatin1Char(' ') + text;
    }
    return found;
}

QStringList ScreenInspector::coveredDrawings() const
{
    QList<Drawing> drawings;
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        if (!shown(widget, m_window) || !drawsItself(widget))
            continue;
        const QRect seen = seenArea(widget, m_window);
        if (seen.isEmpty())
            continue;
        QImage pixels(widget->size(), QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        widget->render(&pixels, QPoint(), QRegion(), QWidget::RenderFlags());
        drawings.append({widget, pixels, widget->mapTo(m_window, QPoint(0, 0)), seen});
    }
    const auto name = [](const QWidget* widget) {
        if (auto* text = qobject_cast<const UITextView*>(widget))
            return describe(widget, text->text());
        if (auto* label = qobject_cast<const QLabel*>(widget))
            return describe(widget, label->text());
        if (auto* button = qobject_cast<const UIButton*>(widget))
            return describe(widget, button->title());
        // A picture is named by the control it belongs to, when it has one.
        QString owner;
        for (const QWidget* w = widget; w && owner.isEmpty(); w = w->parentWidget())
            owner = w->accessibleName();
        return describe(widget, owner);
    };
    QStringList found;
    // A scroll view's area is where its content moves: a drawing of another
    // view within it is covered as soon as that content passes over it.
    for (const UIScrollView* scroller : m_window->findChildren<UIScrollView*>()) {
        if (!shown(scroller, m_window) || !scroller->showsOverflowHint())
            continue;
        const QRect area = seenArea(scroller, m_window);
        for (const Drawing& drawing : drawings) {
            if (scroller->isAncestorOf(drawing.widget) || drawing.widget->isAncestorOf(scroller))
                continue;
            int inside = 0;
            const QRect both = area & drawing.seen;
            for (int y = both.top(); y <= both.bottom(); ++y) {
                for (int x = both.left(); x <= both.right(); ++x)
                    inside += qAlpha(drawing.pixels.pixel(QPoint(x, y) - drawing.onWindow)) >= kDrawnAlpha;
            }
            if (inside > kSharedPixels)
                found << name(drawing.widget) + QStringLiteral(" runs %1 pixels under the strip ").arg(inside)
                        + describe(scroller, QString());
        }
    }
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        for (qsizetype j = i + 1; j < drawings.size(); ++j) {
            const Drawing& a = drawings.at(i);
            const Drawing& b = drawings.at(j);
            if (!a.seen.intersects(b.seen) || drawnAsOne(a.widget, b.widget))
                continue;
            if (const int shared = sharedPixels(a, b); shared > kSharedPixels)
                found << name(a.widget) + QStringLiteral(" and ") + name(b.widget)
                        + QStringLiteral(" draw %1 pixels on each other").arg(shared);
        }
    }
    return found;
}

QStringList ScreenInspector::textsWithArabicLetterForms() const
{
    QStringList found;
    for (const DrawnText& drawn : drawnTexts()) {
        if (!drawn.text.contains(QChar(0x064A)) && !drawn.text.contains(QChar(0x0643)))
            continue;
        if (!drawSame(drawn.text, persianLetters(drawn.text), drawn.font))
            found << describe(drawn.widget, drawn.text) + QStringLiteral(" in ") + drawn.font.family();
    }
    return found;
}

QStringList ScreenInspector::textsWithLatinLetters() const
{
    // An address with a scheme, or any word with a slash in it (a path).
    static const QRegularExpression addresses(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://\\S*|\\S*/\\S*"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList found;
    for (const DrawnText& drawn : drawnTexts()) {
        // The SMS composer shows the message as it goes to the service, its words the service's own.
        bool sentText = false;
        for (const QWidget* w = drawn.widget; w && !sentText; w = w->parentWidget())
            sentText = qobject_cast<const MessageComposeViewController*>(w) && qobject_cast<const QLabel*>(drawn.widget);
        if (!sentText && QString(drawn.text).remove(addresses).contains(latin))
            found << describe(drawn.widget, drawn.text);
    }
    return found;
}

// Digits are compared glyph by glyph, outline against outline: ASCII and
// Persian digits belong to different scripts, and whole runs of them may be
// placed a fraction of a pixel apart.
bool ScreenInspector::drawsPersianDigits(const QString& text, const QFont& font)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        const QPainterPath ascii = glyphOutline(c, font);
        if (ascii.isEmpty() || ascii != glyphOutline(QChar(0x06F0 + (c.unicode() - '0')), font))
            return false;
    }
    return true;
}

bool ScreenInspector::drawSame(const QString& a, const QString& b, const QFont& font)
{
    return render(a, font) == render(b, font);
}
