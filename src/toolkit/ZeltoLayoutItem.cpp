#include "toolkit/ZeltoLayoutItem.h"

#include "foundation/LanguageManager.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PersianFonts.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "toolkit/LayoutParams.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/Portlet2Interface.h"
#include "toolkit/ProfileMaker.h"

#include <QPointer>
#include <QTimer>

ZeltoLayoutItem::ZeltoLayoutItem(QWidget* parent)
    : UIView(kKind, parent)
{
    m_image = new UIImageView;
    m_text = new UITextView;
    m_button = new UIButton;
    m_text->setTextFont(PersianFonts::byekan(13));
    m_text->setTextAlignment(Qt::AlignRight);
    // The button lies over the other two and takes every touch.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    addSubview(m_image);
    addSubview(m_text);
    addSubview(m_button);
}

QString ZeltoLayoutItem::resolveText(const QString& elementText, const NorvikScopePtr& scope)
{
    const QString& keyPrefix = LanguageManager::_RESURCE_START_STRING;
    if (scope && !elementText.isEmpty()) {
        if (const NorvikVariableValuePtr variable = scope->getVariable(elementText)) {
            const QString value = variable->getStringValue();
            if (value.startsWith(keyPrefix))
                return LanguageManager::getInstance()->getKeyValue(value.trimmed());
            return value;
        }
    }
    if (elementText.startsWith(keyPrefix))
        return LanguageManager::getInstance()->getKeyValue(elementText.trimmed());
    return elementText;
}

QString ZeltoLayoutItem::resolveStyleName(const QString& elementStyle, const NorvikScopePtr& scope)
{
    if (!elementStyle.startsWith(QLatin1Char('$')))
        return elementStyle;
    const NorvikVariableValuePtr variable = scope ? scope->getVariable(elementStyle) : nullptr;
    return variable ? variable->getStringValue() : QString();
}

int ZeltoLayoutItem::resolveCommandId(const QString& commandid, const NorvikScopePtr& scope)
{
    if (!commandid.isNull() && scope) {
        if (const NorvikVariableValuePtr variable = scope->getVariable(commandid))
            return ZeltoUtils::toInt32(variable->getStringValue(), -1);
    }
    return ZeltoUtils::toInt32(commandid, -1);
}

QString ZeltoLayoutItem::markRightToLeft(const QString& text)
{
    QString marked;
    marked.reserve(text.size() + 1);
    marked.append(QChar(kRightToLeftMark));
    for (const QChar c : text) {
        marked.append(c);
        if (c == QLatin1Char('\n'))
            marked.append(QChar(kRightToLeftEmbedding));
    }
    return marked;
}

void ZeltoLayoutItem::initUI(NorvikProfileElement& element, const NorvikScopePtr& scope, int pw, int ph, int siblingCount,
    Portlet2Interface* page, int index)
{
    Q_UNUSED(siblingCount);
    element.setDefineObject(this);
    LayoutParams params;

    m_text->setText(resolveText(element.getText(), scope));

    const QString styleName = resolveStyleName(element.getStyle(), scope);
    const NorvikStylePtr style = NorvikStyleManager::getInstance().findStyle(styleName);
    const int fontSize = style && style->getFontSize() >= 1 ? style->getFontSize() : 13;
    m_text->setTextFont(PersianFonts::byekan(fontSize));
    if (style)
        ProfileMaker::setItemStyle(pw, ph, this, params, style.get());

    m_text->setText(markRightToLeft(m_text->text()));
    if (style && style->getMarquee())
        startMarquee(fontSize);

    const int commandId = resolveCommandId(element.getCommandid(), scope);
    m_button->setTag(commandId);
    bindButton(commandId, page, index);
}

// The binding holds the page weakly: a tap after the page is gone does nothing.
void ZeltoLayoutItem::bindButton(int commandId, Portlet2Interface* page, int index)
{
    if (!page)
        return;
    QPointer<Portlet2Interface> target(page);
    if (commandId >= 0) {
        m_button->addTarget(
            [target](UIButton* sender) {
                if (target)
                    target->menuActions2(sender);
            },
            UIButton::Event::TouchDown);
        return;
    }
    if (page->hasModal())
        return;
    const auto kind = page->pageKind();
    if (kind != Portlet2Interface::PageKind::NorvikListviewPage && kind != Portlet2Interface::PageKind::NorvikTreeviewPage)
        return;
    m_button->setTag(index);
    m_button->addTarget(
        [target](UIButton* sender) {
            if (target)
                target->clickFromZeltoLayoutItem(sender);
        },
        UIButton::Event::TouchDown);
}

void ZeltoLayoutItem::startMarquee(int fontSize)
{
    const QSizeF measured = PersianFonts::measure(
        m_text->text(), PersianFonts::byekan(fontSize), QSizeF(2000, 11), PersianFonts::Wrap::Word);
    m_text->setBoundsSize(QSizeF(measured.width() + 50, 22));
    m_marqueeTimer = new QTimer(this);
    m_marqueeTimer->setInterval(kMarqueeIntervalMs);
    connect(m_marqueeTimer, &QTimer::timeout, this, &ZeltoLayoutItem::marqueeText);
    m_marqueeTimer->start();
}

bool ZeltoLayoutItem::isMarqueeRunning() const
{
    return m_marqueeTimer && m_marqueeTimer->isActive();
}

void ZeltoLayoutItem::marqueeText()
{
    QRectF textFrame = m_text->frame();
    const qreal itemWidth = frame().width();
    if (LanguageManager::getInstance()->langIsRightToleft()) {
        textFrame.moveLeft(textFrame.x() + 1);
        if (textFrame.x() >= itemWidth)
            textFrame.moveLeft(-textFrame.width());
    } else {
        textFrame.moveLeft(textFrame.x() - 1);
        if (textFrame.x() + textFrame.width() <= 0)
            textFrame.moveLeft(itemWidth);
    }
    m_text->setFrame(textFrame);
}

// The marquee runs only while the item is on screen: once its page, header or
// dialog is taken away the timer stops, and it starts again if the item returns.
void ZeltoLayoutItem::showEvent(QShowEvent* event)
{
    UIView::showEvent(event);
    if (m_marqueeTimer && !m_marqueeTimer->isActive())
        m_marqueeTimer->start();
}

void ZeltoLayoutItem::hideEvent(QHideEvent* event)
{
    UIView::hideEvent(event);
    if (m_marqueeTimer)
        m_marqueeTimer->stop();
}
