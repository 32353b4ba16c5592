#include "portal/ServiceCell.h"

#include "foundation/ZeltoUtils.h"
#include "platform/UIImageView.h"
#include "toolkit/ProfileMaker.h"

double ServiceCell::scale()
{
    return ZeltoUtils::ipadScale();
}

QRectF ServiceCell::iconFrame(double x)
{
    const double s = scale();
    return QRectF(x, 0, 88 * s, 72 * s);
}

ServiceCell::ServiceCell(int row)
{
    const double s = scale();
    m_imageViewShelf = new UIImageView();
    m_imageViewShelf->setImage(ProfileMaker::bundleImage(QStringLiteral("wooddesk.png")));
    m_imageViewShelf->setFrame(QRectF(-10 * s, 14 * s, 230 * s, 90 * s));
    m_imageViewShelf->setTag(row * 1024 + 1027);
    m_imageView0 = new UIImageView();
    m_imageView0->setFrame(iconFrame(0));
    m_imageView0->setTag(row * 1024 + 1024);
    m_imageView1 = new UIImageView();
    m_imageView1->setFrame(iconFrame(110 * s));
    m_imageView1->setTag(row * 1024 + 1025);
}

void ServiceCell::placeForOddRow(bool single)
{
    const double s = scale();
    m_imageViewShelf->setFrame(QRectF(100 * s, 14 * s, 230 * s, 90 * s));
    m_imageView0->setFrame(iconFrame((single ? 220 : 110) * s));
    m_imageView1->setFrame(iconFrame(220 * s));
}
