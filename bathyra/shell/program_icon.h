#pragma once
// Bathyra's pictures, drawn rather than loaded: the program icon (a sounder
// beam over an echo trace) and the toolbar buttons of the dialogs.

#include <QIcon>

namespace velmora {

QIcon BathyraIcon();
// A 16 x 15 button with a short text ("C", "HF", ...) for commands without a standard picture.
QIcon LetterIcon(const QString& letters, const QColor& colour);

}  // namespace velmora
