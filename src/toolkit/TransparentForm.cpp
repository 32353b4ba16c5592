#include "toolkit/TransparentForm.h"

#include "foundation/NullReferenceException.h"
#include "foundation/ZeltoUtils.h"
#include "platform/TextField.h"
#include "platform/UITextView.h"

#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

TransparentForm::TransparentForm(QWidget* hostView)
{
    s_hostView = hostView;
}

UITextView* TransparentForm::makeCaptionView(const QString& caption)
{
    auto* view = new UITextView;
    view->setBackgroundColor(std::nullopt);
    view->setTextColor(Qt::black);
    QFont font = QApplication::font();
    font.setPixelSize(17);
    view->setTextFont(font);
    view->setTextAlignment(Qt::AlignRight);
    view->setText(QStringLiteral("\u202B") + caption);
    return view;
}

void TransparentForm::place(QWidget* view, const QRectF& frame)
{
    if (auto* uiView = qobject_cast<UIView*>(view))
        uiView->setFrame(frame);
    else
        view->setGeometry(UIView::toPixels(frame));
}

void TransparentForm::addElement(QWidget* view, const QString& caption)
{
    if (!view)
        return;
    m_activeItemsMade = true;
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    QWidget* host = s_hostView;
    auto addToHost = [host](QWidget* child) {
        if (!host)
            return;
        if (auto* hostView = qobject_cast<UIView*>(host))
            hostView->addSubview(child);
        else {
            child->setParent(host);
            child->show();
        }
    };

    UITextView* captionView = makeCaptionView(caption);
    place(captionView, QRectF(screen.x(), m_top, screen.width(), kCaptionHeight));
    addToHost(captionView);
    if (!host)
        delete captionView; // nothing would ever show or free it
    m_top += kCaptionAdvance;

    int height = caption == kCommentCaption ? kCommentHeight : kElementHeight;
    // A field is at least as tall as a line of its font and its border: the
    // app font's letters and the dots beneath them are never cut off.
    if (auto* field = qobject_cast<TextField*>(view))
        height = std::max(height, int(std::ceil(QFontMetricsF(field->textFont()).height())) + kFieldBorder);
    place(view, QRectF(4, m_top, screen.width() - 8, height));
    addToHost(view);
    m_activeItems.append(view);
    // A view may keep a height of its own (the picker wheels do); the column follows it.
    m_top = int(double(view->height()) + m_top + kElementGap);
    m_dirty = true;
}

QWidget* TransparentForm::getElement(int index) const
{
    return index >= 0 && index < m_activeItems.size() ? m_activeItems.at(index) : nullptr;
}

QWidget* TransparentForm::getSelectedElement() const
{
    if (!m_activeItemsMade)
        throw NullReferenceException(QStringLiteral("the form has no elements"));
    return getElement(m_selectedItemIndex);
}
