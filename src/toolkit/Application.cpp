#include "toolkit/Application.h"

#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/QuitGuard.h"

#include <QCoreApplication>
#include <QString>

namespace {

std::function<void(int)>& quitHandler()
{
    static std::function<void(int)> handler = [](int status) { QCoreApplication::exit(status); };
    return handler;
}

// The class has only class operations; this object receives the alert's answer for it.
class QuitConfirmationDelegate : public AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView* alert, int buttonIndex) override
    {
        Application::alertView(alert, buttonIndex);
    }
};

// Never destroyed: alerts may outlive the statics that would otherwise tear it down.
QuitConfirmationDelegate& quitDelegate()
{
    static auto* delegate = new QuitConfirmationDelegate;
    return *delegate;
}

} // namespace

AlertView* Application::quitApp()
{
    auto* alert = new AlertView(QStringLiteral(""), QString::fromUtf8(kQuitMessage), &quitDelegate(),
        QString::fromUtf8(kCancelTitle), { QString::fromUtf8(kConfirmTitle) });
    alert->setDeleteOnDismiss(true);
    // A service may ask from a timer as well as from the user's tap.
    alert->setUnbidden(!ZeltoUtils::answersTheResident());
    alert->showAlert();
    return alert;
}

void Application::alertView(AlertView*, int buttonIndex)
{
    if (buttonIndex == 0)
        return;
    const QuitGuard::Quit quit = [] { quitHandler()(0); };
    if (QuitGuard::mayQuit(quit))
        quit();
}

void Application::setQuitHandler(std::function<void(int)> handler)
{
    quitHandler() = handler ? std::move(handler) : [](int status) { QCoreApplication::exit(status); };
}
