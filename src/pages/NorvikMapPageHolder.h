// The holder of the "mapPage" page. While it is built it feeds the shared
// venue map model: the model's points become the rows of the page's data
// source, the page's group is found by title (or made) and given the page's
// icon, and the page names the default point and the tile file. Its page's
// markers hand a tapped point's id back through doDetailSignal.
//
// A page whose model, data source or group title cannot be had still shows:
// its map is empty and the processing message says that something failed.
#pragma once

#include "pages/NorvikPageHolderBase.h"

#include <cstdint>

class NorvikMapPage;

class NorvikMapPageHolder : public NorvikPageHolderBase {
public:
    using NorvikPageHolderBase::NorvikPageHolderBase;

    // The base's building, then the model's data, then the back command id.
    void init() override;
    // The back command goes to the engine; any other id to the page.
    void doCommand(int commandId) override;
    bool isValidPage() override { return true; }

    // Sets the `detailPointId` variable to the point id and raises `detailSignalName`.
    void doDetailSignal(int32_t pointId);

    NorvikMapPage* mapPage() const;

protected:
    void createPageObject() override;

private:
    void addOtherData();
    // False when the data could not be had (the failure is reported).
    bool readPoints();
    // The attribute as written, its yeh made Arabic; resolved in the holder's scope when a value is needed.
    QString attribute(const char* name) const;
    NorvikVariableValuePtr resolve(const QString& text) const;
};
