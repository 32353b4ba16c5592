#pragma once
// User functions for the `call` command and for function tokens of
// expressions. Nothing creates a provider, so a service item never has one;
// the classes are kept with operations that do and answer nothing.

#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/XmlNode.h"

class NorvikCommandRunner;

class NorvikFunctionProvidor {
public:
    virtual ~NorvikFunctionProvidor() = default;
    static NorvikFunctionProvidor* getInstance() { return nullptr; }
    static NorvikFunctionProvidor* createInstance(const QString&) { return nullptr; }
    static void setInstance(NorvikFunctionProvidor*) {}
    XmlNodePtr getFunction(const QString&) const { return nullptr; }
    XmlNodePtr getFunctionXmlInputParams(const QString&) const { return nullptr; }
    virtual void load(const QString&) {}
    void prepare(const XmlNodePtr&) {}
};

class ZezoruZoradaFunctionProvider : public NorvikFunctionProvidor {
public:
    static ZezoruZoradaFunctionProvider* createInstance(const QString&) { return nullptr; }
    void load(const QString&) override {}
};

// Nothing creates a function runner either.
class NorvikFunctionRunner {
public:
    NorvikScopePtr localVariableProvidor() const { return nullptr; }
    XmlNodePtr xmlFunction() const { return nullptr; }
    NorvikCommandRunner* commandRunner() const { return nullptr; }
    QString functionName() const { return QStringLiteral(""); }
    void init() {}
    void run() {}
    void prepareOutputVariable() {}
};

// Nothing creates the multi-language manager.
class NorvikMultiLangManager {
public:
    NorvikMultiLangManager* init() { return this; }
    QString validateString(const QString&) const { return QStringLiteral(""); }
};
