#pragma once
// The modeless "Connection Status" dialog shown during the search and the
// scan: a fixed text, the current attempt or query, and a Cancel button that
// calls back (the core's abort flag). It lives while the exchange runs; the
// exchange hands it its clicks through the one message each reply read
// dispatches.

#include <QDialog>

#include <functional>
#include <string_view>

class QLabel;
class QPushButton;

namespace velmora {

class ConnectionStatusDialog final : public QDialog {
public:
    ConnectionStatusDialog(std::function<void()> onCancel, QWidget* parent = nullptr);

    void SetAttempt(std::string_view text);
    QString Attempt() const;
    QPushButton* CancelButton() const { return m_pCancel; }
    // Escape and the close box act as Cancel; the dialog stays until the
    // exchange ends.
    void reject() override;

private:
    std::function<void()> m_onCancel;
    QLabel* m_pAttempt = nullptr;
    QPushButton* m_pCancel = nullptr;
};

}  // namespace velmora
