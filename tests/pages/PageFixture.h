// Shared fixture of the page tests: a fresh store and resources folder in
// temporary folders, the page holders registered with the engine, an
// offscreen page host (320 x 480), and helpers that run a service from its
// texts, find the page in front, tap toolbar buttons, read alerts, and save a
// picture of every page built under the build folder (pages-pictures/).
#pragma once

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/MobileServiceItem.h"
#include "gen/LanguageTableGenerator.h"
#include "pages/Portlet2.h"
#include "platform/PageHostWindow.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class UITextView;

class PageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the running objects of a service from its texts (and, when
    // given, its data-source definition bytes).
    void load(const QString& workflow, const QString& pages, const QByteArray& data = {});
    // load, then state 0; failures of the entry are reported as in the app.
    void start(const QString& workflow, const QString& pages, const QByteArray& data = {});
    NorvikWorkflowEngine& engine() const { return *NorvikModuleRuntime::workflowEngine(item.get()); }
    NorvikScopePtr globals() const { return engine().getLocalVariableProvidor(); }
    QString globalText(const QString& name) const;

    // The service's shown pages, newest first.
    QList<Portlet2*> shownPages() const;
    Portlet2* frontPage() const;
    template <class Page>
    Page* frontPageAs() const { return dynamic_cast<Page*>(frontPage()); }

    // Taps the toolbar button whose command id is given (a real click); false when there is none.
    static bool tapToolbar(Portlet2* page, int commandId);
    // Toolbar command ids, left to right.
    static QList<int> toolbarIds(Portlet2* page);

    // Alerts on screen now.
    static QStringList messages();
    static int failureMessages();
    static void closeMessages();

    // A file in the resources folder.
    void installResource(const QString& fileName, const QByteArray& bytes);
    void installImage(const QString& fileName, const QImage& image);
    // Design profiles and styles (the same generator as the sample set).
    void installDesign(const QString& profilesXml, const QString& stylesXml);
    // A language table "L.bin" of the given languages and keys.
    void installLanguages(const LanguageTableSource& table);
    // A solid picture with a frame, for resources.
    static QImage solidImage(QSize size, QColor colour);
    // How far down a text view's text inks when drawn at the view's width with
    // no height limit: the height its lines need, found from the drawing alone.
    static int textInkHeight(const UITextView& shown);

    // Saves a picture of the page host under the build folder: pages-pictures/<name>.png.
    void savePicture(const QString& name) const;

    std::unique_ptr<PageHostWindow> host;
    std::shared_ptr<MobileServiceItem> item;
    QTemporaryDir folder;
    QTemporaryDir resources;
    QTemporaryDir documents;
};
