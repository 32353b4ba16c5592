// The "multiContentPage", "search" and "textPage" page: a scrolling article of
// right-to-left text blocks and pictures, stacked top to bottom in the order
// the page element's `content` child lists them. Consecutive text parts run
// together into one block until a paragraph break, a picture or the end; a
// picture is centred, at its natural size or at the width the element asks for.
//
// The layout runs once, when the view loads; its running values (next top,
// padding, natural width of the last unsized picture) start afresh each time.
#pragma once

#include "pages/Portlet2.h"

#include <QImage>
#include <QString>

class UIScrollView;

class NorvikMultiContentPage : public Portlet2 {
    Q_OBJECT
public:
    static inline const QString ALIGN_RIGHT = QStringLiteral("right");
    static inline const QString ALIGN_CENTER = QStringLiteral("center");
    static inline const QString ALIGN_LEFT = QStringLiteral("left");
    static constexpr int kTextFontSize = 22;
    static constexpr int kPicturePadding = 15;

    explicit NorvikMultiContentPage(NorvikPageHolderBase* holder) : Portlet2(holder) {}

    void readPageAttributes() override;
    void commandAction(const CommandPtr& command) override { runHolderCommand(command); }

    // Kept for the page; nothing lays text out by it.
    bool isJustified() const { return m_isJustified; }

    // The `src` of the picture child for this screen's scale: the empty text
    // for a scale without one, null when that child is missing.
    QString getImagePath(const XmlNode& imageElement) const;
    QString getImgWidth(const XmlNode& imageElement) const;

    // Each places one block at the running top and moves the top below it.
    void addTextToContent(const QString& text, const QString& alignment);
    void addImageToContent(const QString& reference, const QString& widthText);

protected:
    void viewDidLoad() override;

private:
    void initTextContent();
    // The picture a reference names: a "$" image variable or a shipped picture.
    QImage pictureFor(const QString& reference) const;
    void placePicture(const QImage& picture, const QRectF& frame);

    bool m_isJustified = true;
    UIScrollView* m_rootView = nullptr;
    int m_top = 0;
    int m_padding = kPicturePadding;
    int m_realwidth = 0;
};
