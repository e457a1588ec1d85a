#pragma once
// The "Event Annotation Setup" dialog: seven check boxes for what the
// annotation of an event shows.

#include "common/event_annotation.h"

#include <QDialog>

#include <array>

class QCheckBox;

namespace velmora::replotra_shell {

class AnnotationDialog final : public QDialog {
public:
    AnnotationDialog(const AnnotationItems& items, QWidget* parent = nullptr);
    AnnotationItems Items() const;
    QCheckBox* Box(int index) const { return m_boxes[static_cast<std::size_t>(index)]; }

private:
    std::array<QCheckBox*, 7> m_boxes{};
};

}  // namespace velmora::replotra_shell
