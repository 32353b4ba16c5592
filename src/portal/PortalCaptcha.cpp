#include "portal/PortalCaptcha.h"

#include "platform/UIView.h"
#include "portal/BrindleViewController.h"
#include "portal/CaptchaPageViewController.h"
#include "portal/Corvel0WebRequestManager.h"

#include <QPointer>

#include <optional>
#include <utility>
#include <vector>

namespace {

struct StandingCaptcha {
    // The screen keeps its holder alive, and each request of the holder's
    // does while it runs: the captcha itself does not.
    std::weak_ptr<Corvel0WebRequestManager> holder;
    QPointer<CaptchaPageViewController> screen;
    std::vector<std::shared_ptr<Corvel0WebRequestManager>> waiting;
};

std::optional<StandingCaptcha>& standing()
{
    static std::optional<StandingCaptcha> captcha;
    return captcha;
}

} // namespace

bool PortalCaptcha::isHeldBy(const Corvel0WebRequestManager* client)
{
    return client && standing() && standing()->holder.lock().get() == client;
}

bool PortalCaptcha::holdOrWait(const std::shared_ptr<Corvel0WebRequestManager>& client)
{
    auto& captcha = standing();
    // A holder that has gone (its last request and screen gone) holds nothing.
    if (captcha && captcha->holder.expired())
        captcha.reset();
    if (!captcha) {
        captcha = StandingCaptcha { client, {}, {} };
        return true;
    }
    const bool holds = captcha->holder.lock() == client;
    if (!holds)
        captcha->waiting.push_back(client);
    return holds;
}

void PortalCaptcha::showPicture(const std::shared_ptr<Corvel0WebRequestManager>& holder, const QString& picture,
    const QString& captchaKey)
{
    if (!isHeldBy(holder.get()))
        return;
    auto& captcha = *standing();
    if (captcha.screen) {
        captcha.screen->showCaptcha(picture, captchaKey);
        return;
    }
    PortalViewController* host = BrindleViewController::getInstance();
    if (!host) {
        end(holder.get(), Ending::Left);
        return;
    }
    captcha.screen = new CaptchaPageViewController(picture, captchaKey, holder, host);
    host->view()->addSubview(captcha.screen->view());
    captcha.screen->view()->setStaysInFront(true);
}

void PortalCaptcha::end(const Corvel0WebRequestManager* holder, Ending how)
{
    if (!isHeldBy(holder))
        return;
    StandingCaptcha ended = std::move(*standing());
    standing().reset();
    const auto keep = ended.holder.lock();
    if (CaptchaPageViewController* screen = ended.screen.data())
        screen->leave();
    switch (how) {
    case Ending::WithToken:
        keep->requestwithLicense();
        for (const auto& call : ended.waiting) {
            if (!call->serviceHasEnded())
                call->sendAgainWithToken(keep->captchaKey());
        }
        break;
    case Ending::Served:
        for (const auto& call : ended.waiting) {
            if (!call->serviceHasEnded())
                call->startAgain();
        }
        break;
    case Ending::Left:
        // The waiting calls go with the last reference to them.
        break;
    }
}
