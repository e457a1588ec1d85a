#pragma once
// Small pieces the dialogs are built of. Every control's object name is its
// resource identifier (a number) or, where it has none, its label, so tests
// and support scripts find it with findChild.

#include <QDialog>
#include <QWidget>

#include <functional>
#include <string_view>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace velmora {

QString Q(std::string_view text);
QString IdName(int id);

// A pair of arrow buttons (up above down) named by its identifier; the
// buttons are named "up" and "down". Clicking one calls the handler.
class ArrowPair : public QWidget {
public:
    enum class Direction { Up, Down };
    ArrowPair(int id, QWidget* parent);
    void SetHandler(std::function<void(Direction)> handler) { m_handler = std::move(handler); }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

private:
    std::function<void(Direction)> m_handler;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

QCheckBox* MakeCheckBox(std::string_view label, int id, QWidget* parent);
QRadioButton* MakeRadio(std::string_view label, int id, QWidget* parent);
// A text control: sunken, with the identifier as its name.
QLabel* MakeValueText(int id, QWidget* parent, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
// A button named by its label ("OK", "Cancel", "Test", "Clear All").
QPushButton* MakeButton(std::string_view label, QWidget* parent);

// A label named by its identifier, or by its text when it has none (id 0).
QLabel* NamedLabel(std::string_view text, int id, QWidget* parent);
// A row of `grid` showing a label and its selectable value; the value is
// named after the label with " value" added.
void AddLabelValueRow(QGridLayout* grid, int row, std::string_view label, std::string_view value, QWidget* parent);
// A row of buttons at the right: "OK" (the default, accepts) and, when
// `cancel`, "Cancel" (rejects). `okLabel` names the first button.
QHBoxLayout* OkRow(QDialog* dialog, bool cancel, std::string_view okLabel = "OK");

// Sets a check box without calling its handlers.
void ShowChecked(QCheckBox* box, bool checked);

// A modeless dialog whose OK and Cancel (and the window's close box and
// Escape) do not hide it: they call the closing handler, and the owner
// destroys the dialog when the closing message comes back.
class ModelessDialog : public QDialog {
public:
    explicit ModelessDialog(QWidget* parent);
    void SetClosing(std::function<void()> closing) { m_closing = std::move(closing); }
    // OK or Cancel was pressed: the closing message is on its way.
    bool Closing() const { return m_Closing; }
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_closing;
    bool m_Closing = false;
};

}  // namespace velmora
