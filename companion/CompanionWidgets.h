// The companion's own widgets: the image cache, the two painted button
// kinds, the fixed-rectangle layout and the web view that scrolls by
// dragging with a kinetic run-out.
#pragma once

#include <QFont>
#include <QGraphicsWebView>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QRectF>

#include "companion/TwFramework.h"

class QTimer;

// Loads the 30 button images once, from the compiled-in resources.
class ResManager {
public:
    static constexpr int kImageCount = 30;
    static ResManager* getInstance();
    static void deleteInstance();
    // Null for an index outside 0 to 29; image 21 has no resource and gives
    // an image without pixels.
    QImage* loadImage(int i);
    ~ResManager();

private:
    ResManager() = default;
    static ResManager* m_staticInst;
    QImage* m_images[kImageCount] = {};
};

extern const char k_imgName[ResManager::kImageCount][20];

// A top bar button painted from two images, with an optional caption.
class SelectButton : public TwButton {
    Q_OBJECT
public:
    SelectButton(int normalImage, int pressedImage, int captionKind, QGraphicsItem* parent = nullptr,
                 TwButtonModel* model = nullptr);
    void setBackgroundImage(int normalImage, int pressedImage);
    int normalImage() const { return m_normalImage; }
    int pressedImage() const { return m_pressedImage; }
    int captionKind() const { return m_captionKind; }
    // The caption drawn for the current language (empty: none).
    QString caption() const;
    // Bold, 13 pixels, in the narrow cut of the family so that every
    // language's caption fits the button.
    static QFont captionFont();
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    int m_normalImage;
    int m_pressedImage;
    int m_captionKind;
};

// A bottom bar toggle: background, icon, count badge and caption.
class ToggleButton : public TwButton {
    Q_OBJECT
public:
    explicit ToggleButton(int iconImage, QGraphicsItem* parent = nullptr, TwButtonModel* model = nullptr);
    int m_iconImage;
    int m_count = 0;

    // Where an image of this size is drawn so that its centre lies at (45, 35).
    static QPoint centredAt(const QSize& size);
    // The badge's rectangle for a badge image of this width.
    static QRect badgeRect(int badgeWidth);
    // The caption for the icon in the current language (empty: none).
    QString caption() const;
    // Bold, 14 pixels, narrow cut like the top bar's.
    static QFont captionFont();
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// Places every item at its own fixed rectangle and never moves it again.
class TwLayout;
class TwAbstractLayoutPolicy {
public:
    explicit TwAbstractLayoutPolicy(TwLayout* layout) : m_layout(layout) {}
    virtual ~TwAbstractLayoutPolicy() = default;
    int count() const { return m_items.size(); }
    QGraphicsLayoutItem* itemAt(int i) const { return m_items.value(i); }
    void addItem(QGraphicsLayoutItem* item) { m_items.append(item); }
    void setItemGeometry(int i, const QRectF& rect);
    QRectF itemGeometry(int i) const { return m_rects.value(i); }
    void setContentsMargins(qreal l, qreal t, qreal r, qreal b) { m_margins = {l, t, r, b}; }
    virtual void relayout() = 0;
    virtual QSizeF sizeHint(Qt::SizeHint which, const QSizeF& constraint = QSizeF()) const = 0;

protected:
    TwLayout* m_layout;
    QList<QGraphicsLayoutItem*> m_items;
    QList<QRectF> m_rects;
    struct Margins {
        qreal left = 0, top = 0, right = 0, bottom = 0;
    } m_margins;
};

class TwLayout {
public:
    explicit TwLayout(QGraphicsWidget* owner) : m_owner(owner) {}
    void setPolicy(TwAbstractLayoutPolicy* policy) { m_policy = policy; }
    TwAbstractLayoutPolicy* policy() const { return m_policy; }
    QGraphicsWidget* owner() const { return m_owner; }

private:
    QGraphicsWidget* m_owner;
    TwAbstractLayoutPolicy* m_policy = nullptr;
};

class MyLayoutPolicy : public TwAbstractLayoutPolicy {
public:
    explicit MyLayoutPolicy(TwLayout* layout) : TwAbstractLayoutPolicy(layout) {}
    void addItemAtGeometry(QGraphicsLayoutItem* item, const QRectF& rect);
    void relayout() override {}
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF& constraint = QSizeF()) const override;
};

// The drag and run-out rules of the web view, apart from any widget.
struct KineticDrag {
    bool isDrag = false;
    int dx = 0, dy = 0;
    int accel_x = 0, accel_y = 0;
    int last_x = -999, last_y = -999;
    int scrollCount = 0;
    bool running = false;

    void press(int x, int y);
    // True when the move scrolls the page, by (scrollX, scrollY).
    bool move(int x, int y, int& scrollX, int& scrollY);
    // True when the release ends a drag (the run-out starts, no click).
    bool release();
    // One run-out tick: the page scrolls by (scrollX, scrollY); false once the
    // run-out has stopped.
    bool tick(int& scrollX, int& scrollY);
};

class MyQWebView : public QGraphicsWebView {
    Q_OBJECT
public:
    MyQWebView();
    bool m_interactive = true;
    const KineticDrag& drag() const { return m_drag; }
    void back();

public slots:
    void updateScroll();

protected:
    bool sceneEvent(QEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    KineticDrag m_drag;
    QTimer* timer;
};
