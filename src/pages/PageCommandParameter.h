// The parameters of a page command: each names a variable of the command list
// that ran it ("$x"), and a read-back command writes its answer into that
// very variable. A parameter the command does not carry is left alone.
#pragma once

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikLocalVariableProvidor.h"

#include <memory>

class NorvikDataSource;

class PageCommandParameter {
public:
    static void writeInt(NorvikCommandRunner& runner, const NorvikScopePtr& scope, const QString& name, int value);
    static void writeText(NorvikCommandRunner& runner, const NorvikScopePtr& scope, const QString& name,
        const QString& value);
    // The data source the parameter's variable holds; raises NorvikNullReferenceException when there is none.
    static std::shared_ptr<NorvikDataSource> dataSource(const NorvikScopePtr& scope, const QString& name);

private:
    static NorvikVariableValuePtr target(NorvikCommandRunner& runner, const NorvikScopePtr& scope, const QString& name);
};
