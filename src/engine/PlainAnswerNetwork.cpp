/*
 * Each request the stack makes goes out as a copy asking for an uncoded answer, sent by the base
 * stack.
 */
#include "engine/PlainAnswerNetwork.h"

#include <QNetworkRequest>

QNetworkReply* PlainAnswerNetwork::createRequest(Operation operation, const QNetworkRequest& request,
    QIODevice* outgoingData)
{
    // The caller's request is const, so the header is set on a copy.
    QNetworkRequest plain(request);
    plain.setRawHeader("Accept-Encoding", "identity");
    return QNetworkAccessManager::createRequest(operation, plain, outgoingData);
}
