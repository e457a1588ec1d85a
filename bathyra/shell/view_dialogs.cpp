/*
 * Opens, refreshes and closes the dialogs of a Bathyra view while the view is attached. OnCommand
 * routes a menu command to a control dialog, to a modeless dialog kept in a QPointer, or to a
 * modal dialog opened through OpenModal. Modeless dialogs report OK or Cancel by posting a closing
 * message, and OnDialogClosed deletes the dialog when that arrives; a dialog reopened before then
 * is deleted and replaced at once, so each slot holds at most one live dialog. Parameter changes
 * go back to the sounder as exchange messages for block A or B.
 */
#include "bathyra/shell/view_dialogs.h"

#include "bathyra/app/echo_display.h"
#include "bathyra/core/command_ids.h"
#include "bathyra/core/dialog_commands.h"
#include "bathyra/core/view_messages.h"
#include "bathyra/dialogs/display_dialogs.h"
#include "bathyra/dialogs/serial_dialogs.h"
#include "bathyra/dialogs/setup_dialogs.h"
#include "bathyra/dialogs/sounder_control_dialog.h"
#include "bathyra/shell/host_description.h"

#include <QDialog>

namespace velmora {

namespace {

// A modeless dialog whose OK or Cancel was pressed; its closing message is on its way.
bool IsClosing(const QDialog* dialog) {
    // False for null and for any dialog that is not a ModelessDialog.
    const auto* modeless = dynamic_cast<const ModelessDialog*>(dialog);
    return modeless && modeless->Closing();
}

}  // namespace

ViewDialogs::ViewDialogs(QWidget* parent, Host& host) : m_parent(parent), m_host(host) {}

ViewDialogs::~ViewDialogs() { Detach(); }

void ViewDialogs::Attach(CBathyraView& view, EchoDisplay& display) {
    m_pView = &view;
    m_pDisplay = &display;
}

void ViewDialogs::Detach() {
    // With no view attached nothing is closed; CloseDialogs runs only while the view can still
    // record where each control dialog stood.
    if (m_pView) CloseDialogs();
    m_pView = nullptr;
    m_pDisplay = nullptr;
}

std::optional<CommandState> ViewDialogs::StateOf(int commandId) const {
    // Without a view every command is unknown, so OnCommand returns false and leaves the command
    // to its caller.
    if (!m_pView) return std::nullopt;
    return DialogCommandState(commandId, m_pView->MenuContext());
}

void ViewDialogs::Exchange(ParameterBlock block) {
    Post(block == ParameterBlock::A ? view_message::kExchangeA : view_message::kExchangeB);
}

void ViewDialogs::Post(int message) { m_host.PostMessage(PostedMessage{message, 0, 0}); }

void ViewDialogs::Warn(std::string_view text) { m_host.ShowMessage(text, MessageIcon::Warning); }

ScreenRect ViewDialogs::RectOf(const QDialog& dialog) {
    const QRect g = dialog.geometry();
    // Right and bottom are exclusive: a dialog at x 10 and 200 wide gives right 210.
    return ScreenRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void ViewDialogs::Place(QDialog& dialog, const ScreenRect& rect) {
    // The dialog keeps at least the size its controls need.
    const QSize least = dialog.minimumSizeHint();
    // Example: a remembered width of 100 with a minimum hint of 180 opens the dialog 180 wide; the
    // stored position is kept.
    const int width = std::max(rect.right - rect.left, least.width());
    const int height = std::max(rect.bottom - rect.top, least.height());
    dialog.setGeometry(rect.left, rect.top, width, height);
}

bool ViewDialogs::OnCommand(int commandId) {
    using namespace command_id;
    const std::optional<CommandState> state = StateOf(commandId);
    if (!state) return false;
    // The missing-sounder warning comes before the enabled check, so a disabled sounder command
    // still warns. From here on the result is true: the command belongs to this object whether or
    // not anything opens.
    if (NeedsSounder(commandId) && !m_pView->EchoScsi().SounderFound()) {
        m_host.ShowMessage(CBathyraView::kNoSounderDetected, MessageIcon::Warning);
        return true;
    }
    if (!state->enabled) return true;
    CSounder& sounder = m_pView->Sounder();
    const auto exchange = [this](ParameterBlock b) { Exchange(b); };
    // Control dialogs are matched through their table before the switch.
    for (const ControlDialogInfo& info : ControlDialogTable()) {
        if (info.commandId == commandId) {
            OpenControl(info.dialog);
            return true;
        }
    }
    switch (commandId) {
    case kDate:
        OpenModal(new DateSetDialog(m_pView->IncomingDate(), m_parent), [this](QDialog& d) {
            const auto& date = static_cast<DateSetDialog&>(d);
            m_pView->SendDate(date.Setting(), date.SyncToPc());
        });
        return true;
    case kIdentification:
        // A dialog whose OK or Cancel was pressed is deleted now, so the QPointer reads null and a
        // fresh dialog is built with current values; the pending closing message then finds a
        // dialog that is not closing and leaves it.
        if (IsClosing(m_identification)) delete m_identification.data();
        if (!m_identification) {
            m_identification = new IdentificationDialog(IdentificationRows(m_pView->Sounder()),
                                                        [this] { Post(view_message::kIdentificationClosed); }, m_parent);
        }
        m_identification->show();
        m_identification->raise();
        return true;
    case kTechSupport:
        // The host facts are read anew on each request.
        m_host.ShowMessage(TechSupportText(DescribeHost(ReadHostFacts())), MessageIcon::Information);
        return true;
    case kContrast:
        if (IsClosing(m_contrast)) delete m_contrast.data();
        if (!m_contrast) {
            m_contrast = new ContrastDialog(
                m_pDisplay->Settings(), [this] { m_pDisplay->OnPaletteChanged(); },
                [this] { Post(view_message::kContrastClosed); }, m_parent);
        }
        m_contrast->show();
        m_contrast->raise();
        return true;
    case kDisplaySettings: {
        const CycleFlags& flags = m_pView->Flags();
        auto* dialog = new DisplaySettingsDialog(
            m_pDisplay->Settings(), flags.m_HfCarrierSupported, flags.m_LfCarrierSupported,
            [this] {
                m_pDisplay->Relabel();
                m_pDisplay->OnPaletteChanged();
            },
            m_parent);
        OpenModal(dialog, {});
        return true;
    }
    case kEventAnnotation:
        OpenModal(new EventAnnotationDialog(m_pDisplay->Settings().annotation, m_parent), {});
        return true;
    case kEventMarks:
        if (IsClosing(m_eventMarks)) delete m_eventMarks.data();
        if (!m_eventMarks) {
            m_eventMarks = new EventMarksDialog(sounder, exchange, [this] { Post(view_message::kEventMarksClosed); },
                                                m_parent);
        }
        m_eventMarks->show();
        m_pView->RunDispatcher();
        return true;
    case kPingerMode:
        if (IsClosing(m_pingerMode)) delete m_pingerMode.data();
        if (!m_pingerMode) {
            m_pingerMode = new PingerModeDialog(
                sounder, exchange,
                [this] {
                    // Display mode changes to overlayed, with a relabel, only when it is not
                    // overlayed already.
                    if (m_pDisplay->Settings().mode != display_mode::kOverlayed) {
                        m_pDisplay->Settings().mode = display_mode::kOverlayed;
                        m_pDisplay->Relabel();
                    }
                },
                [this] { Post(view_message::kPingerModeClosed); }, m_parent);
        }
        m_pingerMode->show();
        m_pView->RunDispatcher();
        return true;
    case kTrackingGate:
        if (IsClosing(m_trackingGate)) delete m_trackingGate.data();
        if (!m_trackingGate) {
            m_trackingGate = new TrackingGateDialog(sounder, exchange,
                                                    [this] { Post(view_message::kTrackingGateClosed); }, m_parent);
        }
        m_trackingGate->show();
        m_pView->RunDispatcher();
        return true;
    case kScsiPingRate:
        OpenModal(new PingRateDialog(m_pView->PingInterval(), [this](std::string_view t) { Warn(t); }, m_parent),
                  [this](QDialog& d) { m_pView->ApplyPingInterval(static_cast<PingRateDialog&>(d).Interval()); });
        return true;
    case kCom1:
    case kCom2:
    case kCom3:
    case kCom4: {
        // kCom1 gives port 1, and each later identifier one more per step of distance from kCom1.
        // Accepting writes the choice and then exchanges block B.
        const int port = commandId - kCom1 + 1;
        OpenModal(new ComPortDialog(port, sounder, m_parent), [this, port](QDialog& d) {
            WriteComPort(m_pView->Sounder(), port, static_cast<ComPortDialog&>(d).Choice());
            Exchange(ParameterBlock::B);
        });
        return true;
    }
    default:
        return true;  // placed in the menus, carried out by a later version
    }
}

void ViewDialogs::OpenModal(QDialog* dialog, std::function<void(QDialog&)> accepted) {
    // One modal dialog at a time: a second request deletes the new dialog, which the caller handed
    // over, and brings the open one forward.
    if (m_modal) {
        delete dialog;
        m_modal->raise();
        return;
    }
    m_modal = dialog;
    // Delete-on-close nulls m_modal through its QPointer when the dialog closes, freeing the slot
    // for the next modal.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The connection's context is the dialog, so the connection ends with it; the accepted
    // callback runs only on Accepted and only when one was given.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, accepted = std::move(accepted)](int result) {
        if (result == QDialog::Accepted && accepted) accepted(*dialog);
    });
    dialog->open();
}

void ViewDialogs::OpenDepthLogConfigure() {
    if (!m_pView) return;
    const CSounder& s = m_pView->Sounder();
    // The two 16-bit words form one value: LSW 0x0012 and MSW 0x0003 give 0x00030012.
    const std::uint32_t words = s.InB(parms_b::DepthLogFormatLSW) | (s.InB(parms_b::DepthLogFormatMSW) << 16);
    const DepthStringItems seed = ItemsFromFormatWords(words, s.InBText(parms_b::PreambleString));
    OpenModal(new DepthFormatDialog(seed, DepthFormatMode::Sounder, [this](std::string_view t) { Warn(t); }, m_parent),
              [this](QDialog& d) {
                  // On acceptance the edited preamble and the format words rebuilt from the items
                  // go to the view.
                  const DepthStringItems& items = static_cast<DepthFormatDialog&>(d).Model().Items();
                  m_pView->ConfigureDepthLog(items.preamble, DepthFormatWords(items));
              });
}

void ViewDialogs::OpenControl(ControlDialog which) {
    // One slot per ControlDialog value, indexed by its enum number.
    QPointer<QDialog>& slot = m_control[static_cast<std::size_t>(which)];
    if (slot && IsClosing(slot)) {
        // Closed by the user, its closing message not yet handled: finish the
        // closing now; the message then finds the new dialog and leaves it.
        m_pView->Dialogs().Closed(which, RectOf(*slot), DialogClose::ByUser);
        delete slot.data();
    }
    if (!slot) {
        // Each kind posts its own closing message, taken from its table entry.
        const int closedMessage = InfoOf(which).closedMessage;
        const auto closed = [this, closedMessage] { Post(closedMessage); };
        if (which == ControlDialog::DepthsDisplay) {
            slot = new DepthsDisplayDialog(m_pView->Sounder(), closed, m_parent);
        } else {
            slot = new SounderControlDialog(which, m_pView->Sounder(), [this](ParameterBlock b) { Exchange(b); },
                                            closed, m_parent);
        }
        // Only a newly built dialog is moved to the remembered rectangle; one already open stays
        // where it is.
        Place(*slot, m_pView->Dialogs().Rect(which));
    }
    // Opened is reported on every call, including when the dialog was already open.
    m_pView->Dialogs().Opened(which);
    slot->show();
    slot->raise();
}

void ViewDialogs::RefreshBlockADialogs() {
    for (std::size_t i = 0; i < m_control.size(); ++i) {
        if (auto* d = dynamic_cast<SounderControlDialog*>(m_control[i].data())) {
            // The two multiplexer dialogs are left out here; RefreshMultiplexerDialogs refreshes
            // them.
            if (d->Kind() != ControlDialog::HfMultiplexer && d->Kind() != ControlDialog::LfMultiplexer) d->Refresh();
        } else if (auto* depths = dynamic_cast<DepthsDisplayDialog*>(m_control[i].data())) {
            depths->Refresh();
        }
    }
    if (m_eventMarks) m_eventMarks->Refresh();
    if (m_trackingGate) m_trackingGate->Refresh();
    if (m_pingerMode) m_pingerMode->Refresh();
}

void ViewDialogs::RefreshMultiplexerDialogs() {
    for (ControlDialog d : {ControlDialog::HfMultiplexer, ControlDialog::LfMultiplexer}) {
        if (auto* dialog = dynamic_cast<SounderControlDialog*>(Control(d))) dialog->Refresh();
    }
}

void ViewDialogs::OnPingProcessed(const CSounder&) {
    // Only control and depth-display dialogs follow each ping; event marks, tracking gate and
    // pinger mode refresh only with block A.
    for (const QPointer<QDialog>& dialog : m_control) {
        if (auto* d = dynamic_cast<SounderControlDialog*>(dialog.data())) {
            d->RefreshOnPing();
        } else if (auto* depths = dynamic_cast<DepthsDisplayDialog*>(dialog.data())) {
            depths->Refresh();
        }
    }
}

void ViewDialogs::DisplayActiveDialogs(bool hfMultiplexer, bool lfMultiplexer) {
    if (!m_pView) return;
    // The view's dialog state chooses which control dialogs to reopen, given the two multiplexer
    // flags.
    for (ControlDialog d : m_pView->Dialogs().ToReopen(hfMultiplexer, lfMultiplexer)) OpenControl(d);
}

void ViewDialogs::OnDialogClosed(int message) {
    if (const std::optional<ControlDialog> which = ControlDialogClosedBy(message)) {
        QPointer<QDialog>& slot = m_control[static_cast<std::size_t>(*which)];
        // A message for a dialog that is not closing is dropped: OpenControl already finished that
        // closing and the slot holds a newer dialog, or the slot is empty.
        if (!slot || !IsClosing(slot)) return;
        if (m_pView) m_pView->Dialogs().Closed(*which, RectOf(*slot), DialogClose::ByUser);
        delete slot.data();
        return;
    }
    // The QPointer members convert to raw pointers here; a null or still-open dialog is left
    // alone.
    const auto close = [](QDialog* dialog) {
        if (dialog && IsClosing(dialog)) delete dialog;
    };
    switch (message) {
    case view_message::kContrastClosed: close(m_contrast); break;
    case view_message::kEventMarksClosed: close(m_eventMarks); break;
    case view_message::kTrackingGateClosed: close(m_trackingGate); break;
    case view_message::kPingerModeClosed: close(m_pingerMode); break;
    case view_message::kIdentificationClosed: close(m_identification); break;
    default: break;
    }
}

void ViewDialogs::CloseDialogs() {
    for (std::size_t i = 0; i < m_control.size(); ++i) {
        if (!m_control[i]) continue;
        if (m_pView) {
            // Control dialogs record their rectangles as a shutdown close before deletion;
            // deleting the data() of an empty QPointer deletes null, which does nothing.
            m_pView->Dialogs().Closed(static_cast<ControlDialog>(i), RectOf(*m_control[i]), DialogClose::AtShutdown);
        }
        delete m_control[i].data();
    }
    delete m_contrast.data();
    delete m_eventMarks.data();
    delete m_identification.data();
    delete m_trackingGate.data();
    delete m_pingerMode.data();
    delete m_modal.data();
}

}  // namespace velmora
