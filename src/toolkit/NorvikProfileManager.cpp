/*
 * Holds the profile list of the process. getInstance creates the manager on its first call and
 * loads the list once, from the resource named by s_fileName. findProfile scans that list in
 * order. profilesFromText turns each child of the XML root into an element tree. resetForTesting
 * drops the manager, so the next getInstance reads the file again.
 */
#include "toolkit/NorvikProfileManager.h"

#include "engine/NorvikXMLUtils.h"
#include "foundation/SoftManager.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PlatformPaths.h"

NorvikProfileManager& NorvikProfileManager::getInstance()
{
    if (!s_instance) {
        s_instance.reset(new NorvikProfileManager);
        // Loading happens only here and in an explicit loadFromFile call. A file name set after
        // the first getInstance takes effect only after one of those calls, or after
        // resetForTesting.
        s_instance->loadFromFile();
    }
    return *s_instance;
}

void NorvikProfileManager::resetForTesting()
{
    s_instance.reset();
    s_fileName = kDefaultFileName;
}

QList<NorvikProfileElementPtr> NorvikProfileManager::profilesFromText(const QString& text)
{
    QList<NorvikProfileElementPtr> profiles;
    const XmlNodePtr root = NorvikXMLUtils::parseXMLFromString(text);
    if (!root)
        return profiles;
    for (const XmlNodePtr& child : root->children())
        profiles.append(NorvikProfileElement::init(*child));
    return profiles;
}

void NorvikProfileManager::loadFromFile()
{
    QString text;
    // The file is read only when the name is bare and an "x" resource for it exists. Otherwise
    // text stays null and the list ends up empty.
    if (ZeltoUtils::isSingleFileName(s_fileName)
        && !PlatformPaths::instance().pathForResource(s_fileName, QStringLiteral("x")).isNull())
        text = SoftManager::readEncodedPath(s_fileName);
    // The list is replaced whole. Elements that other code already holds stay alive through their
    // shared pointers.
    _ProfilesList = profilesFromText(text);
}

NorvikProfileElementPtr NorvikProfileManager::findProfile(const QString& name) const
{
    if (name.isNull())
        return nullptr;
    for (const NorvikProfileElementPtr& profile : _ProfilesList) {
        // With duplicate names, the first profile in file order wins.
        if (!profile->getName().isNull() && profile->getName() == name)
            return profile;
    }
    return nullptr;
}
