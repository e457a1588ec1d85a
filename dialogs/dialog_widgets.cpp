/*
 * Builds the small Qt controls the dialogs share, naming each by its numeric identifier or, where
 * it has none, by its label, so findChild can reach it. ArrowPair stacks two fixed-size arrow
 * buttons and forwards clicks to a handler that can be set after construction. The factory
 * functions and OkRow create widgets parented to the given widget or dialog, so Qt's object tree
 * deletes them. ModelessDialog routes done() and the close box to an owner-supplied closing
 * handler, so the dialog stays shown until the owner destroys it.
 */
#include "dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

// The length is passed explicitly because a string_view need not end in a null character.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString IdName(int id) { return QString::number(id); }

ArrowPair::ArrowPair(int id, QWidget* parent) : QWidget(parent) {
    setObjectName(IdName(id));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each button is a child of the pair and is added in creation order, so the up button sits
    // above the down one.
    const auto make = [this, layout](Qt::ArrowType type, const char* name, Direction direction) {
        auto* button = new QToolButton(this);
        button->setArrowType(type);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(18, 12);
        button->setAutoRepeat(false);
        // The handler is read at click time, so SetHandler may come after construction; with no
        // handler set, a click does nothing.
        connect(button, &QToolButton::clicked, this, [this, direction] {
            if (m_handler) m_handler(direction);
        });
        layout->addWidget(button);
        return button;
    };
    m_up = make(Qt::UpArrow, "up", Direction::Up);
    m_down = make(Qt::DownArrow, "down", Direction::Down);
}

QCheckBox* MakeCheckBox(std::string_view label, int id, QWidget* parent) {
    auto* box = new QCheckBox(Q(label), parent);
    box->setObjectName(IdName(id));
    return box;
}

QRadioButton* MakeRadio(std::string_view label, int id, QWidget* parent) {
    auto* button = new QRadioButton(Q(label), parent);
    button->setObjectName(IdName(id));
    return button;
}

QLabel* MakeValueText(int id, QWidget* parent, Qt::Alignment alignment) {
    auto* text = new QLabel(parent);
    text->setObjectName(IdName(id));
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    text->setAlignment(alignment);
    text->setMinimumWidth(56);
    return text;
}

QPushButton* MakeButton(std::string_view label, QWidget* parent) {
    auto* button = new QPushButton(Q(label), parent);
    button->setObjectName(Q(label));
    // With autoDefault off, a button does not become the default when it takes focus, so Enter
    // goes only to the button made default (OkRow's OK).
    button->setAutoDefault(false);
    return button;
}

void ShowChecked(QCheckBox* box, bool checked) {
    // The blocker suppresses the box's signals while it is set, so showing a model value does not
    // feed back into the handlers; signals resume when the blocker leaves scope.
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

ModelessDialog::ModelessDialog(QWidget* parent) : QDialog(parent) { setModal(false); }

// The result is recorded before the guard, so a repeated OK or Cancel still updates result(), but
// only the first call acts. With a closing handler the dialog is not hidden; without one it falls
// back to QDialog::done. m_Closing is never reset.
void ModelessDialog::done(int result) {
    setResult(result);
    if (m_Closing) return;
    m_Closing = true;
    if (m_closing) {
        m_closing();
    } else {
        QDialog::done(result);
    }
}

void ModelessDialog::closeEvent(QCloseEvent* event) {
    // The close box works as Cancel; the owner destroys the dialog.
    if (m_closing) {
        // Ignoring the event keeps the window open; done(Rejected) then takes the same one-shot
        // path as Cancel.
        event->ignore();
        done(QDialog::Rejected);
        return;
    }
    QDialog::closeEvent(event);
}

QLabel* NamedLabel(std::string_view text, int id, QWidget* parent) {
    auto* label = new QLabel(Q(text), parent);
    // Id 0 means no identifier: NamedLabel("Port", 0, p) is named "Port", while NamedLabel("Port",
    // 12, p) is named "12".
    label->setObjectName(id != 0 ? IdName(id) : Q(text));
    return label;
}

void AddLabelValueRow(QGridLayout* grid, int row, std::string_view label, std::string_view value, QWidget* parent) {
    grid->addWidget(NamedLabel(label, 0, parent), row, 0);
    QLabel* text = NamedLabel(value, 0, parent);
    // NamedLabel named the value by its own text; it is renamed after its label instead, e.g.
    // label "Baud" gives "Baud value".
    text->setObjectName(Q(label) + QStringLiteral(" value"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(text, row, 1);
}

QHBoxLayout* OkRow(QDialog* dialog, bool cancel, std::string_view okLabel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = MakeButton(okLabel, dialog);
    // OK is the default so that Enter accepts. The layout is returned without a parent, and the
    // caller adds it to the dialog's layout.
    ok->setDefault(true);
    row->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    if (cancel) {
        QPushButton* button = MakeButton("Cancel", dialog);
        row->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return row;
}

}  // namespace velmora
