#pragma once
// Every kind of request the sender makes, each as the app makes it: a text
// with a GET or a POST, a SOAP call, the catalogue's list, the silent launch
// check, an install's part and a picture, which is fetched inside start().

#include "RecordingReceiver.h"

#include "engine/NorvikRequestSender.h"

#include <QString>

#include <functional>

struct RequestKind {
    const char* name;
    std::function<NorvikRequestSender*(const QString& url, RecordingReceiver* receiver)> make;
    bool picture = false;
    // A failed connection is told to the user in Persian (the portal's
    // web-service client); the catalogue's receivers tell it themselves.
    bool toldUnreachable = false;
};

inline const RequestKind kRequestKinds[] = {
    { "text with a GET", [](const QString& url, RecordingReceiver* receiver) {
         return NorvikRequestSender::init(url, QString(), receiver, NorvikRequestSender::GET, {}, false);
     }, false, true },
    { "text with a POST", [](const QString& url, RecordingReceiver* receiver) {
         return NorvikRequestSender::init(url, QStringLiteral("a=1"), receiver, NorvikRequestSender::POST, {}, false);
     }, false, true },
    { "SOAP", [](const QString& url, RecordingReceiver* receiver) {
         return NorvikRequestSender::init(url, QStringLiteral("<?xml version='1.0'?><Envelope/>"), receiver,
             NorvikRequestSender::WEBSERVICE, QStringLiteral("urn:call"), false);
     }, false, true },
    { "the catalogue's list", [](const QString& url, RecordingReceiver* receiver) {
         return NorvikRequestSender::initCatalogueList(url, receiver);
     } },
    { "the launch check", [](const QString& url, RecordingReceiver* receiver) {
         NorvikRequestSender* sender = NorvikRequestSender::initCatalogueList(url, receiver);
         sender->setShowWaiting(false);
         return sender;
     } },
    { "an install's part", [](const QString& url, RecordingReceiver* receiver) {
         return NorvikRequestSender::initServiveUpdater(url, QString(), receiver, NorvikRequestSender::GET, {}, false);
     } },
    { "a picture", [](const QString& url, RecordingReceiver* receiver) {
         return NorvikRequestSender::init(url, QString(), receiver, NorvikRequestSender::GET, {}, true);
     }, true },
};
