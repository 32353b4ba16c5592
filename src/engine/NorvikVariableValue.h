#pragma once
// One typed workflow variable. Values are shared objects: passing a variable
// to a state, a command list or a page passes this very object, so a write by
// the callee is a write to the caller's variable. Numbers and booleans are
// held as text and read when needed.

#include "engine/XmlNode.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class NorvikWorkflowAction;
class NorvikDataSource;
class NorvikDataSourceRow;
class NorvikVariableValue;
using NorvikVariableValuePtr = std::shared_ptr<NorvikVariableValue>;

class NorvikVariableValue {
public:
    static constexpr int _INT = 0;
    static constexpr int _STRING = 1;
    static constexpr int _FLOAT = 2;
    static constexpr int _ACTION = 3;
    static constexpr int _DATASOURCE = 4;
    static constexpr int _DATASOURCE_ROW = 5;
    static constexpr int _XMLVALUE = 6;
    static constexpr int _OBJECT = 7;
    static constexpr int _BOOLEAN = 8;
    static constexpr int _IMAGE = 9;
    static constexpr int _XML_PATH = 10;

    explicit NorvikVariableValue(int type) : m_type(type) {}
    static NorvikVariableValuePtr init(int type) { return std::make_shared<NorvikVariableValue>(type); }
    // A new string value holding the text.
    static NorvikVariableValuePtr fromString(const QString& text);

    // A decimal 32-bit integer: an optional sign and digits only.
    static std::optional<int> parseDecimalInt(const QString& text);

    // The code of a declaration type name; anything unknown (and "xmlpath") is 10.
    static int getTypeFromString(const QString& name);

    // Copies `other` by THIS value's type; other's type is not looked at.
    void setValue(const NorvikVariableValue& other);

    int getType() const { return m_type; }
    void setType(int type) { m_type = type; }

    // Null when the value holds no text.
    const QString& getStringValue() const { return m_value; }
    void setStringValue(const QString& text) { m_value = text; }
    // Raises NorvikNumberFormatException for a text that is not a 32-bit decimal integer.
    int getIntValue() const;
    void setIntValue(int n) { m_value = QString::number(n); }
    // The platform's default text of a 64-bit float (up to 16 significant digits).
    void setDoubleValue(double x);
    // Type becomes int; the text becomes the integer part (toward zero) of the
    // text read as a float. Raises NorvikNumberFormatException for a non-number.
    void convertFromFloatToInt();

    // The state this value refers to; null when it refers to none, or to a
    // state that has ended.
    std::shared_ptr<NorvikWorkflowAction> getActionValue() const
    {
        return m_actionValue ? m_actionValue : m_weakActionValue.lock();
    }
    // Refers to the state and keeps it alive.
    void setActionValue(std::shared_ptr<NorvikWorkflowAction> action)
    {
        m_actionValue = std::move(action);
        m_weakActionValue.reset();
    }
    // Refers to the state without keeping it alive: a state's own "$this",
    // which its scope holds, would otherwise keep the state alive for good.
    void setActionValueWeakly(const std::shared_ptr<NorvikWorkflowAction>& action)
    {
        m_actionValue.reset();
        m_weakActionValue = action;
    }
    const std::shared_ptr<NorvikDataSource>& getDataSourceValue() const { return m_dataSourceValue; }
    void setDataSourceValue(std::shared_ptr<NorvikDataSource> ds) { m_dataSourceValue = std::move(ds); }
    const std::shared_ptr<NorvikDataSourceRow>& getDataSourceRowValue() const { return m_dataSourceRowValue; }
    void setDataSourceRowValue(std::shared_ptr<NorvikDataSourceRow> row) { m_dataSourceRowValue = std::move(row); }
    const std::shared_ptr<void>& getObjectValue() const { return m_objectValue; }
    void setObjectValue(std::shared_ptr<void> object) { m_objectValue = std::move(object); }
    // xmlvalue and xmlpath share one slot.
    const XmlNodePtr& getXmlValue() const { return m_xmlValue; }
    void setXmlValue(XmlNodePtr node) { m_xmlValue = std::move(node); }
    const XmlNodePtr& getXmlPathValue() const { return m_xmlValue; }
    void setXmlPathValue(XmlNodePtr node) { m_xmlValue = std::move(node); }
    // A null image is "no image".
    const QImage& getImageValue() const { return m_imageValue; }
    // The text becomes a description of the image, or "null" for no image.
    void setImageValue(const QImage& image);

    // The raw text this value was last bound from as a parameter.
    const QString& getVariableName() const { return m_variableValue; }
    void setVariableValue(const QString& text) { m_variableValue = text; }

private:
    QString m_value;
    int m_type = _STRING;
    std::shared_ptr<NorvikWorkflowAction> m_actionValue;
    std::weak_ptr<NorvikWorkflowAction> m_weakActionValue;
    std::shared_ptr<NorvikDataSource> m_dataSourceValue;
    std::shared_ptr<NorvikDataSourceRow> m_dataSourceRowValue;
    std::shared_ptr<void> m_objectValue;
    XmlNodePtr m_xmlValue;
    QImage m_imageValue;
    QString m_variableValue;
};
