#include "textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <algorithm>
#include <vector>

namespace zel {

namespace {

// The application's style, but a box's background and frame (its panel) are
// drawn by that style once for each size, state and palette and then copied.
// A box that shows a new time each second is repainted whole; drawing the
// style's smoothed, rounded outline costs more than its text and all the rest
// of the repaint together. The text, the selection and the cursor are drawn
// as ever.
class CachedPanelStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // Shared by all the boxes; none when the application's style cannot be
    // made again by its name (the boxes then keep that style itself).
    static QStyle* instance() {
        static QPointer<QStyle> shared = [] {
            QStyle* base = QStyleFactory::create(QApplication::style()->name());
            if (!base) return QPointer<QStyle>();
            auto* style = new CachedPanelStyle(base);
            style->setParent(qApp);
            return QPointer<QStyle>(style);
        }();
        return shared;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const Key key{
            option->rect.size(),        uint(option->state),
            option->palette.cacheKey(), painter->device()->devicePixelRatio(),
            int(option->direction),     frame->lineWidth,
            frame->midLineWidth,        uint(frame->features) | uint(frame->frameShape) << 8};
        auto it = std::find_if(panels_.begin(), panels_.end(),
                               [&](const Panel& p) { return p.key == key; });
        if (it == panels_.end()) {
            // A few boxes in a few colours and states: the oldest goes.
            if (panels_.size() >= kPanels) panels_.erase(panels_.begin());
            panels_.push_back({key, drawn(*frame, key.ratio, widget)});
            it = std::prev(panels_.end());
        }
        const QPixmap& panel = it->pixmap;
        painter->drawPixmap(option->rect.topLeft(), panel);
    }

private:
    // What the style's drawing depends on.
    struct Key {
        QSize size;
        uint state;
        qint64 palette;
        qreal ratio;
        int direction, lineWidth, midLineWidth;
        uint features;
        bool operator==(const Key&) const = default;
    };
    struct Panel {
        Key key;
        QPixmap pixmap;
    };
    static constexpr std::size_t kPanels = 32;

    QPixmap drawn(const QStyleOptionFrame& frame, qreal ratio, const QWidget* widget) const {
        QPixmap panel((QSizeF(frame.rect.size()) * ratio).toSize());
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        QStyleOptionFrame at = frame;
        at.rect.moveTopLeft(QPoint());
        QPainter p(&panel);
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &at, &p, widget);
        return panel;
    }

    mutable std::vector<Panel> panels_;
};

} // namespace

int characterCode(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() != 1) return 0;
    const int code = text[0].unicode();
    return code == 127 ? 0 : code;
}

QFont timeFont(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    if (QStyle* style = CachedPanelStyle::instance()) setStyle(style);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!hasFocus()) {
            keptStart_ = 0;
            keptLength_ = 0;
        }
    });
}

int TextBox::selStart() const {
    if (hasFocus()) return hasSelectedText() ? int(selectionStart()) : cursorPosition();
    return keptStart_;
}

int TextBox::selLength() const {
    if (hasFocus()) return hasSelectedText() ? int(selectedText().size()) : 0;
    return keptLength_;
}

void TextBox::setSel(int start, int length) {
    const int size = int(text().size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    keptStart_ = start;
    keptLength_ = length;
    if (length > 0)
        setSelection(start, length);
    else {
        deselect();
        setCursorPosition(start);
    }
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const int code = characterCode(event);
    if (code == 0 || !onKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int key = code;
    onKeyPress(key);
    if (key == 0) {
        event->accept();
        return;
    }
    if (key == code) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler changed the key: the box receives the new character.
    if (key >= 32) {
        insert(QString(QChar(key)));
        event->accept();
        return;
    }
    QKeyEvent changed(event->type(), key == 13 ? Qt::Key_Return : Qt::Key_unknown,
                      event->modifiers(), QString(QChar(key)));
    QLineEdit::keyPressEvent(&changed);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TextBox::focusInEvent(QFocusEvent* event) {
    const int start = keptStart_, length = keptLength_;
    QLineEdit::focusInEvent(event);
    // Back in the box by code or by the keyboard, the kept selection shows again
    // (and Qt's select-all on Tab is undone: the box selects only what it kept).
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason)
        setSel(start, length);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    // The focus has already moved on (hasFocus() is false here): keep what the
    // widget itself shows, not the selection kept from an earlier visit.
    keptStart_ = hasSelectedText() ? int(selectionStart()) : cursorPosition();
    keptLength_ = hasSelectedText() ? int(selectedText().size()) : 0;
    QLineEdit::focusOutEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    // The clipboard is another program, asked again at each read, and its
    // owner may answer once and go. Qt's menu reads the text to enable its
    // paste, and that paste reads it again: it would bring nothing, and only
    // erase the selection. So the text is read once, here, and the menu's
    // paste brings that copy in. (Qt's own read comes after this one.)
    const QString offered = isReadOnly() ? QString() : QGuiApplication::clipboard()->text();
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // The paste is the entry Qt wired to paste(), whatever its words.
        if (!disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) &&
            !disconnect(action, &QAction::triggered, this, &QLineEdit::paste))
            continue;
        action->setEnabled(!offered.isEmpty());
        connect(action, &QAction::triggered, this, [this, offered] { pasteText(offered); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::pasteText(const QString& text) {
    // As the paste keys do: over the selection, one step to undo of its own.
    newUndoStep();
    insert(text);
    newUndoStep();
}

void TextBox::newUndoStep() {
    // The line edit begins a new step to undo when its cursor moves: moved
    // away and back, it is where it was, selection and all.
    const int size = int(text().size());
    if (size == 0) return;
    const int cursor = cursorPosition();
    const int start = int(selectionStart()); // -1 without a selection
    const int length = int(selectedText().size());
    setCursorPosition(cursor == 0 ? size : 0);
    if (start < 0)
        setCursorPosition(cursor);
    else if (cursor == start)
        setSelection(start + length, -length);
    else
        setSelection(start, length);
}

// What another program offers (the clipboard, the selection, a drop) is
// fetched from it again at each look at the data, and its owner may answer
// once and go, or offer something else by then. So the text is read once,
// here, and that copy is what comes in: the data is not handed on to Qt,
// which would ask again, get nothing, and crash on the empty answer.
void PasteArea::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly()) return;
    const QString text = source->text();
    if (text.isEmpty()) return; // nothing offered: the area stays as it was
    if (text.size() > kLimit) {
        if (onRefused) onRefused();
        return;
    }
    // At the cursor, over the selection, as one step to undo; the line breaks
    // (CR LF, LF or CR) become the area's own.
    insertPlainText(text);
    ensureCursorVisible();
}

// Whether text is on offer, from the list of formats alone: the menu's paste
// and a drag over the area do not take the text itself, which the paste
// reads once.
bool PasteArea::canInsertFromMimeData(const QMimeData* source) const {
    return source && !isReadOnly() && source->hasText();
}

} // namespace zel
