// The tables waiting to be written, the count of command lists running, and
// what the user is told when the store will not take a table.

#include "engine/NorvikDataSourceSaver.h"

#include "engine/NorvikDataSource.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/QuitGuard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int s_runningLists = 0;

std::vector<std::shared_ptr<NorvikDataSource>>& waiting()
{
    static std::vector<std::shared_ptr<NorvikDataSource>> tables;
    return tables;
}

std::vector<std::shared_ptr<NorvikDataSource>>::iterator waitingUnder(const QString& storedName)
{
    auto& tables = waiting();
    return std::find_if(tables.begin(), tables.end(),
        [&](const std::shared_ptr<NorvikDataSource>& table) { return table->getDsName() == storedName; });
}

// The alert that says changes were not saved, while it is up: the user is
// told once, not at every save point that fails again behind it.
QPointer<AlertView>& notSavedAlert()
{
    static QPointer<AlertView> alert;
    return alert;
}

// The alert that holds a quit back, while it is up: one at a time, for the
// user's answer to it carries the quit out or lets it go.
QPointer<AlertView>& quitAlert()
{
    static QPointer<AlertView> alert;
    return alert;
}

// Up, not merely waiting to be deleted after its answer.
bool isUp(const QPointer<AlertView>& alert)
{
    return alert && !alert->isHidden();
}

} // namespace

NorvikDataSourceSaver::ListRun::ListRun()
{
    ++s_runningLists;
}

NorvikDataSourceSaver::ListRun::~ListRun()
{
    if (--s_runningLists == 0)
        saveWaiting();
}

bool NorvikDataSourceSaver::isWaiting()
{
    return s_runningLists > 0;
}

void NorvikDataSourceSaver::wait(const std::shared_ptr<NorvikDataSource>& dataSource)
{
    // One table per stored name: each write puts a whole table in the store,
    // so of two waiting under one name only the last written would count,
    // and a table read between them might be read from the older. The one
    // that changed last stays; read from the rows that waited (waitingRows),
    // it holds them and every change made since.
    const auto same = waitingUnder(dataSource->getDsName());
    if (same == waiting().end())
        waiting().push_back(dataSource);
    else
        *same = dataSource;
    watchQuit();
}

QByteArray NorvikDataSourceSaver::waitingRows(const QString& storedName)
{
    const auto table = waitingUnder(storedName);
    if (table == waiting().end())
        return {};
    QByteArray bytes;
    (*table)->saveToStream(bytes);
    return bytes;
}

void NorvikDataSourceSaver::keepUnsaved(const std::shared_ptr<NorvikDataSource>& dataSource)
{
    wait(dataSource);
    tellNotSaved();
}

bool NorvikDataSourceSaver::saveWaiting()
{
    if (writeWaiting())
        return true;
    tellNotSaved();
    return false;
}

bool NorvikDataSourceSaver::hasWaiting()
{
    return !waiting().empty();
}

void NorvikDataSourceSaver::resetForTesting()
{
    waiting().clear();
    for (QPointer<AlertView>* alert : { &notSavedAlert(), &quitAlert() }) {
        if (*alert)
            (*alert)->dismissWithClickedButtonIndex(0, false);
    }
}

bool NorvikDataSourceSaver::writeWaiting()
{
    // Taken first: a write never adds to what waits, but the list must not
    // change under the loop. A store that refuses one table refuses the next
    // too, each after its own busy wait: the first failure ends the round.
    std::vector<std::shared_ptr<NorvikDataSource>> tables = std::move(waiting());
    waiting().clear();
    auto unsaved = tables.begin();
    while (unsaved != tables.end() && (*unsaved)->saveStoredTable((*unsaved)->getDsName()))
        ++unsaved;
    waiting().assign(unsaved, tables.end());
    return waiting().empty();
}

void NorvikDataSourceSaver::tellNotSaved()
{
    if (notSavedAlert())
        return;
    notSavedAlert() = ZeltoUtils::showAlert(kTitle, kNotSavedMessage, kOkButton);
}

bool NorvikDataSourceSaver::mayQuit(const std::function<void()>& quit)
{
    // Asked again while the user has yet to answer: the store is not waited
    // on once more, nor the question put twice.
    if (isUp(quitAlert()))
        return false;
    if (writeWaiting())
        return true;
    if (notSavedAlert())
        notSavedAlert()->dismissWithClickedButtonIndex(0, false);
    auto* alert = new AlertView(kTitle, kQuitNotSavedMessage, nullptr, kStayButton, { kQuitAnywayButton });
    alert->setDeleteOnDismiss(true);
    alert->setOnButton([quit](int buttonIndex) {
        if (buttonIndex == 0)
            return;
        // The user lets the unsaved changes go; the quit goes ahead once the
        // alert has gone.
        waiting().clear();
        QTimer::singleShot(0, QCoreApplication::instance(), quit);
    });
    quitAlert() = alert;
    alert->showAlert();
    return false;
}

void NorvikDataSourceSaver::saveAtQuit()
{
    // The user's quits wait for the tables (mayQuit); a quit that did not
    // ask, such as the system's, has no window left to tell the user in.
    if (!writeWaiting())
        std::fprintf(stderr, "brindle: %zu changed tables could not be written to the store at quit\n", waiting().size());
}

// A quit that ends the main loop while a table waits still writes it; one
// that the user asks for waits until it is written or let go.
void NorvikDataSourceSaver::watchQuit()
{
    static bool watching = false;
    if (watching || !QCoreApplication::instance())
        return;
    watching = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &NorvikDataSourceSaver::saveAtQuit);
    QuitGuard::install(&NorvikDataSourceSaver::mayQuit);
}
