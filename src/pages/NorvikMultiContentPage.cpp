#include "pages/NorvikMultiContentPage.h"

#include "engine/NorvikVariableValue.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikPageHolderBase.h"
#include "platform/PersianFonts.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "toolkit/ProfileMaker.h"

#include <cmath>

namespace {

const QString kTextPart = QStringLiteral("textPart");
const QString kImage = QStringLiteral("image");
// A value of exactly backslash and n: a paragraph break, not text.
const QString kParagraphBreak = QStringLiteral("\\n");

bool sameWord(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QRectF screen()
{
    return ZeltoUtils::getDynamicScreenSize();
}

} // namespace

void NorvikMultiContentPage::readPageAttributes()
{
    NorvikPageHolderBase* pageHolder = holder();
    if (!pageHolder || !pageHolder->xmlPage())
        return;
    const QString justified = pageHolder->xmlPage()->getAttribute(pageHolder, QStringLiteral("justified"));
    m_isJustified = justified.isNull() || justified == QLatin1String("true");
}

QString NorvikMultiContentPage::getImagePath(const XmlNode& imageElement) const
{
    QString childName;
    switch (ZeltoUtils::getPhoneScale()) {
    case 2: childName = QStringLiteral("largeImage"); break;
    case 1: childName = QStringLiteral("mediumImage"); break;
    case 0: childName = QStringLiteral("smallImage"); break;
    default: return QStringLiteral("");
    }
    const XmlNodePtr child = imageElement.getChildNodeByTag(childName);
    if (!child)
        return QString();
    return child->getAttributeAsImage(holder(), QStringLiteral("src"));
}

QString NorvikMultiContentPage::getImgWidth(const XmlNode& imageElement) const
{
    return imageElement.getAttribute(holder(), QStringLiteral("width"));
}

void NorvikMultiContentPage::viewDidLoad()
{
    initTextContent();
    if (auto* pageHolder = holder())
        pageHolder->setPageCommands();
}

void NorvikMultiContentPage::initTextContent()
{
    m_rootView = initTheme();
    m_top = 0;
    m_realwidth = 0;
    m_padding = kPicturePadding;

    NorvikPageHolderBase* pageHolder = holder();
    const XmlNodePtr content = pageHolder && pageHolder->xmlPage()
        ? pageHolder->xmlPage()->getChildNodeByTag(QStringLiteral("content"))
        : nullptr;
    if (content) {
        QString alignment = ALIGN_RIGHT;
        QString buffer;
        bool lastWasBreak = false;
        const int count = content->childCount();
        for (int i = 0; i < count; ++i) {
            const XmlNode& child = *content->child(i);
            if (child.nodeName() == kTextPart) {
                const QString value = child.getAttribute(pageHolder, QStringLiteral("value"));
                lastWasBreak = value == kParagraphBreak;
                if (!lastWasBreak) {
                    buffer += value;
                    const QString own = child.getAttribute(pageHolder, QStringLiteral("alignment"));
                    alignment = own.isNull() ? ALIGN_RIGHT : own;
                }
            } else if (child.nodeName() == kImage) {
                if (!buffer.isEmpty()) {
                    addTextToContent(buffer, alignment);
                    buffer.clear();
                }
                QString reference;
                QString width;
                try {
                    reference = getImagePath(child);
                } catch (...) {
                    reference = QString();
                }
                try {
                    width = getImgWidth(child);
                } catch (...) {
                    width = QString();
                }
                if (!reference.isEmpty())
                    addImageToContent(reference, width);
            }
            if (!buffer.isEmpty() && (lastWasBreak || i == count - 1)) {
                addTextToContent(buffer, alignment);
                buffer.clear();
            }
        }
    }
    if (m_realwidth <= 0)
        m_realwidth = int(screen().width());
    if (pageHolder && pageHolder->xmlPage()) {
        setContainerStyle(pageHolder->xmlPage()->getAttribute(pageHolder, QStringLiteral("containerStyle")));
        setPageStyle(pageHolder->xmlPage()->getAttribute(pageHolder, QStringLiteral("pageStyle")));
    }
    m_rootView->setContentSize(QSizeF(m_realwidth, m_top));
}

void NorvikMultiContentPage::addTextToContent(const QString& text, const QString& alignment)
{
    if (!m_rootView)
        return;
    const QRectF area = screen();
    auto* view = new UITextView;
    view->setBackgroundColor(std::nullopt);
    view->setTextColor(Qt::black);
    if (sameWord(alignment, ALIGN_RIGHT))
        view->setTextAlignment(Qt::AlignRight);
    else if (sameWord(alignment, ALIGN_CENTER))
        view->setTextAlignment(Qt::AlignHCenter);
    else if (sameWord(alignment, ALIGN_LEFT))
        view->setTextAlignment(Qt::AlignLeft);
    const QFont font = PersianFonts::byekan(int(kTextFontSize * ZeltoUtils::ipadFontScale()));
    view->setTextFont(font);

    // Right-aligned text is wrapped in direction marks so mixed runs read right to left.
    QString shown = sameWord(alignment, ALIGN_RIGHT) ? QStringLiteral("\u200F") + text + QStringLiteral("\u202C") : text;
    StringUtils::replaceString(shown, QStringLiteral("\\n"), QStringLiteral("\n\u202B"));
    view->setText(shown);

    // Measured at the width it is drawn in, so that no last line falls below the block.
    const qreal height = std::ceil(view->sizeThatFits(QSizeF(area.width(), 0)).height());
    view->setFrame(QRectF(area.x(), m_top, area.width(), height));
    m_top = int(m_top + height);
    m_rootView->addSubview(view);
}

QImage NorvikMultiContentPage::pictureFor(const QString& reference) const
{
    if (reference.startsWith(QLatin1Char('$'))) {
        NorvikPageHolderBase* pageHolder = holder();
        const NorvikVariableValuePtr value = pageHolder ? pageHolder->getParamValue(reference) : nullptr;
        return value ? value->getImageValue() : QImage();
    }
    return ProfileMaker::bundleImage(ZeltoUtils::getFileName(reference));
}

void NorvikMultiContentPage::addImageToContent(const QString& reference, const QString& widthText)
{
    if (!m_rootView)
        return;
    const QImage picture = pictureFor(reference);
    // A missing picture, or one without width, has no size to scale by: it is skipped.
    if (picture.isNull() || picture.width() <= 0)
        return;
    const qreal screenWidth = screen().width();
    const int centre = int(screenWidth * 0.5);
    const int iw = picture.width();
    const int ih = picture.height();

    if (widthText.isEmpty()) {
        placePicture(picture, QRectF(centre - int(iw * 0.5), m_top, iw, ih));
        m_realwidth = iw;
        m_top = int(m_top + ih + m_padding);
        return;
    }
    int width = 0;
    int height = 0;
    if (widthText.endsWith(QLatin1Char('%'))) {
        const int percent = ZeltoUtils::toInt32(QString(widthText).remove(QLatin1Char('%')));
        const double factor = (percent / 100.0 * screenWidth) / iw;
        width = int(iw * factor);
        height = int(ih * factor);
    } else {
        width = ZeltoUtils::toInt32(widthText);
        height = int(double(ih) * width / iw);
    }
    placePicture(picture, QRectF(centre - width / 2, m_top, width, height));
    m_top += height + m_padding;
}

void NorvikMultiContentPage::placePicture(const QImage& picture, const QRectF& frame)
{
    auto* view = new UIImageView;
    view->setFrame(frame);
    view->setImage(picture);
    m_rootView->addSubview(view);
}
