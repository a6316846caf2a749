// A small touch-widget layer of our own for the companion: an application
// object, a portrait window showing one page, painted buttons and button
// groups, labels, text editors, a busy indicator, dialogs, message boxes and
// popup lists, all as graphics items of one scene. It offers only what the
// companion uses.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringListModel>

class QTimer;
class QTextEdit;
class QLineEdit;
class QGraphicsScene;

class TwApplication : public QApplication {
    Q_OBJECT
public:
    TwApplication(int& argc, char** argv, const QString& appIdentifier = QString(), const QString& appService = QString());
};

class TwApplicationPage;

// What a page or dialog does once dismissed.
enum TwDeletionPolicy { KeepWhenDone, DestroyWhenDone };

// The portrait window: one scene of 480 by 854 with a 40-pixel status strip
// above the page area.
class TwApplicationWindow : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 854;
    static constexpr int kStatusBar = 40;

    explicit TwApplicationWindow(QWidget* parent = nullptr);
    void setPortraitOrientation();
    void setOrientationLocked(bool locked);
    bool isPortrait() const { return m_portrait; }
    bool orientationLocked() const { return m_locked; }
    // Puts a page into the page area.
    void showPage(TwApplicationPage* page);
    // Puts a dialog over everything.
    void showOverlay(QGraphicsWidget* item);
    TwApplicationPage* currentPage() const { return m_page; }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QGraphicsScene* m_scene;
    TwApplicationPage* m_page = nullptr;
    bool m_portrait = false;
    bool m_locked = false;
};

// The window the companion runs in (one per process).
TwApplicationWindow* twWindow();

namespace TwSceneWindow {
void appear(QGraphicsWidget* item, TwApplicationWindow* window, TwDeletionPolicy policy);
}

class QGestureEvent;

class TwWidget : public QGraphicsWidget {
    Q_OBJECT
public:
    explicit TwWidget(QGraphicsItem* parent = nullptr) : QGraphicsWidget(parent) {}

protected:
    // Gesture events go to gestureEvent; everything else to the base.
    bool event(QEvent* event) override;
    // A widget that does nothing with a gesture leaves each one unaccepted,
    // so that it goes on to the widget's parent.
    virtual void gestureEvent(QGestureEvent* event);
};

class TwApplicationPage : public TwWidget {
    Q_OBJECT
public:
    explicit TwApplicationPage(QGraphicsItem* parent = nullptr);
    void setPannable(bool pannable) { m_pannable = pannable; }
    bool isPannable() const { return m_pannable; }
    TwWidget* centralWidget() const { return m_central; }

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;

private:
    TwWidget* m_central;
    bool m_pannable = true;
};

class TwButtonModel;

// A button: pressed while held, clicked on a release inside it.
class TwButton : public TwWidget {
    Q_OBJECT
public:
    enum ViewType { defaultType, iconType };
    explicit TwButton(QGraphicsItem* parent = nullptr, TwButtonModel* model = nullptr);
    TwButton(const QString& text, QGraphicsItem* parent = nullptr);
    void setText(const QString& text) { m_text = text; update(); }
    QString text() const { return m_text; }
    void setCheckable(bool on) { m_checkable = on; }
    bool isCheckable() const { return m_checkable; }
    void setChecked(bool on);
    bool isChecked() const { return m_checked; }
    bool isDown() const { return m_down; }
    void setViewType(ViewType type) { m_viewType = type; }
    ViewType viewType() const { return m_viewType; }
    void click();
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void pressed();
    void released();
    void clicked();
    void toggled(bool checked);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QString m_text;
    bool m_checkable = false;
    bool m_checked = false;
    bool m_down = false;
    ViewType m_viewType = defaultType;
};

class TwButtonGroup : public QObject {
    Q_OBJECT
public:
    explicit TwButtonGroup(QObject* parent = nullptr) : QObject(parent) {}
    void addButton(TwButton* button, int id = -1);
    void removeButton(TwButton* button);
    TwButton* button(int id) const;
    QList<TwButton*> buttons() const { return m_buttons; }
    void setExclusive(bool on) { m_exclusive = on; }

signals:
    void buttonClicked(int id);
    void buttonClicked(TwButton* button);

private:
    void onClicked(TwButton* button);
    QList<TwButton*> m_buttons;
    QHash<TwButton*, int> m_ids;
    bool m_exclusive = true;
};

class TwLabel : public TwWidget {
    Q_OBJECT
public:
    explicit TwLabel(const QString& text = QString(), QGraphicsItem* parent = nullptr);
    void setText(const QString& text) { m_text = text; update(); }
    QString text() const { return m_text; }
    void setColor(const QColor& c) { m_color = c; update(); }
    QColor color() const { return m_color; }
    void setFont(const QFont& f) { m_font = f; update(); }
    void setAlignment(Qt::Alignment a) { m_align = a; update(); }
    void setWordWrap(bool on) { m_wrap = on; update(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_text;
    QColor m_color = Qt::black;
    QFont m_font;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wrap = false;
};

// A text editor, one or several lines.
class TwTextEdit : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    enum LineMode { SingleLine, MultiLine };
    enum ContentType { FreeText, EmailContent };
    explicit TwTextEdit(LineMode mode = MultiLine, const QString& text = QString(), QGraphicsItem* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    void clear() { setText(QString()); }
    void setContentType(ContentType type);

private:
    QTextEdit* m_multi = nullptr;
    QLineEdit* m_single = nullptr;
};

class TwProgressIndicator : public TwWidget {
    Q_OBJECT
public:
    explicit TwProgressIndicator(QGraphicsItem* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QTimer* m_timer;
    int m_step = 0;
};

namespace TwInputMethodState {
// Takes the keyboard focus from the editors.
void closeSoftwareInputPanel();
}

// A dialog over the whole window: a title, a central widget and an OK button.
class TwDialog : public TwWidget {
    Q_OBJECT
public:
    enum DialogCode { Rejected = 0, Accepted = 1 };
    explicit TwDialog(const QString& title = QString(), QGraphicsItem* parent = nullptr);
    void setCentralWidget(QGraphicsWidget* widget);
    QGraphicsWidget* centralWidget() const { return m_central; }
    void setTitle(const QString& title) { m_title = title; update(); }
    QString title() const { return m_title; }
    void appear(TwDeletionPolicy policy = KeepWhenDone);
    bool isShown() const { return m_shown; }
    virtual void done(int result);
    void accept() { done(Accepted); }
    void reject() { done(Rejected); }
    TwButton* okButton() const { return m_ok; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Every dialog shown now, newest last (for the program's own checks).
    static QList<TwDialog*> shownDialogs();

signals:
    void finished(int result);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void layoutContents();

    QGraphicsWidget* m_central = nullptr;
    TwButton* m_ok;
    QString m_title;
    TwDeletionPolicy m_policy = KeepWhenDone;
    bool m_shown = false;
};

class TwMessageBox : public TwDialog {
    Q_OBJECT
public:
    explicit TwMessageBox(const QString& text, QGraphicsItem* parent = nullptr);
    QString text() const { return m_label->text(); }

private:
    TwLabel* m_label;
};

// A list of choices over the window; a tap on an item reports it.
class TwPopupList : public TwDialog {
    Q_OBJECT
public:
    explicit TwPopupList(QGraphicsItem* parent = nullptr);
    void setItemModel(QStringListModel* model);
    QStringListModel* itemModel() const { return m_model; }
    // Chooses the row as a tap on it would.
    void choose(int row);

signals:
    void clicked(const QModelIndex& index);

protected:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF rowRect(int row) const;
    QPointer<QStringListModel> m_model;
};

// A pannable area holding one widget.
class TwPannableViewport : public TwWidget {
    Q_OBJECT
public:
    explicit TwPannableViewport(QGraphicsItem* parent = nullptr);
    void setWidget(QGraphicsWidget* widget);
    QGraphicsWidget* widget() const { return m_widget; }

private:
    QGraphicsWidget* m_widget = nullptr;
};
