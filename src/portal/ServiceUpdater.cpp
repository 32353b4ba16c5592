#include "portal/ServiceUpdater.h"

#include "engine/NorvikRequestSender.h"
#include "foundation/ZeltoUtils.h"
#include "portal/CatalogueAddress.h"
#include "portal/CatalogueReader.h"
#include "portal/NewServices.h"

ServiceUpdater::~ServiceUpdater()
{
    if (m_request)
        stop();
    // A download that goes before it has ended leaves the list of the boxes.
    if (ZeltoUtils::isWaitingOn(this))
        ZeltoUtils::stopWaitingOn(this);
}

void ServiceUpdater::getServiceData(NewServices* page, int serviceId, bool isUpdate)
{
    dropRequest();
    reset();
    m_isCanceled = false;
    m_page = page;
    m_serviceId = serviceId;
    m_isUpdate = isUpdate;
    if (!CatalogueAddress::isTrusted()) {
        stop(NewServices::kNoAccess);
        return;
    }
    getUpdateOrNewServices(CatalogueAddress::kAttributes, Step::Attributes);
}

void ServiceUpdater::cancel()
{
    m_isCanceled = true;
    // Whether a part is on its way or the next is about to be asked for.
    if (m_request || m_step != Step::Idle)
        stop();
}

void ServiceUpdater::getUpdateOrNewServices(int contentType, Step step)
{
    send(contentType, step, false);
}

// The two texts come scrambled and the data as they are; all three are read
// from their bytes here, so that a part that breaks its format is told apart
// from a request that failed.
void ServiceUpdater::getUpdateAsNsData(int contentType, Step step)
{
    send(contentType, step, true);
}

void ServiceUpdater::send(int contentType, Step step, bool asBytes)
{
    m_step = step;
    NorvikRequestSender* sender = NorvikRequestSender::initServiveUpdater(
        CatalogueAddress::partUrl(contentType, m_serviceId), QStringLiteral(""), this, NorvikRequestSender::GET,
        QStringLiteral(""), false);
    sender->setGetAsNsData(asBytes);
    sender->setStaysOnHost(true);
    // The sender has closed the boxes, and ends itself after telling.
    QObject::connect(sender, &NorvikRequestSender::failed, sender, [this, sender] {
        if (m_request != sender)
            return;
        m_request = nullptr;
        stop(NewServices::kNoAccess);
    });
    m_request = sender;
    sender->start();
    // The sender waits on its own part; the download stays on the list of the
    // boxes from its first part to its end, so the box does not close between
    // two parts, and its cancel button ends the download, not just a part.
    ZeltoUtils::waitOn(this);
}

void ServiceUpdater::alertViewClickedButtonAtIndex(AlertView*, int buttonIndex)
{
    if (buttonIndex == 0)
        cancel();
}

bool ServiceUpdater::isAnswer(const QString& text)
{
    if (text.isNull()) {
        stop(kNoTextError);
        return false;
    }
    if (text == kInvalidAnswer) {
        stop(NewServices::kNoAccess);
        return false;
    }
    if (text.isEmpty()) {
        stop(NewServices::kServerError);
        return false;
    }
    return true;
}

void ServiceUpdater::gotResponse(const QString& text)
{
    // The sender that answers ends itself once the answer is taken.
    m_request = nullptr;
    if (m_isCanceled || m_step != Step::Attributes)
        return;
    const QString answer = text.isNull() ? text : CatalogueReader::withArabicYeh(text);
    if (!isAnswer(answer))
        return;
    takeAttributes(answer);
}

void ServiceUpdater::takeAttributes(const QString& text)
{
    std::optional<MobileServiceItem> attributes = CatalogueReader::serviceAttributes(text.toUtf8());
    // An answer about another service than the one asked for is no answer.
    if (!attributes || attributes->serverID() != m_serviceId) {
        stop(NewServices::kReceiveError);
        return;
    }
    m_baseNode = std::move(attributes);
    getUpdateAsNsData(CatalogueAddress::kPages, Step::Pages);
}

void ServiceUpdater::gotResponseAsNSData(const QByteArray& bytes)
{
    m_request = nullptr;
    if (m_isCanceled)
        return;
    switch (m_step) {
    case Step::Pages:
        takeText(bytes, m_pageContent, kPagesProgress, CatalogueAddress::kWorkflow, Step::Workflow);
        return;
    case Step::Workflow:
        takeText(bytes, m_workflow, kWorkflowProgress, CatalogueAddress::kData, Step::Data);
        return;
    case Step::Data:
        takeData(bytes);
        return;
    case Step::Idle:
    case Step::Attributes:
        return;
    }
}

void ServiceUpdater::takeText(const QByteArray& part, QString& into, int progress, int nextContentType, Step next)
{
    // A refusal comes as plain text, not scrambled.
    if (part == kInvalidAnswer.toLatin1() || part.isEmpty()) {
        isAnswer(part.isEmpty() ? QStringLiteral("") : kInvalidAnswer);
        return;
    }
    const std::optional<QString> text = CatalogueReader::scrambledText(part);
    if (!text) {
        stop(NewServices::kReceiveError);
        return;
    }
    const QString answer = CatalogueReader::withArabicYeh(*text);
    if (!isAnswer(answer))
        return;
    if (!CatalogueReader::isDefinitionText(answer)) {
        stop(NewServices::kReceiveError);
        return;
    }
    ZeltoUtils::setProgressBar(progress);
    into = answer;
    getUpdateAsNsData(nextContentType, next);
}

void ServiceUpdater::takeData(const QByteArray& bytes)
{
    ZeltoUtils::setProgressBar(kDataProgress);
    m_dataContent = bytes.isNull() ? QByteArray("") : bytes;
    m_step = Step::Idle;
    if (m_page)
        m_page->afterRecieveServiceData(m_isUpdate);
    ZeltoUtils::stopWaitingOn(this);
}

void ServiceUpdater::stop(const QString& message)
{
    dropRequest();
    reset();
    ZeltoUtils::stopWaitingOn(this);
    if (!message.isEmpty() && m_page)
        m_page->showMessageDialog(message);
}

void ServiceUpdater::reset()
{
    m_baseNode.reset();
    m_workflow = QString();
    m_pageContent = QString();
    m_dataContent = QByteArray();
    m_step = Step::Idle;
}

// A request still in flight is aborted, so its answer reaches nobody.
void ServiceUpdater::dropRequest()
{
    if (NorvikRequestSender* sender = m_request.data()) {
        m_request = nullptr;
        delete sender;
    }
}
