#pragma once
// A network stack whose every request, the new place of a redirect the app
// follows included, asks for the answer as the server keeps it
// ("Accept-Encoding: identity").
//
// Left to itself, Qt asks for gzip and decompresses what comes, and then
// drops the answer's length: a compressed answer with a length that is cut
// short reads as a whole one, however it is cut (Qt 6.4). Asked for no
// coding, Qt decompresses nothing, keeps the length and fails a body short
// of it, whatever its Content-Encoding says. A server that compresses all
// the same has its body read by ContentDecoder, which fails a coded stream
// that does not end, a compression it does not decode and a body that
// inflates as a decompression bomb does (Qt's own check, kept there), and
// passes a body whose label names no coding ("none") as it is.

#include <QNetworkAccessManager>

class PlainAnswerNetwork : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;
};
