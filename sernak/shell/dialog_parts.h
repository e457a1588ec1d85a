#pragma once
// Pieces every Sernak setup dialog is built from: the OK/Cancel row, a
// labelled group of radio buttons, and a horizontal bar with its label and
// the value text beside it (named after the bar with " text" added).

#include <QString>
#include <QStringList>

class QBoxLayout;
class QButtonGroup;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QScrollBar;
class QWidget;

namespace velmora {

void AddOkCancel(QDialog* dialog, QBoxLayout* layout);
// A group box named by its title holding one radio button per label (named
// by its label, id = position); the one at `checked` is checked.
QGroupBox* RadioBox(QDialog* dialog, const QString& title, const QStringList& labels, int checked,
                    QButtonGroup*& group);
// A bar named `label` in row `row`: label, bar (min..max, step 1, paging by a
// tenth), value text. The value is kept within the range.
QScrollBar* AddBar(QDialog* dialog, QGridLayout* grid, int row, const QString& label, int min, int max, int value);
// The value text beside a bar made by AddBar.
QLabel* BarText(QScrollBar* bar);

}  // namespace velmora
