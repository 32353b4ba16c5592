#pragma once
// What the month calendar's data source reports back once the events of the
// presented days are ready.

class OrrelDataSource;

class OrrelDataSourceCallbacks {
public:
    virtual ~OrrelDataSourceCallbacks() = default;
    virtual void loadedDataSource(OrrelDataSource* source) = 0;
};
