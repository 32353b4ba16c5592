#pragma once
// A receiver of the request sender that records every answer it is handed,
// as text and as bytes.

#include "engine/NorvikRequestDataReceiver.h"

#include <QByteArray>
#include <QList>
#include <QString>

class RecordingReceiver : public NorvikRequestDataReceiver {
public:
    void gotResponse(const QString& answer) override { answers.append(answer); }
    void gotResponseAsNSData(const QByteArray& bytes) override { dataAnswers.append(bytes); }
    int calls() const { return int(answers.size() + dataAnswers.size()); }

    QList<QString> answers;
    QList<QByteArray> dataAnswers;
};
