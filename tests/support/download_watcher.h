#pragma once
// Watches a widget test for the Tag File Download dialog as it is shown and
// records every value of its bar and the last progress line; `onValue` may act
// on a value (click Cancel). The values are caught synchronously from the bar,
// so none is missed however fast the download runs. For Sernak's and Flashor's
// window tests (they link serial/shell).

#include "serial/shell/tag_download_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>

#include <functional>
#include <vector>

namespace velmora::test {

class DownloadWatcher : public QObject {
public:
    DownloadWatcher() { qApp->installEventFilter(this); }
    ~DownloadWatcher() override { qApp->removeEventFilter(this); }
    DownloadWatcher(const DownloadWatcher&) = delete;
    DownloadWatcher& operator=(const DownloadWatcher&) = delete;

    std::vector<int> values;
    QString lastText;
    int shown = 0;
    std::function<void(TagDownloadDialog&, int)> onValue;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = dynamic_cast<TagDownloadDialog*>(object);
        if (dialog == nullptr) return false;
        ++shown;
        connect(dialog->Bar(), &QProgressBar::valueChanged, this, [this, dialog](int value) {
            values.push_back(value);
            lastText = dialog->ProgressText();
            if (onValue) onValue(*dialog, value);
        });
        return false;
    }
};

}  // namespace velmora::test
