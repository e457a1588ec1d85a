#pragma once
// The view's dialogs in the window: opens each on its menu command (one
// instance of each modeless dialog; the modal ones open over the window and
// return at once, their result handled when they finish), refreshes them
// after each exchange and each ping, closes them on their closing messages
// and places the control dialogs at their remembered rectangles, reopening
// at start what was open at the last exit.

#include "bathyra/core/bathyra_view.h"
#include "bathyra/core/control_dialogs.h"
#include "bathyra/core/hand_over.h"
#include "bathyra/dialogs/clock_dialogs.h"
#include "bathyra/dialogs/display_dialogs.h"
#include "bathyra/dialogs/setup_dialogs.h"

#include <QPointer>

#include <array>
#include <optional>

class QDialog;
class QWidget;

namespace velmora {

class EchoDisplay;

class ViewDialogs final : public DialogHooks, public CycleObserver {
public:
    ViewDialogs(QWidget* parent, Host& host);
    ~ViewDialogs() override;
    ViewDialogs(const ViewDialogs&) = delete;
    ViewDialogs& operator=(const ViewDialogs&) = delete;

    // Once the view and the echogram exist; Detach before they go.
    void Attach(CBathyraView& view, EchoDisplay& display);
    void Detach();

    // The dialog commands' state; none for other commands.
    std::optional<CommandState> StateOf(int commandId) const;
    // Carries out a dialog command; false for other commands.
    bool OnCommand(int commandId);

    // DialogHooks.
    void RefreshBlockADialogs() override;
    void RefreshMultiplexerDialogs() override;
    void DisplayActiveDialogs(bool hfMultiplexer, bool lfMultiplexer) override;
    void OnDialogClosed(int message) override;
    void CloseDialogs() override;
    void OpenDepthLogConfigure() override;
    // CycleObserver: the per-ping refresh.
    void OnPingProcessed(const CSounder& sounder) override;

    // The open dialogs (null when closed).
    QDialog* Control(ControlDialog dialog) const { return m_control[static_cast<std::size_t>(dialog)]; }
    ContrastDialog* Contrast() const { return m_contrast; }
    EventMarksDialog* EventMarks() const { return m_eventMarks; }
    PingerModeDialog* PingerMode() const { return m_pingerMode; }
    TrackingGateDialog* TrackingGate() const { return m_trackingGate; }
    IdentificationDialog* Identification() const { return m_identification; }
    // The modal dialog open now, if any.
    QDialog* Modal() const { return m_modal; }

private:
    void OpenControl(ControlDialog dialog);
    void OpenModal(QDialog* dialog, std::function<void(QDialog&)> accepted);
    void Exchange(ParameterBlock block);
    void Post(int message);
    void Warn(std::string_view text);
    static ScreenRect RectOf(const QDialog& dialog);
    static void Place(QDialog& dialog, const ScreenRect& rect);

    QWidget* m_parent;
    Host& m_host;
    CBathyraView* m_pView = nullptr;
    EchoDisplay* m_pDisplay = nullptr;
    std::array<QPointer<QDialog>, kControlDialogCount> m_control;
    QPointer<ContrastDialog> m_contrast;
    QPointer<EventMarksDialog> m_eventMarks;
    QPointer<PingerModeDialog> m_pingerMode;
    QPointer<TrackingGateDialog> m_trackingGate;
    QPointer<QDialog> m_modal;
    QPointer<IdentificationDialog> m_identification;
};

}  // namespace velmora
