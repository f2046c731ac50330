/*
 * Builds the Qt widget for a control and keeps it in step with the state it is given. State comes
 * in through Show, which applies what the kinds share and leaves the rest to each kind's
 * ShowContent. What the user does goes out through the listener. Signals are blocked while content
 * is applied, so a listener is not told of changes that it caused itself. The listener is held by
 * reference and has to outlive the control.
 */
#include "platform/display/qt_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/display/conversions.h"

namespace marquent::display {
namespace {

// A widget that reports its focus. Subclasses show the part of the state that their kind has.
template <typename Widget>
class QtControl : public Widget, public Control {
public:
    QtControl(QWidget& parent, ControlListener& listener) : Widget(&parent), m_listener(listener) {
        // Without tracking, Qt delivers moves only while a button is held down.
        this->setMouseTracking(true);
    }

    // Visibility comes last, so that a control appears with its place, content and enabled state
    // already set.
    void Show(const ControlState& state) final {
        this->setFont(ToQt(state.font));
        this->setGeometry(ToQt(state.box));
        {
            // setCurrentIndex and setSelected emit the same signals for code as for the user;
            // unblocked, a Show would come back to the listener as OnSelected.
            const QSignalBlocker onlyTheUserIsReported(this);
            ShowContent(state);
        }
        this->setEnabled(state.enabled);
        this->setVisible(state.visible);
    }
    void Focus() final { this->setFocus(); }
    void SelectAllText() override {}

protected:
    virtual void ShowContent(const ControlState& state) = 0;
    ControlListener& Listener() { return m_listener; }

    bool event(QEvent* event) override {
        const bool isFocus = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
        // Opening a popup, such as a combo box's own list, moves the focus only for a while, so
        // neither the loss nor the return counts. Testing isFocus first is what makes the cast
        // valid.
        if (isFocus && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_listener.OnFocus(event->type() == QEvent::FocusIn);
        return Widget::event(event);
    }

private:
    ControlListener& m_listener;
};

QStringList ItemsOf(const ControlState& state) {
    QStringList items;
    for (const std::string& item : state.items)
        items.append(ToQt(item));
    return items;
}

class TextControl final : public QtControl<QLabel> {
public:
    using QtControl::QtControl;

private:
    void ShowContent(const ControlState& state) override {
        // Shows text such as "<b>" as it stands; by default Qt would guess whether it is markup.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(ToQt(state.text));
    }
};

// A label's "&" key leads to the control after it, which is made later.
class LabelControl final : public QtControl<QLabel> {
public:
    LabelControl(QWidget& parent, ControlListener& listener) : QtControl(parent, listener) {
        setTextFormat(Qt::PlainText);
    }

private:
    void ShowContent(const ControlState& state) override { setText(ToQt(state.text)); }

    void showEvent(QShowEvent* event) override {
        // Looked up at each show because the next sibling does not exist when the label is made.
        // The label at index 3 takes the child at index 4; for the last child, value() gives null
        // and the label has no buddy. This relies on the children staying in the order of their
        // creation, which raise() or lower() on a control would change.
        const QObjectList& siblings = parent()->children();
        setBuddy(qobject_cast<QWidget*>(siblings.value(siblings.indexOf(this) + 1)));
        QLabel::showEvent(event);
    }
};

class GroupControl final : public QtControl<QGroupBox> {
public:
    using QtControl::QtControl;

private:
    void ShowContent(const ControlState& state) override { setTitle(ToQt(state.text)); }
};

template <typename Widget>
class ButtonControl final : public QtControl<Widget> {
public:
    ButtonControl(QWidget& parent, ControlListener& listener)
        : QtControl<Widget>(parent, listener) {
        // The graphics layer knows which radio buttons belong together.
        this->setAutoExclusive(false);
        // The click has already toggled a check box or radio button when this runs. The listener
        // gets no new value, and the next Show sets the mark to what the state says.
        QObject::connect(this, &Widget::clicked, [&listener] { listener.OnClicked(); });
    }

private:
    void ShowContent(const ControlState& state) override {
        this->setText(ToQt(state.text));
        // Does nothing to a push button, which is not checkable by default.
        this->setChecked(state.checked);
        if constexpr (std::is_same_v<Widget, QPushButton>) {
            // Qt turns this on by itself only inside a QDialog. With it, Enter clicks the button
            // that has the focus.
            this->setAutoDefault(true);
            this->setDefault(state.isDefault);
        }
    }
};

class EditControl final : public QtControl<QLineEdit> {
public:
    EditControl(QWidget& parent, ControlListener& listener) : QtControl(parent, listener) {
        connect(this, &QLineEdit::textEdited,
                [&listener](const QString& typed) { listener.OnEdited(typed.toStdString()); });
    }
    void SelectAllText() override { selectAll(); }

private:
    void ShowContent(const ControlState& state) override {
        setReadOnly(state.readOnly);
        // setText would move the cursor and drop the selection and undo history. If the user types
        // "12" and the state comes back as "12", the field is left alone; a different text is
        // shown from its beginning.
        if (const QString wanted = ToQt(state.text); wanted != text()) {
            setText(wanted);
            setCursorPosition(0);
        }
    }
};

class ComboControl final : public QtControl<QComboBox> {
public:
    ComboControl(QWidget& parent, ControlListener& listener) : QtControl(parent, listener) {
        connect(this, &QComboBox::currentIndexChanged,
                [&listener](int index) { listener.OnSelected({index}); });
    }

private:
    void ShowContent(const ControlState& state) override {
        // Items go in before the index, since clear() resets it and addItems() on an empty box
        // selects the first entry. A selection of {2} shows the third entry, an empty one shows
        // none.
        if (state.items != m_items) {
            m_items = state.items;
            clear();
            addItems(ItemsOf(state));
        }
        setCurrentIndex(state.selection.empty() ? -1 : state.selection.front());
    }

    void showPopup() override {
        // Comes before the list opens, so that items shown in reply are already in it.
        Listener().OnDropDown();
        QComboBox::showPopup();
    }

    std::vector<std::string> m_items;
};

class ListControl final : public QtControl<QListWidget> {
public:
    ListControl(QWidget& parent, ControlListener& listener) : QtControl(parent, listener) {
        setSelectionMode(MultiSelection);
        connect(this, &QListWidget::itemSelectionChanged,
                [this] { Listener().OnSelected(SelectedRows()); });
    }
    // The handler calls SelectedRows on this object, whose own part is gone once the QListWidget
    // base is being destroyed. No signal may reach it from there.
    ~ListControl() override { blockSignals(true); }

private:
    // Rows come out in ascending order, the order that ShowContent needs in a selection.
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int line = 0; line < count(); ++line) {
            if (item(line)->isSelected())
                rows.push_back(line);
        }
        return rows;
    }

    void ShowContent(const ControlState& state) override {
        if (state.items != m_items) {
            m_items = state.items;
            clear();
            addItems(ItemsOf(state));
        }
        // Sets every row either way, so rows that left the selection are cleared. The selection
        // must be ascending for the binary search: {1, 3} with four rows gives off, on, off, on.
        for (int line = 0; line < count(); ++line)
            item(line)->setSelected(std::ranges::binary_search(state.selection, line));
    }

    std::vector<std::string> m_items;
};

}  // namespace

// The caller owns the result, though it is also a Qt child of the parent, so it has to be
// destroyed before the parent. Null comes back only for a value that no case names.
std::unique_ptr<Control> MakeControl(QWidget& parent, ControlKind kind, ControlListener& listener) {
    switch (kind) {
    case ControlKind::Text:
        return std::make_unique<TextControl>(parent, listener);
    case ControlKind::Label:
        return std::make_unique<LabelControl>(parent, listener);
    case ControlKind::Group:
        return std::make_unique<GroupControl>(parent, listener);
    case ControlKind::Button:
        return std::make_unique<ButtonControl<QPushButton>>(parent, listener);
    case ControlKind::Check:
        return std::make_unique<ButtonControl<QCheckBox>>(parent, listener);
    case ControlKind::Radio:
        return std::make_unique<ButtonControl<QRadioButton>>(parent, listener);
    case ControlKind::Edit:
        return std::make_unique<EditControl>(parent, listener);
    case ControlKind::Combo:
        return std::make_unique<ComboControl>(parent, listener);
    case ControlKind::List:
        return std::make_unique<ListControl>(parent, listener);
    }
    return nullptr;
}

}  // namespace marquent::display
