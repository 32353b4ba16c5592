/*
 * Stores a row item's icon path, either dropping one leading slash or clearing the loaded picture.
 */
#include "toolkit/RowItemFields.h"

void RowItemFields::setIconPath(const QString& path)
{
    m_iconPath = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
}

void RowItemFields::setIcon(const QString& path)
{
    m_iconPath = path;
    m_iconImg = QImage();
}
