// Turns design profiles into views. The class operations lay a profile out
// into a parent view (initAsProfileName) and apply a style to a view
// (setItemStyle); list and tree rows and the modal dialog use them directly.
// One ProfileMaker object per engine page builds that page's header and footer
// from the profiles its page element names.
#pragma once

#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/XmlNode.h"
#include "toolkit/NorvikProfileElement.h"
#include "toolkit/Portlet2Interface.h"

#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class LayoutParams;
class LinearLayoutView;
class NorvikStyle;
class NorvikWorkflowEngine;
class QImage;
class UIView;
class ZeltoLinearLayout;

class ProfileMaker {
public:
    // The content scroll view below a header is this many points high (times the tablet scale).
    static constexpr int kContentHeight = 333;

    // Lays `element` out for `page` within pw x ph, adds the layout to `parent`
    // and gives `parent` the layout's height. `index` goes to leaves that select
    // rows. The count and listener of the original signature are not used.
    static ZeltoLinearLayout* initAsProfileName(UIView* parent, NorvikProfileElement& element, int pw, int ph, int n,
        const NorvikScopePtr& scope, Portlet2Interface* page, int index, void* listener = nullptr);
    // Applies a style to `params` and, by the view's exact class, to the view.
    static void setItemStyle(int pw, int ph, UIView* view, LayoutParams& params, const NorvikStyle* style);
    static void setTextViewStyles(UIView*, const NorvikStyle*) {}
    // Lays one element out as a titled button on an image view, added to a
    // platform linear layout that then runs horizontally. Nothing in the app
    // calls it; profiles are laid out by initAsProfileName.
    static void initSimpleElement(LinearLayoutView* parent, NorvikProfileElement& element, int pw, int ph, int count,
        const NorvikScopePtr& scope, Portlet2Interface* page, int index, void* listener = nullptr);
    static void menuActions() {}

    // A shipped image by name (the name as given, else with ".png"); null when none.
    static QImage bundleImage(const QString& name);
    // A style's background image: "!" names a Base64 text file in the
    // downloads folder, anything else a shipped image.
    static QImage styleImage(const QString& name);

    // The page host's view frame, which the header compares the page with. The
    // portal registers it at start-up; until then the page is taken as the host.
    static void setPageHostFrameProvider(std::function<QRectF()> provider) { s_hostFrame = std::move(provider); }

    // The header and footer of one page.
    ProfileMaker(std::shared_ptr<NorvikWorkflowEngine> engine, XmlNodePtr pageNode, NorvikScopePtr scope);

    // The raw page attribute, or the text of the scope variable it names.
    QString getAttributeValue(const QString& name) const;
    bool headerProfileEmpty() const { return headerProfile.isEmpty(); }
    // Builds the header and then the footer; a page without a header profile gets neither.
    void renderProfiles(Portlet2Interface* page);
    void renderHeader();
    void renderfooter();

    const QString& getHeaderProfile() const { return headerProfile; }
    const QString& getFooterProfile() const { return footerProfile_; }
    Portlet2Interface* getPage() const { return page.data(); }

private:
    QString headerProfile;
    QString footerProfile_;
    QPointer<Portlet2Interface> page;
    std::shared_ptr<NorvikWorkflowEngine> engine;
    XmlNodePtr xmlPage;
    NorvikScopePtr fromLocalVariableProvidor;

    static inline std::function<QRectF()> s_hostFrame;
};
