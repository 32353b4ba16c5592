#include "content/BooksSplashPage.h"

#include "content/NahjIndex.h"
#include "content/SahifeBook.h"
#include "content/VerselinIndex.h"
#include "platform/UIImageView.h"
#include "toolkit/ProfileMaker.h"

BooksSplashPage::BooksSplashPage(QObject* parent)
    : ContentScreen(QString(), parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSplashMs);
    connect(&m_timer, &QTimer::timeout, this, &BooksSplashPage::showBook);
}

void BooksSplashPage::setBack(const QString&, const QString& book)
{
    delete m_index.data();
    if (book == QLatin1String("verselin")) {
        m_index = new VerselinIndex(this);
        m_imageName = QStringLiteral("co_ve.jpg");
    } else if (book == QLatin1String("nahj")) {
        m_index = new NahjIndex(this);
        m_imageName = QStringLiteral("co_na.jpg");
    } else {
        m_index = new SahifeBook(this);
        m_imageName = QStringLiteral("co_sa.jpg");
    }
}

UIView* BooksSplashPage::loadView()
{
    auto* cover = new UIImageView();
    cover->setFrame(QRectF(QPointF(0, 0), viewSize()));
    cover->setBackgroundColor(QColor(Qt::white));
    // Stretched over the screen; a missing picture leaves the splash blank.
    cover->setImage(ProfileMaker::bundleImage(m_imageName));
    m_timer.start();
    return cover;
}

void BooksSplashPage::showOnHost(QWidget* hostView)
{
    m_hostView = hostView;
    showOnView(hostView);
}

void BooksSplashPage::showBook()
{
    prevPage();
    if (!m_index)
        return;
    if (m_hostView)
        m_index->presentOverView(m_hostView);
    else
        delete m_index.data();
}
