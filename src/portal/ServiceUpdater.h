// The catalogue client's second half: it fetches one service from the
// catalogue server in four GET requests, each sent when the answer before it
// has come: the attributes document, the pages text, the workflow text (both
// in the scrambled stream) and the data-source definition bytes. Then it
// hands the parts to the NewServices screen that asked, whose install step
// stores the service.
//
// One download at a time: a new one drops the parts and the request of the
// one before, so a service is never stored from parts of two. An answer
// counts only for the id that was asked for. A part that is not what its
// format says (an attributes document without what a service needs, a text
// that is not a whole scrambled stream of XML) stops the download with the
// system's message; so does a refusal of the server, and a request that
// fails (the server could not be reached). The cancel button of the progress
// box ends the download where it stands, without a word: its request is
// dropped, and nothing of it is stored. The progress box closes whenever the
// download stops, unless another request the user waits on still runs
// (ZeltoUtils::waitOn).
#pragma once

#include "engine/NorvikRequestDataReceiver.h"
#include "engine/NorvikRequestSender.h"
#include "foundation/MobileServiceItem.h"
#include "platform/AlertViewDelegate.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <optional>

class NewServices;

class ServiceUpdater : public NorvikRequestDataReceiver, public AlertViewDelegate {
public:
    // Which answer the download waits for.
    enum class Step { Idle, Attributes, Pages, Workflow, Data };

    static inline const QString kNoTextError = QStringLiteral("بروز خطا در دریافت اطلاعات");
    static inline const QString kInvalidAnswer = QStringLiteral("invalid");
    static constexpr int kPagesProgress = 22;
    static constexpr int kWorkflowProgress = 55;
    static constexpr int kDataProgress = 99;

    ServiceUpdater() = default;
    ~ServiceUpdater() override;

    // Starts the download of a service for the screen that will install it.
    void getServiceData(NewServices* page, int serviceId, bool isUpdate);
    // Drops the download: later answers are ignored.
    void cancel();

    void gotResponse(const QString& text) override;
    void gotResponseAsNSData(const QByteArray& bytes) override;
    // The progress box's cancel button (0) while a part is on its way.
    void alertViewClickedButtonAtIndex(AlertView* alert, int buttonIndex) override;

    // The parts, for the install step.
    const std::optional<MobileServiceItem>& getBaseNode() const { return m_baseNode; }
    const QString& getPageContent() const { return m_pageContent; }
    const QString& getWorkflow() const { return m_workflow; }
    const QByteArray& getDataContent() const { return m_dataContent; }

    int serviceId() const { return m_serviceId; }
    bool isUpdate() const { return m_isUpdate; }
    bool isCanceled() const { return m_isCanceled; }
    Step step() const { return m_step; }
    NorvikRequestSender* request() const { return m_request.data(); }

private:
    void getUpdateOrNewServices(int contentType, Step step);
    void getUpdateAsNsData(int contentType, Step step);
    void send(int contentType, Step step, bool asBytes);
    // The first checks every answer gets; false (after the message) when it
    // stops the download.
    bool isAnswer(const QString& text);
    void takeAttributes(const QString& text);
    void takeText(const QByteArray& part, QString& into, int progress, int nextContentType, Step next);
    void takeData(const QByteArray& bytes);
    // Stops the download with the system's message (none for an empty one).
    void stop(const QString& message = QString());
    void reset();
    void dropRequest();

    std::optional<MobileServiceItem> m_baseNode;
    QString m_workflow;
    QString m_pageContent;
    QByteArray m_dataContent;
    QPointer<NorvikRequestSender> m_request;
    bool m_isCanceled = false;
    QPointer<NewServices> m_page;
    int m_serviceId = 0;
    bool m_isUpdate = false;
    Step m_step = Step::Idle;
};
